/*
 * Reads the instrument's version text and derives from it the protocol variant the screen and
 * archive commands use. RdVersionCmd sends the version request, reads the announced length and
 * then the text, stores variant and converted text in the link, and shows which instrument is
 * connected.
 */
#include "device/USBThread.h"

#include "text/Cp1251.h"

namespace vardo {

using namespace protocol;

int USBThread::variantOf(const std::string& version) {
    // With fewer than 12 characters there is no index 11, so variant 0.
    if (version.size() < 12) return 0;
    const char c = version[11];
    if (c >= '0' && c <= '9') return 1;
    return c == 'M' ? 2 : 0;
}

StepResult USBThread::RdVersionCmd() {
    // Asked for by attaching, not by the user: with the link down there is nobody to tell.
    if (!link_.connected) return StepResult::ended(CommandOutcome::NotConnected);
    if (!findInstrument()) return StepResult::ended(CommandOutcome::NotFound);
    Link(LinkColour::Green);
    if (!send(command(kVersion))) return failed(1);
    std::uint32_t length = 0;
    if (!receiveLength(length)) return failed(2);
    // One byte of the buffer is always left over, so length stays below its size.
    if (length >= versionBuffer_.size()) length = versionBuffer_.size() - 1;
    // A shorter reply than announced is taken as it came.
    if (length > 0) {
        if (stopping_) return StepResult::ended(CommandOutcome::Stopped);
        // Read directly instead of through receive, which would fail a short reply.
        lastTransfer_ = usb_.ReadData(versionBuffer_.data(), length);
        if (lastTransfer_ < 0) return failed(3);
        length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(lastTransfer_));
    }
    usb_.CloseDevice();
    Link(LinkColour::Grey);

    std::string raw(reinterpret_cast<const char*>(versionBuffer_.data()), length);
    // NUL bytes become spaces so the text is not cut short and index 11 keeps its place.
    for (char& c : raw)
        if (c == '\0') c = ' ';
    // Taken from the raw bytes, before the CP1251 conversion changes byte positions.
    link_.variant = variantOf(raw);
    const std::string text = cp1251ToUtf8(raw);
    link_.setVersionText(text);
    if (currentLanguage() == Language::Russian)
        setStatus("К USB-порту подключен прибор \"" + text + "\"");
    else
        setStatus("\"" + text + "\" is connected to the USB port");
    ShowStatus();
    return StepResult::done();
}

} // namespace vardo
