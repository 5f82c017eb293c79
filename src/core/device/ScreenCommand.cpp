#include "device/USBThread.h"

#include "device/Crc32Words.h"
#include "device/DeviceTexts.h"
#include "text/Messages.h"

#include <cstring>

namespace vardo {

unsigned USBThread::ScreenshotRd() {
    auto complete = [&](unsigned code, CommandOutcome outcome) {
        outcome_ = outcome;
        return code;
    };
    // The window waits for every outcome, so not-connected and not-found complete too.
    if (!link_.connected) return complete(0, CommandOutcome::NotConnected);
    if (!findInstrumentShown()) return complete(0, CommandOutcome::NotFound);
    setStatus(messageText(msg::ScreenshotReading));
    ShowStatus();
    Link(LinkColour::Green);
    stepOutcome_ = CommandOutcome::Done;
    const unsigned r = link_.variant == 0 ? imageRead0() : segmentRead();
    usb_.CloseDevice();
    Link(LinkColour::Grey);
    setStatus(messageText(msg::ScreenshotRead));
    ShowStatus();
    return complete(r, r != 0 ? CommandOutcome::TransferFailed : stepOutcome_);
}

unsigned USBThread::imageRead0() {
    const std::uint8_t command[] = {0x05, 0xFA};
    if (!send(command, 2)) return 1;
    sleepFor(options_.screenPause);
    std::uint32_t announced = 0;
    if (!receiveLength(announced)) return 2;
    link_.imageLength = announced;
    const std::uint32_t n = std::min<std::uint32_t>(announced, kScreenImageBytes);
    if (n == kScreenImageBytes) {
        for (std::size_t k = 0; k < 320; ++k)
            if (!receive(link_.image.data() + 480 * k, 480)) return 3;
    } else if (!receive(link_.image.data(), n)) {
        return 4;
    }
    return 0;
}

unsigned USBThread::segmentRead() {
    const bool upright = link_.variant == 1;
    const std::size_t segments = upright ? 320 : 240;
    const std::size_t dataBytes = upright ? 480 : 640;
    std::array<std::uint8_t, 644> reply{};
    for (std::size_t k = 0; k < segments; ++k) {
        const std::uint8_t command[] = {0x0C, 0xF3, static_cast<std::uint8_t>(k & 0xFF),
                                        static_cast<std::uint8_t>(k >> 8)};
        if (!send(command, 4)) return k == 0 ? 1 : 2;
        if (!receive(reply.data(), static_cast<std::uint32_t>(dataBytes + 4))) return 2;
        std::uint32_t check = 0;
        std::memcpy(&check, reply.data() + dataBytes, 4);
        if (Crc32Words(reply.data(), dataBytes) != check) {
            integrityFailure(devtext::SegmentCrcError);
            stepOutcome_ = CommandOutcome::IntegrityFailure;
            return 0;
        }
        std::memcpy(link_.image.data() + dataBytes * k, reply.data(), dataBytes);
    }
    link_.imageLength = kScreenImageBytes;
    return 0;
}

} // namespace vardo
