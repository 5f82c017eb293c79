#include "device/USBThread.h"

#include "device/DeviceTexts.h"
#include "text/Messages.h"

namespace vardo {

std::array<std::uint8_t, 6> USBThread::clockPayload(const std::tm& local) {
    const int year = local.tm_year + 1900;
    return {static_cast<std::uint8_t>(local.tm_sec),     static_cast<std::uint8_t>(local.tm_min),
            static_cast<std::uint8_t>(local.tm_hour),    static_cast<std::uint8_t>(local.tm_mday),
            static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>((year + 48) % 256)};
}

unsigned USBThread::SetTime() {
    auto done = [&](unsigned code, CommandOutcome outcome) {
        outcome_ = outcome;
        return code;
    };
    if (!link_.connected) return done(0, CommandOutcome::NotConnected);
    if (link_.variant == 0) {
        setStatus(messageText(msg::TimeNotSupported));
        ShowHistory();
        return done(0, CommandOutcome::Unsupported);
    }
    if (!findInstrument()) {
        return done(0, CommandOutcome::NotFound);
    }
    setStatus(devtext::TimeSynchronization);
    ShowHistory();
    std::tm now{};
    if (options_.localTime) {
        now = options_.localTime();
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
    }
    const auto payload = clockPayload(now);
    const std::uint8_t command[] = {0x0D, 0xF2};
    if (!send(command, 2)) return done(1, CommandOutcome::TransferFailed);
    if (!send(payload.data(), 6)) return done(2, CommandOutcome::TransferFailed);
    std::uint8_t reply = 0;
    if (!receive(&reply, 1)) return done(3, CommandOutcome::TransferFailed);
    usb_.CloseDevice();
    setStatus(messageText(reply == 0x0D ? msg::TimeSet : msg::TimeNotSet));
    ShowStatus();
    Link(LinkColour::Grey);
    return done(0, reply == 0x0D ? CommandOutcome::Done : CommandOutcome::IntegrityFailure);
}

} // namespace vardo
