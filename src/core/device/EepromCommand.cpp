/*
 * Reads the instrument's EEPROM on the device worker. It sends the EEPROM command and receives a
 * four-byte header that gives a chunk size and a chunk count. It then receives that many chunks
 * and streams them into a file replacement, which takes the place of the previous dump only after
 * every chunk has been written and committed.
 */
#include "device/USBThread.h"

#include "app/Prompt.h"
#include "device/DeviceTexts.h"
#include "io/FileReplacement.h"
#include "text/Messages.h"

namespace vardo {

using namespace protocol;

StepResult USBThread::EEPROMRd() {
    setStatus(devtext::ReadingEeprom);
    ShowStatus();
    if (!findInstrumentShown()) return StepResult::ended(CommandOutcome::NotFound);
    ProgressShow();
    Link(LinkColour::Green);
    if (!send(command(kEeprom))) return failed(1);
    std::uint8_t header[kEepromHeader];
    if (!receive(header, sizeof header)) return failed(2);
    const std::uint32_t size = le16(header);
    const std::uint32_t count = le16(header + 2);
    // A header that asks for chunks larger than the reply buffer, or for no chunks, is refused
    // before any chunk is read. The device is closed and the command ends as an integrity failure.
    if (size > replyBuffer_.size() || count == 0) {
        usb_.CloseDevice();
        ProgressHide();
        Link(LinkColour::Grey);
        showFailure(std::string(kDeviceTexts[devtext::EepromNotRead]) + ": " +
                    std::string(kDeviceTexts[devtext::EepromHeaderRefused]));
        return StepResult::ended(CommandOutcome::IntegrityFailure, failureText_);
    }

    // Renamed over the last dump only when complete: a failed read keeps the last one whole.
    FileReplacement file(options_.eepromPath);
    if (!file.isReady()) {
        setStatus(messageText(msg::CantSaveFile));
        ShowStatus();
    }
    bool stored = file.isReady();
    for (std::uint32_t r = count; r >= 1; --r) {
        if (!receive(replyBuffer_.data(), size)) return failed(3);
        // After a failed write, stored stays false: the remaining chunks are still received but no
        // longer written.
        if (stored) stored = file.file().writeAll(replyBuffer_.data(), size);
        // The loop counts down from count to 1. With a count of 4, the bar shows 0, 25, 50 and 75
        // as the four chunks arrive.
        progress_ = static_cast<int>(100 - r * 100 / count);
        ProgressSet();
    }
    usb_.CloseDevice();
    if (stored) stored = file.commit();
    StepResult result;
    if (stored) {
        setStatus(devtext::EepromRead);
        ShowStatus();
    } else {
        showFailure(std::string(messageText(msg::CantSaveFile)) + quoted(options_.eepromPath));
        result = StepResult::ended(CommandOutcome::FileError, failureText_);
    }
    Link(LinkColour::Grey);
    ProgressHide();
    return result;
}

} // namespace vardo
