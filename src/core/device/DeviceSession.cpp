#include "device/DeviceSession.h"

namespace vardo {

DeviceSession::DeviceSession(std::string libraryPath, WorkerOptions options)
    : usb_(std::move(libraryPath), nullptr) {
    options.startDelay = std::chrono::milliseconds(0);
    worker_ = std::make_unique<USBThread>(usb_, events_, link_, handover_, static_cast<StatusSink&>(*this),
                                          static_cast<DeviceClient&>(*this), options);
}

DeviceSession::~DeviceSession() {
    worker_->stop();
}

void DeviceSession::onRecord(std::function<void(const ResultRecord&)> merge,
                             std::function<void()> clearCounters) {
    merge_ = std::move(merge);
    clearCounters_ = std::move(clearCounters);
}

void DeviceSession::mergeRecord(const ResultRecord& record) {
    if (merge_) merge_(record);
}

void DeviceSession::clearReadCounters() {
    if (clearCounters_) clearCounters_();
}

void DeviceSession::commandFinished(DeviceCommand command, CommandOutcome outcome) {
    {
        std::lock_guard lock(mutex_);
        reports_[command] = outcome;
    }
    cv_.notify_all();
}

void DeviceSession::record(std::string_view text) {
    std::lock_guard lock(textsMutex_);
    texts_.emplace_back(text);
}

std::vector<std::string> DeviceSession::statusTexts() const {
    std::lock_guard lock(textsMutex_);
    return texts_;
}

void DeviceSession::showException(std::string_view text) {
    lastError_ = std::string(text);
    record(text);
}
void DeviceSession::general(std::string_view text) {
    record(text);
    if (!text.empty()) lastStatus_ = std::string(text);
}
void DeviceSession::panel0(std::string_view text) {
    general(text);
}
void DeviceSession::history(std::string_view text) {
    general(text);
}
void DeviceSession::link(std::string_view text) {
    record(text);
}
void DeviceSession::error(std::string_view text) {
    record(text);
    lastError_ = std::string(text);
}

void DeviceSession::stop() {
    worker_->stop();
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    cv_.notify_all();
}

CommandOutcome DeviceSession::waitFor(DeviceCommand command, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [&] { return stopped_ || reports_.count(command) != 0; }))
        return CommandOutcome::TransferFailed;
    if (reports_.count(command) == 0) return CommandOutcome::Stopped;
    const CommandOutcome outcome = reports_[command];
    reports_.erase(command);
    return outcome;
}

CommandOutcome DeviceSession::connect(std::chrono::milliseconds timeout) {
    events_.set(DeviceEvent::CheckDeviceConnect);
    const CommandOutcome presence = waitFor(DeviceCommand::PresenceCheck, timeout);
    if (presence != CommandOutcome::Done) return CommandOutcome::NotFound;
    // Attaching asks for the version; the variant it picks drives every later command.
    return waitFor(DeviceCommand::RdVersion, timeout);
}

CommandOutcome DeviceSession::run(DeviceEvent request, DeviceCommand command,
                                  std::chrono::milliseconds timeout) {
    {
        std::lock_guard lock(mutex_);
        reports_.erase(command);
    }
    events_.set(request);
    return waitFor(command, timeout);
}

} // namespace vardo
