#include "device/USBThread.h"

#include "app/Prompt.h"
#include "device/DeviceTexts.h"
#include "io/File.h"
#include "text/Messages.h"

namespace vardo {

unsigned USBThread::EEPROMRd() {
    auto complete = [&](unsigned code, CommandOutcome outcome) {
        outcome_ = outcome;
        return code;
    };
    setStatus(devtext::ReadingEeprom);
    ShowStatus();
    if (!findInstrumentShown()) return complete(0, CommandOutcome::NotFound);
    ProgressShow();
    Link(LinkColour::Green);
    const std::uint8_t command[] = {0x04, 0xFB};
    if (!send(command, 2)) return complete(1, CommandOutcome::TransferFailed);
    std::uint8_t header[4];
    if (!receive(header, 4)) return complete(2, CommandOutcome::TransferFailed);
    const std::uint32_t size = header[0] | (header[1] << 8);
    const std::uint32_t count = header[2] | (header[3] << 8);
    if (size > replyBuffer_.size() || count == 0) {
        setStatus(devtext::EepromHeaderRefused);
        ShowStatus();
        ProgressHide();
        return complete(4, CommandOutcome::IntegrityFailure);
    }

    // Written beside the old dump and renamed over it only when complete: a failed read keeps the last one.
    const std::string tmp = options_.eepromPath + ".tmp";
    File file = File::open(tmp, File::Mode::CreateTruncate);
    if (!file.isOpen()) {
        setStatus(messageText(msg::CantSaveFile));
        ShowStatus();
    }
    bool stored = file.isOpen();
    for (std::uint32_t r = count; r >= 1; --r) {
        if (!receive(replyBuffer_.data(), size)) {
            file.close();
            removeFile(tmp);
            return complete(3, CommandOutcome::TransferFailed);
        }
        if (stored) stored = file.writeAll(replyBuffer_.data(), size);
        progress_ = static_cast<int>(100 - r * 100 / count);
        ProgressSet();
    }
    usb_.CloseDevice();
    file.close();
    if (stored) stored = renameOver(tmp, options_.eepromPath);
    if (!stored) {
        removeFile(tmp);
        setStatus(std::string(messageText(msg::CantSaveFile)) + quoted(options_.eepromPath));
    } else {
        setStatus(devtext::EepromRead);
    }
    ShowStatus();
    const unsigned code = complete(0, stored ? CommandOutcome::Done : CommandOutcome::FileError);
    Link(LinkColour::Grey);
    ProgressHide();
    return code;
}

} // namespace vardo
