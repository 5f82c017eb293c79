/*
 * Runs the device worker: one thread that waits on request events, runs the matching command and
 * reports its outcome. The constructor starts Execute, which loads the USB library after a start
 * delay and then serves events until stop. Presence checks toggle link_.connected and queue the
 * version read; user commands go through serve, which catches exceptions, reports transfer
 * failures through Error and then calls complete. Everything the window sees passes through
 * handover, which refuses once stopping_ is set; stopping_ also cuts short send, receive and
 * sleepFor.
 */
#include "device/USBThread.h"

#include "device/DeviceTexts.h"
#include "device/UsbErrors.h"
#include "text/Messages.h"

#include <cerrno>

namespace vardo {

// One row of the command table: the request served, the member that runs it, and the name used in
// error and exception texts.
struct USBThread::Command {
    DeviceCommand command;
    StepResult (USBThread::*run)();
    const char* name;
};

USBThread::USBThread(LibUsb& usb, DeviceEvents& events, DeviceLink& link, Handover& handover,
                     StatusSink& status, DeviceClient& client, WorkerOptions options)
    : usb_(usb), events_(events), link_(link), handover_(handover), status_(status), client_(client),
      options_(std::move(options)) {
    usb_.setStatusError([this](const std::string& text) { this->handover([&] { status_.error(text); }); });
    // Started last, after every member is set, because Execute uses them at once.
    thread_ = std::thread([this] { Execute(); });
}

USBThread::~USBThread() {
    stop();
}

void USBThread::stop() {
    // The flag goes first so that transfers, pauses and hand-overs started from now on return at
    // once; the terminate event then wakes the wait in Execute.
    stopping_ = true;
    handover_.shutdown();
    sleepCv_.notify_all();
    events_.set(DeviceEvent::TerminateEvent);
    // A stop called on the worker thread itself only signals, since joining itself would deadlock;
    // after a join the thread is not joinable, so a second call joins nothing.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool USBThread::sleepFor(std::chrono::milliseconds ms) {
    std::unique_lock lock(sleepMutex_);
    // wait_for with a predicate returns the predicate's value: true here means stopping_ was seen,
    // so the result is true only when the whole pause passed.
    return !sleepCv_.wait_for(lock, ms, [&] { return stopping_.load(); });
}

bool USBThread::handover(const std::function<void()>& fn) {
    return !stopping_ && handover_.run(fn);
}

void USBThread::setStatus(int deviceText) {
    statusText_ = std::string(kDeviceTexts[static_cast<std::size_t>(deviceText)]);
}

void USBThread::showFailure(const std::string& text) {
    failureText_ = text;
    setStatus(text);
    ShowStatus();
}

void USBThread::finished(DeviceCommand command, CommandOutcome outcome) {
    handover([&] { client_.commandFinished(command, outcome); });
}

void USBThread::complete(DeviceCommand command, CommandOutcome outcome) {
    // Once stopping, every command ends as Stopped, whatever its steps returned.
    if (stopping_) outcome = CommandOutcome::Stopped;
    // NothingNew counts as success, so it clears the link's failure text like Done.
    const bool succeeded = outcome == CommandOutcome::Done || outcome == CommandOutcome::NothingNew;
    link_.setFailureText(succeeded ? std::string() : failureText_);
    // Only the three read commands have an outcome field and a completion event in the link; the
    // others only reach the client.
    switch (command) {
    case DeviceCommand::DataRd:
        link_.dataOutcome = outcome;
        events_.set(DeviceEvent::DataReadedEvent);
        break;
    case DeviceCommand::ScreenshotRd:
        link_.screenOutcome = outcome;
        events_.set(DeviceEvent::ScrReadedEvent);
        break;
    case DeviceCommand::EEPROMRd:
        link_.eepromOutcome = outcome;
        events_.set(DeviceEvent::EEPROMReadedEvent);
        break;
    default:
        break;
    }
    finished(command, outcome);
}

// ---------------------------------------------------------------- transfers

bool USBThread::send(const std::uint8_t* bytes, std::uint32_t count) {
    if (stopping_) return false;
    lastTransfer_ = usb_.WriteData(bytes, count);
    return lastTransfer_ == static_cast<int>(count);
}

bool USBThread::receive(void* buffer, std::uint32_t count) {
    if (stopping_) return false;
    // An empty read never touches the device and counts as success.
    if (count == 0) return true;
    lastTransfer_ = usb_.ReadData(buffer, count);
    return lastTransfer_ == static_cast<int>(count);
}

bool USBThread::receiveLength(std::uint32_t& length) {
    std::uint8_t raw[protocol::kLengthPrefix];
    if (!receive(raw, sizeof raw)) return false;
    length = protocol::le32(raw);
    return true;
}

StepResult USBThread::failed(unsigned code) const {
    // -ENODEV means the device went away; a nonnegative result is a byte count short of the
    // request, e.g. 10 of 64 bytes gives the short-reply text.
    if (lastTransfer_ == -ENODEV)
        return {code, CommandOutcome::Unplugged, std::string(kDeviceTexts[devtext::Disconnected])};
    if (lastTransfer_ >= 0)
        return {code, CommandOutcome::TransferFailed, std::string(kDeviceTexts[devtext::ShortReply])};
    return {code, CommandOutcome::TransferFailed, ErrorText(lastTransfer_)};
}

// ---------------------------------------------------------------- the main loop

void USBThread::Execute() {
    // A stop during the start delay skips the first, quiet library load.
    if (sleepFor(options_.startDelay)) libraryReady(true);
    static constexpr Command kCommands[] = {
        {DeviceCommand::RdVersion, &USBThread::RdVersionCmd, "RdVersion"},
        {DeviceCommand::SetTime, &USBThread::SetTime, "SetTime"},
        {DeviceCommand::DataRd, &USBThread::DataRd, "DataRd"},
        {DeviceCommand::ScreenshotRd, &USBThread::ScreenshotRd, "ScreenshotRd"},
        {DeviceCommand::EEPROMRd, &USBThread::EEPROMRd, "EEPROMRd"},
    };
    while (!stopping_) {
        const DeviceEvent e =
            events_.waitAny({DeviceEvent::TerminateEvent, DeviceEvent::CheckDeviceConnect,
                             DeviceEvent::RdVersion, DeviceEvent::SyncDateTime, DeviceEvent::DataRdEvent,
                             DeviceEvent::ScreenRdEvent, DeviceEvent::EEPROMRdEvent});
        // stopping_ is checked too, since the wait may return another event after stop was called.
        if (e == DeviceEvent::TerminateEvent || stopping_) break;
        if (e == DeviceEvent::CheckDeviceConnect) {
            presenceCheck();
            continue;
        }
        for (const auto& c : kCommands)
            if (requestEvent(c.command) == e) serve(c);
    }
    usb_.CloseDevice();
    usb_.CloseLibrary();
    finished_ = true;
}

void USBThread::serve(const Command& c) {
    // Cleared per command so that complete sees only this command's failure.
    failureText_.clear();
    StepResult result;
    try {
        // Without the library the command does not run and ends as NotFound.
        result = libraryReady(false) ? (this->*c.run)() : StepResult::ended(CommandOutcome::NotFound);
    } catch (...) {
        result = StepResult::ended(CommandOutcome::TransferFailed);
        const std::string text = std::string("exception in USBThread::") + c.name +
                                 (c.command == DeviceCommand::RdVersion ? "Cmd()" : "()");
        failureText_ = text;
        handover([&] { client_.showException(text); });
    }
    // A failed first write is reported too: silence would leave a green link over a dead command.
    if (result.code != 0 && !stopping_) Error(c.name, result);
    // Reached on every path, including an exception, so whoever waits hears back.
    complete(c.command, result.outcome);
}

bool USBThread::libraryReady(bool quiet) {
    if (usb_.isLoaded()) return true;
    if (usb_.InitLibrary() == 0) {
        // A successful load re-arms the quiet report, so a later failure is shown again.
        libraryReported_ = false;
        return true;
    }
    // A user's command shows the failure every time; start-up and presence checks show it once
    // until a load succeeds.
    if (!quiet || !libraryReported_) {
        showFailure(std::string(kDeviceTexts[devtext::LibraryMissing]) + " (" + usb_.loadError() + ")");
        Link(LinkColour::Yellow);
        libraryReported_ = true;
    }
    return false;
}

void USBThread::presenceCheck() {
    if (!libraryReady(true)) {
        finished(DeviceCommand::PresenceCheck, CommandOutcome::NotFound);
        return;
    }
    // IsDevicePresent returns 0 when the device is there; only a change of state calls
    // DeviceAttached or DeviceDetached, so a steady device queues no new version read.
    const bool present = usb_.IsDevicePresent() == 0;
    if (!present && link_.connected) DeviceDetached();
    if (present && !link_.connected) DeviceAttached();
    finished(DeviceCommand::PresenceCheck, present ? CommandOutcome::Done : CommandOutcome::NotFound);
}

void USBThread::DeviceAttached() {
    handover([&] {
        link_.connected = true;
        // The version read, and the clock sync when the client asks for automatic clock setting,
        // run as later turns of the loop.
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

void USBThread::reportDropped(const std::vector<DeviceEvent>& dropped) {
    for (const DeviceEvent e : dropped) {
        DeviceCommand command{};
        if (commandOf(e, command)) complete(command, CommandOutcome::NotFound);
    }
}

StepResult USBThread::notConnected() {
    showFailure(std::string(messageText(msg::CheckConnection)));
    Link(LinkColour::Yellow);
    return StepResult::ended(CommandOutcome::NotConnected);
}

void USBThread::DeviceNotFound() {
    // ResetDeviceEvents clears the pending requests and returns them, so each can be completed as
    // NotFound.
    const auto dropped = events_.ResetDeviceEvents();
    showFailure(std::string(messageText(msg::CheckConnection)));
    Link(LinkColour::Yellow);
    reportDropped(dropped);
}

bool USBThread::findInstrument() {
    const int found = usb_.FindDevice();
    // FindDevice returns 0 when found and 2 for the no-access case; any other value is handled as
    // not found.
    if (found == 2) {
        const auto dropped = events_.ResetDeviceEvents();
        showFailure(std::string(kDeviceTexts[devtext::NoAccess]));
        Link(LinkColour::Yellow);
        reportDropped(dropped);
    } else if (found != 0) {
        DeviceNotFound();
    }
    return found == 0;
}

bool USBThread::findInstrumentShown() {
    const int found = usb_.FindDevice();
    if (found == 0) return true;
    showFailure(found == 2 ? std::string(kDeviceTexts[devtext::NoAccess])
                           : std::string(messageText(msg::CheckConnection)));
    Link(LinkColour::Yellow);
    return false;
}

// Reached only for results with a nonzero code: red link, progress hidden, device closed, then
// errorPause before the next request.
void USBThread::Error(const char* name, StepResult& result) {
    try {
        std::string text = std::string(messageText(msg::UsbError)) + " (" + name + ")";
        if (!result.reason.empty()) text += ": " + result.reason;
        showFailure(text);
        Link(LinkColour::Red);
        ProgressHide();
        usb_.CloseDevice();
        sleepFor(options_.errorPause);
    } catch (...) {
        handover([&] { client_.showException("exception in USBThread::Error()"); });
    }
}

StepResult USBThread::integrityFailure(int text) {
    // The protocol hint is shown last so it stays in the status bar; the reason keeps the check's
    // own text for the caller's failure message.
    setStatus(text);
    ShowStatus();
    setStatus(devtext::OutdatedProtocol);
    ShowStatus();
    return StepResult::ended(CommandOutcome::IntegrityFailure,
                             std::string(kDeviceTexts[static_cast<std::size_t>(text)]));
}

} // namespace vardo
