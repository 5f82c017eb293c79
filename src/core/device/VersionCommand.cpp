#include "device/USBThread.h"

#include "text/Cp1251.h"

namespace vardo {

int USBThread::variantOf(const std::string& version) {
    if (version.size() < 12) return 0;
    const char c = version[11];
    if (c >= '0' && c <= '9') return 1;
    return c == 'M' ? 2 : 0;
}

unsigned USBThread::RdVersionCmd() {
    if (!link_.connected) {
        outcome_ = CommandOutcome::NotConnected;
        return 0;
    }
    if (!findInstrument()) {
        outcome_ = CommandOutcome::NotFound;
        return 0;
    }
    Link(LinkColour::Green);
    const std::uint8_t command[] = {0x01, 0xFE};
    if (!send(command, 2)) {
        outcome_ = CommandOutcome::TransferFailed;
        return 1;
    }
    std::uint32_t length = 0;
    if (!receiveLength(length)) {
        outcome_ = CommandOutcome::TransferFailed;
        return 2;
    }
    if (length >= versionBuffer_.size()) length = versionBuffer_.size() - 1;
    // A shorter reply than announced is taken as it came.
    if (length > 0) {
        const int got = stopping_ ? -1 : usb_.ReadData(versionBuffer_.data(), length);
        if (got < 0) {
            outcome_ = CommandOutcome::TransferFailed;
            return 3;
        }
        length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(got));
    }
    usb_.CloseDevice();
    Link(LinkColour::Grey);

    std::string raw(reinterpret_cast<const char*>(versionBuffer_.data()), length);
    for (char& c : raw)
        if (c == '\0') c = ' ';
    const int variant = variantOf(raw);
    link_.variant = variant;
    const std::string text = cp1251ToUtf8(raw);
    link_.setVersionText(text);
    if (currentLanguage() == Language::Russian)
        setStatus("К USB-порту подключен прибор \"" + text + "\"");
    else
        setStatus("\"" + text + "\" is connected to the USB port");
    ShowStatus();
    outcome_ = CommandOutcome::Done;
    return 0;
}

} // namespace vardo
