/*
 * Reads the instrument's screen image into the link's image buffer. ScreenshotRd checks the link
 * and the device, then picks the transfer by the link's protocol variant: variant 0 reads one
 * image of an announced length, other variants fetch fixed segments in turn, each checked by a
 * CRC. Afterwards the device is closed and the link turns grey; transfer failures are left to
 * serve, and a failed check is shown here.
 */
#include "device/USBThread.h"

#include "device/Crc32Words.h"
#include "device/DeviceTexts.h"
#include "text/Messages.h"

#include <cstring>

namespace vardo {

using namespace protocol;

StepResult USBThread::ScreenshotRd() {
    if (!link_.connected) return notConnected();
    if (!findInstrumentShown()) return StepResult::ended(CommandOutcome::NotFound);
    setStatus(messageText(msg::ScreenshotReading));
    ShowStatus();
    Link(LinkColour::Green);
    const StepResult result = link_.variant == 0 ? imageRead0() : segmentRead();
    usb_.CloseDevice();
    Link(LinkColour::Grey);
    if (result.ok()) {
        setStatus(messageText(msg::ScreenshotRead));
        ShowStatus();
    } else if (result.code == 0 && result.outcome == CommandOutcome::IntegrityFailure) {
        showFailure(std::string(kDeviceTexts[devtext::ScreenNotRead]) + ": " + result.reason);
    }
    return result;
}

StepResult USBThread::imageRead0() {
    if (!send(command(kImage))) return failed(1);
    sleepFor(options_.screenPause);
    std::uint32_t announced = 0;
    if (!receiveLength(announced)) return failed(2);
    // An announced length above the image size is clamped to it.
    const std::uint32_t n = std::min<std::uint32_t>(announced, kScreenImageBytes);
    // A full image comes in pieces of kImagePiece; a shorter one in a single transfer.
    if (n == kScreenImageBytes) {
        for (std::size_t k = 0; k < kScreenBytes / kImagePiece; ++k)
            if (!receive(link_.image.data() + kImagePiece * k, kImagePiece)) return failed(3);
    } else if (!receive(link_.image.data(), n)) {
        return failed(4);
    }
    // Only an image that arrived whole gets its length: the window draws nothing else.
    link_.imageLength = announced;
    return StepResult::done();
}

StepResult USBThread::segmentRead() {
    const Segments s = link_.variant == 1 ? kSegments1 : kSegments2;
    std::array<std::uint8_t, kSegments2.dataBytes + kCheckValue> reply{};
    for (std::size_t k = 0; k < s.count; ++k) {
        if (!send(command(kSegment, static_cast<std::uint32_t>(k)))) return failed(k == 0 ? 1 : 2);
        if (!receive(reply.data(), static_cast<std::uint32_t>(s.dataBytes + kCheckValue))) return failed(2);
        // The kCheckValue bytes after the data hold a little-endian CRC of the data before them.
        if (Crc32Words(reply.data(), s.dataBytes) != le32(reply.data() + s.dataBytes))
            return integrityFailure(devtext::SegmentCrcError);
        // Segment k lands at offset dataBytes × k, so the segments fill the image in order.
        std::memcpy(link_.image.data() + s.dataBytes * k, reply.data(), s.dataBytes);
    }
    link_.imageLength = kScreenImageBytes;
    return StepResult::done();
}

} // namespace vardo
