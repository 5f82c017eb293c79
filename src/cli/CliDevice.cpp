/*
 * Runs device commands for the command-line tool through the real USB worker. The constructor
 * starts a USBThread with this object as its status sink and device client. A caller sets a
 * DeviceEvent and blocks in waitFor until the worker calls commandFinished for the matching
 * DeviceCommand. Outcomes wait in reports_ under mutex_, one per command; status and error texts
 * keep only the last one seen.
 */
#include "CliDevice.h"

namespace vardo::cli {

CliDevice::CliDevice(std::string eepromPath) : usb_(defaultLibUsbPath(), nullptr) {
    WorkerOptions options;
    options.startDelay = std::chrono::milliseconds(0);
    options.eepromPath = std::move(eepromPath);
    worker_ = std::make_unique<USBThread>(usb_, events_, link_, handover_, static_cast<StatusSink&>(*this),
                                          static_cast<DeviceClient&>(*this), options);
}

// The worker stops before the members it uses are destroyed.
CliDevice::~CliDevice() { worker_->stop(); }

void CliDevice::onRecord(std::function<void(const ResultRecord&)> merge, std::function<void()> clearCounters) {
    merge_ = std::move(merge);
    clearCounters_ = std::move(clearCounters);
}

void CliDevice::mergeRecord(const ResultRecord& record) {
    if (merge_) merge_(record);
}

void CliDevice::clearReadCounters() {
    if (clearCounters_) clearCounters_();
}

void CliDevice::commandFinished(DeviceCommand command, CommandOutcome outcome) {
    {
        std::lock_guard lock(mutex_);
        // A second report for the same command before anyone waits replaces the first.
        reports_[command] = outcome;
    }
    cv_.notify_all();
}

void CliDevice::showException(std::string_view text) { lastError_ = std::string(text); }
void CliDevice::general(std::string_view text) {
    // Empty status texts leave the last one in place.
    if (!text.empty()) lastStatus_ = std::string(text);
}
void CliDevice::panel0(std::string_view text) { general(text); }
void CliDevice::error(std::string_view text) { lastError_ = std::string(text); }

CommandOutcome CliDevice::waitFor(DeviceCommand command, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Running out of time reports TransferFailed, not TimedOut.
    if (!cv_.wait_for(lock, timeout, [&] { return reports_.count(command) != 0; })) return CommandOutcome::TransferFailed;
    const CommandOutcome outcome = reports_[command];
    // Erased so each report is taken once.
    reports_.erase(command);
    return outcome;
}

CommandOutcome CliDevice::connect(std::chrono::milliseconds timeout) {
    events_.set(DeviceEvent::CheckDeviceConnect);
    const CommandOutcome presence = waitFor(DeviceCommand::PresenceCheck, timeout);
    // Any presence outcome but Done, a timeout included, counts as NotFound.
    if (presence != CommandOutcome::Done) return CommandOutcome::NotFound;
    // Attaching asks for the version; the variant it picks drives every later command.
    return waitFor(DeviceCommand::RdVersion, timeout);
}

CommandOutcome CliDevice::run(DeviceEvent request, DeviceCommand command, std::chrono::milliseconds timeout) {
    {
        std::lock_guard lock(mutex_);
        // A stale report from an earlier run is dropped before the event is set, so the wait sees
        // only this request's outcome.
        reports_.erase(command);
    }
    events_.set(request);
    return waitFor(command, timeout);
}

} // namespace vardo::cli
