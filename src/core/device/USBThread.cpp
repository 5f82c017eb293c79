#include "device/USBThread.h"

#include "device/DeviceTexts.h"
#include "text/Messages.h"

namespace vardo {

USBThread::USBThread(LibUsb& usb, DeviceEvents& events, DeviceLink& link, Handover& handover,
                     StatusSink& status, DeviceClient& client, WorkerOptions options)
    : usb_(usb), events_(events), link_(link), handover_(handover), status_(status), client_(client),
      options_(std::move(options)) {
    usb_.setStatusError([this](const std::string& text) { this->handover([&] { status_.error(text); }); });
    thread_ = std::thread([this] { Execute(); });
}

USBThread::~USBThread() {
    stop();
}

void USBThread::stop() {
    stopping_ = true;
    handover_.shutdown();
    sleepCv_.notify_all();
    events_.set(DeviceEvent::TerminateEvent);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool USBThread::sleepFor(std::chrono::milliseconds ms) {
    std::unique_lock lock(sleepMutex_);
    return !sleepCv_.wait_for(lock, ms, [&] { return stopping_.load(); });
}

bool USBThread::handover(const std::function<void()>& fn) {
    return !stopping_ && handover_.run(fn);
}

void USBThread::setStatus(int deviceText) {
    statusText_ = std::string(kDeviceTexts[static_cast<std::size_t>(deviceText)]);
}

void USBThread::finished(DeviceCommand command, CommandOutcome outcome) {
    handover([&] { client_.commandFinished(command, outcome); });
}

void USBThread::complete(DeviceCommand command) {
    if (stopping_) outcome_ = CommandOutcome::Stopped;
    switch (command) {
    case DeviceCommand::DataRd:
        link_.dataOutcome = outcome_;
        events_.set(DeviceEvent::DataReadedEvent);
        break;
    case DeviceCommand::ScreenshotRd:
        link_.screenOutcome = outcome_;
        events_.set(DeviceEvent::ScrReadedEvent);
        break;
    case DeviceCommand::EEPROMRd:
        link_.eepromOutcome = outcome_;
        events_.set(DeviceEvent::EEPROMReadedEvent);
        break;
    default:
        break;
    }
    finished(command, outcome_);
}

bool USBThread::send(const std::uint8_t* bytes, std::uint32_t count) {
    return !stopping_ && usb_.WriteData(bytes, count) == static_cast<int>(count);
}

bool USBThread::receive(void* buffer, std::uint32_t count) {
    if (count == 0) return !stopping_;
    return !stopping_ && usb_.ReadData(buffer, count) == static_cast<int>(count);
}

bool USBThread::receiveLength(std::uint32_t& length) {
    std::uint8_t raw[4];
    if (!receive(raw, 4)) return false;
    length = static_cast<std::uint32_t>(raw[0]) | (static_cast<std::uint32_t>(raw[1]) << 8) |
             (static_cast<std::uint32_t>(raw[2]) << 16) | (static_cast<std::uint32_t>(raw[3]) << 24);
    return true;
}

void USBThread::Execute() {
    if (sleepFor(options_.startDelay)) {
        while (!stopping_ && usb_.InitLibrary() != 0)
            sleepFor(options_.libraryRetry);
    }
    struct Command {
        DeviceEvent event;
        DeviceCommand command;
        unsigned (USBThread::*run)();
        const char* name;
    };
    static constexpr Command kCommands[] = {
        {DeviceEvent::RdVersion, DeviceCommand::RdVersion, &USBThread::RdVersionCmd, "RdVersion"},
        {DeviceEvent::SyncDateTime, DeviceCommand::SetTime, &USBThread::SetTime, "SetTime"},
        {DeviceEvent::DataRdEvent, DeviceCommand::DataRd, &USBThread::DataRd, "DataRd"},
        {DeviceEvent::ScreenRdEvent, DeviceCommand::ScreenshotRd, &USBThread::ScreenshotRd, "ScreenshotRd"},
        {DeviceEvent::EEPROMRdEvent, DeviceCommand::EEPROMRd, &USBThread::EEPROMRd, "EEPROMRd"},
    };
    while (!stopping_) {
        const DeviceEvent e =
            events_.waitAny({DeviceEvent::TerminateEvent, DeviceEvent::CheckDeviceConnect,
                             DeviceEvent::RdVersion, DeviceEvent::SyncDateTime, DeviceEvent::DataRdEvent,
                             DeviceEvent::ScreenRdEvent, DeviceEvent::EEPROMRdEvent});
        if (e == DeviceEvent::TerminateEvent || stopping_) break;
        if (e == DeviceEvent::CheckDeviceConnect) {
            presenceCheck();
            continue;
        }
        for (const auto& c : kCommands) {
            if (c.event != e) continue;
            unsigned result = 0;
            outcome_ = CommandOutcome::Done;
            try {
                result = (this->*c.run)();
            } catch (...) {
                outcome_ = CommandOutcome::TransferFailed;
                const std::string text = std::string("exception in USBThread::") + c.name +
                                         (e == DeviceEvent::RdVersion ? "Cmd()" : "()");
                handover([&] { client_.showException(text); });
            }
            if (result >= 2 && !stopping_) Error(c.name);
            complete(c.command);
        }
    }
    usb_.CloseDevice();
    usb_.CloseLibrary();
    finished_ = true;
}

void USBThread::presenceCheck() {
    if (!usb_.isLoaded()) return;
    const bool present = usb_.IsDevicePresent() == 0;
    if (!present && link_.connected) DeviceDetached();
    if (present && !link_.connected) DeviceAttached();
    finished(DeviceCommand::PresenceCheck, present ? CommandOutcome::Done : CommandOutcome::NotFound);
}

void USBThread::DeviceAttached() {
    handover([&] {
        link_.connected = true;
        events_.set(DeviceEvent::RdVersion);
        if (client_.autoClockSetting()) events_.set(DeviceEvent::SyncDateTime);
    });
}

void USBThread::DeviceDetached() {
    handover([&] {
        link_.connected = false;
        status_.general(kDeviceTexts[devtext::Disconnected]);
        status_.panel2("      ");
    });
}

void USBThread::DeviceNotFound() {
    events_.ResetDeviceEvents();
    setStatus(messageText(msg::CheckConnection));
    ShowPanel0();
    Link(LinkColour::Yellow);
}

bool USBThread::findInstrument() {
    const int found = usb_.FindDevice();
    if (found == 2) {
        events_.ResetDeviceEvents();
        setStatus(devtext::NoAccess);
        ShowStatus();
        Link(LinkColour::Yellow);
    } else if (found != 0) {
        DeviceNotFound();
    }
    return found == 0;
}

bool USBThread::findInstrumentShown() {
    const int found = usb_.FindDevice();
    if (found == 0) return true;
    setStatus(found == 2 ? std::string(kDeviceTexts[devtext::NoAccess])
                         : std::string(messageText(msg::CheckConnection)));
    ShowStatus();
    Link(LinkColour::Yellow);
    return false;
}

void USBThread::Error(const char* name) {
    try {
        setStatus(std::string(messageText(msg::UsbError)) + " (" + name + ")");
        ShowStatus();
        Link(LinkColour::Red);
        usb_.CloseDevice();
        sleepFor(options_.errorPause);
    } catch (...) {
        handover([&] { client_.showException("exception in USBThread::Error()"); });
    }
}

void USBThread::integrityFailure(int text) {
    setStatus(text);
    ShowStatus();
    setStatus(devtext::OutdatedProtocol);
    ShowStatus();
}

} // namespace vardo
