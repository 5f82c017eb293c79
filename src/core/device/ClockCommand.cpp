/*
 * Sets the instrument's clock from local time. SetTime refuses variant-0 instruments and finds the
 * instrument. It then sends the clock command, followed by a six-byte payload built by
 * clockPayload, and judges the one-byte reply.
 */
#include "device/USBThread.h"

#include "device/DeviceTexts.h"
#include "text/Messages.h"

namespace vardo {

using namespace protocol;

std::array<std::uint8_t, kClockPayload> USBThread::clockPayload(const std::tm& local) {
    const int year = local.tm_year + 1900;
    // The bytes are second, minute, hour, day, month 1 to 12, then the year shifted and wrapped to
    // one byte: 2024 gives (2024 + 48) % 256 = 24.
    return {static_cast<std::uint8_t>(local.tm_sec),     static_cast<std::uint8_t>(local.tm_min),
            static_cast<std::uint8_t>(local.tm_hour),    static_cast<std::uint8_t>(local.tm_mday),
            static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>((year + 48) % 256)};
}

StepResult USBThread::SetTime() {
    if (!link_.connected) return notConnected();
    if (link_.variant == 0) {
        failureText_ = std::string(messageText(msg::TimeNotSupported));
        setStatus(failureText_);
        ShowHistory();
        return StepResult::ended(CommandOutcome::Unsupported, failureText_);
    }
    if (!findInstrument()) return StepResult::ended(CommandOutcome::NotFound);
    setStatus(devtext::TimeSynchronization);
    ShowHistory();
    std::tm now{};
    // A supplied localTime option replaces the system clock, so the payload can be fixed.
    if (options_.localTime) {
        now = options_.localTime();
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
    }
    const auto payload = clockPayload(now);
    if (!send(command(kClock))) return failed(1);
    if (!send(payload)) return failed(2);
    std::uint8_t reply = 0;
    if (!receive(&reply, 1)) return failed(3);
    // The device is closed before the reply is judged, so both outcomes leave it closed.
    usb_.CloseDevice();
    StepResult result;
    if (reply == kClockAccepted) {
        setStatus(messageText(msg::TimeSet));
        ShowStatus();
    } else {
        showFailure(std::string(messageText(msg::TimeNotSet)));
        result = StepResult::ended(CommandOutcome::IntegrityFailure, failureText_);
    }
    Link(LinkColour::Grey);
    return result;
}

} // namespace vardo
