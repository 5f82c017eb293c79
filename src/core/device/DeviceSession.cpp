/*
 * Wraps a USBThread worker so a caller can issue device commands and wait for how they ended. The
 * session is both the worker's status sink and its client: it records the texts it gets, then
 * forwards them to the optional hooks. Commands are raised as events. commandFinished stores one
 * outcome per command in reports_, and waitFor consumes it under mutex_, stopping the worker when
 * the wait times out.
 */
#include "device/DeviceSession.h"

namespace vardo {

DeviceSession::DeviceSession(std::string libraryPath, WorkerOptions options, SessionHooks hooks)
    : hooks_(hooks), usb_(std::move(libraryPath), hooks.log) {
    // Without a supplied hand-over, the session's own inline_ one is used.
    Handover& handover = hooks_.handover ? *hooks_.handover : static_cast<Handover&>(inline_);
    worker_ = std::make_unique<USBThread>(usb_, events_, link_, handover, static_cast<StatusSink&>(*this),
                                          static_cast<DeviceClient&>(*this), std::move(options));
}

DeviceSession::~DeviceSession() {
    // Stopping the worker first keeps it from calling back into members that are being destroyed.
    worker_->stop();
}

void DeviceSession::onRecord(std::function<void(const ResultRecord&)> merge,
                             std::function<void()> clearCounters) {
    merge_ = std::move(merge);
    clearCounters_ = std::move(clearCounters);
}

// ---------------------------------------------------------------- client side (hand-over thread)

void DeviceSession::mergeRecord(const ResultRecord& record) {
    if (merge_) merge_(record);
    if (hooks_.client) hooks_.client->mergeRecord(record);
}

void DeviceSession::clearReadCounters() {
    if (clearCounters_) clearCounters_();
    if (hooks_.client) hooks_.client->clearReadCounters();
}

bool DeviceSession::autoClockSetting() {
    return hooks_.client && hooks_.client->autoClockSetting();
}

void DeviceSession::commandFinished(DeviceCommand command, CommandOutcome outcome) {
    {
        std::lock_guard lock(mutex_);
        // A later report for the same command replaces one that was not yet read.
        reports_[command] = outcome;
    }
    cv_.notify_all();
    if (hooks_.client) hooks_.client->commandFinished(command, outcome);
}

// Exception texts count as errors: they set lastError_ but not lastStatus_.
void DeviceSession::showException(std::string_view text) {
    record(text, false, true);
    if (hooks_.client) hooks_.client->showException(text);
}

// ---------------------------------------------------------------- status side (hand-over thread)

void DeviceSession::record(std::string_view text, bool status, bool error) {
    std::lock_guard lock(textsMutex_);
    texts_.emplace_back(text);
    // Empty status texts are kept in the list but never clear lastStatus_.
    if (status && !text.empty()) lastStatus_ = std::string(text);
    if (error) lastError_ = std::string(text);
}

void DeviceSession::general(std::string_view text) {
    record(text, true, false);
    if (hooks_.status) hooks_.status->general(text);
}
void DeviceSession::panel0(std::string_view text) {
    record(text, true, false);
    if (hooks_.status) hooks_.status->panel0(text);
}
void DeviceSession::history(std::string_view text) {
    record(text, true, false);
    if (hooks_.status) hooks_.status->history(text);
}
void DeviceSession::link(std::string_view text) {
    record(text, false, false);
    if (hooks_.status) hooks_.status->link(text);
}
void DeviceSession::error(std::string_view text) {
    record(text, false, true);
    if (hooks_.status) hooks_.status->error(text);
}
// Panel 2, progress and link colour go only to the hooks and are not recorded.
void DeviceSession::panel2(std::string_view text) {
    if (hooks_.status) hooks_.status->panel2(text);
}
void DeviceSession::progressShow() {
    if (hooks_.status) hooks_.status->progressShow();
}
void DeviceSession::progressSet(int percent) {
    if (hooks_.status) hooks_.status->progressSet(percent);
}
void DeviceSession::progressHide() {
    if (hooks_.status) hooks_.status->progressHide();
}
void DeviceSession::linkColour(LinkColour colour) {
    if (hooks_.status) hooks_.status->linkColour(colour);
}

std::string DeviceSession::lastStatus() const {
    std::lock_guard lock(textsMutex_);
    return lastStatus_;
}

std::string DeviceSession::lastError() const {
    std::lock_guard lock(textsMutex_);
    return lastError_;
}

std::vector<std::string> DeviceSession::statusTexts() const {
    std::lock_guard lock(textsMutex_);
    return texts_;
}

// ---------------------------------------------------------------- the owner's side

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
    if (!cv_.wait_for(lock, timeout, [&] { return stopped_ || reports_.count(command) != 0; })) {
        lock.unlock();
        // On timeout the whole worker is stopped, then reports_ is checked once more.
        stop();
        lock.lock();
        // The report may have come in while the worker was being stopped.
        if (reports_.count(command) == 0) return CommandOutcome::TimedOut;
    }
    // This is reached when stop() ended the wait and no report for this command arrived.
    if (reports_.count(command) == 0) return CommandOutcome::Stopped;
    const CommandOutcome outcome = reports_[command];
    reports_.erase(command);
    return outcome;
}

void DeviceSession::request(DeviceCommand command) {
    {
        std::lock_guard lock(mutex_);
        // An old outcome is dropped before the event is raised, so waitFor sees only this
        // request's report.
        reports_.erase(command);
    }
    events_.set(requestEvent(command));
}

void DeviceSession::checkConnection() {
    events_.set(DeviceEvent::CheckDeviceConnect);
}

CommandOutcome DeviceSession::connect(std::chrono::milliseconds timeout) {
    // Already attached: the presence check would change nothing, so only the version is read again.
    if (link_.connected) return run(DeviceCommand::RdVersion, timeout);
    request(DeviceCommand::PresenceCheck);
    const CommandOutcome presence = waitFor(DeviceCommand::PresenceCheck, timeout);
    // Any presence outcome but Done or TimedOut is returned as NotFound.
    if (presence != CommandOutcome::Done)
        return presence == CommandOutcome::TimedOut ? presence : CommandOutcome::NotFound;
    // Attaching asks for the version; the variant it picks drives every later command.
    return waitFor(DeviceCommand::RdVersion, timeout);
}

CommandOutcome DeviceSession::run(DeviceCommand command, std::chrono::milliseconds timeout) {
    request(command);
    // Once a timeout has stopped the worker, stopped_ stays set, so later runs on this session
    // return at once: a report still waiting for that command if there is one, otherwise Stopped.
    return waitFor(command, timeout);
}

} // namespace vardo
