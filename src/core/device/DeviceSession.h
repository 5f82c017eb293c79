#pragma once

#include "app/StatusSink.h"
#include "device/DeviceClient.h"
#include "device/DeviceEvents.h"
#include "device/DeviceLink.h"
#include "device/Handover.h"
#include "device/LibUsb.h"
#include "device/USBThread.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vardo {

// The device link driven without windows (the command-line tool, tests): the worker's hand-overs run
// inline on the worker thread, and the caller waits for each command to report how it ended.
class DeviceSession : private DeviceClient, private StatusSink {
public:
    explicit DeviceSession(std::string libraryPath, WorkerOptions options = {});
    ~DeviceSession() override;

    // Records merged during a read go here (on the worker thread, while the caller waits).
    void onRecord(std::function<void(const ResultRecord&)> merge, std::function<void()> clearCounters);

    // Finds the instrument and reads its version, as plugging it in does.
    CommandOutcome connect(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Sets a request event and waits until its command reports.
    CommandOutcome run(DeviceEvent request, DeviceCommand command, std::chrono::milliseconds timeout);

    DeviceLink& link() { return link_; }
    // The last texts the status bar would have shown, newest last.
    const std::string& lastStatus() const { return lastStatus_; }
    const std::string& lastError() const { return lastError_; }
    // Every status text shown, in order.
    std::vector<std::string> statusTexts() const;
    // Ends the worker; every wait returns Stopped.
    void stop();

private:
    void mergeRecord(const ResultRecord& record) override;
    void clearReadCounters() override;
    void commandFinished(DeviceCommand command, CommandOutcome outcome) override;
    void showException(std::string_view text) override;

    void general(std::string_view text) override;
    void panel0(std::string_view text) override;
    void error(std::string_view text) override;
    void history(std::string_view text) override;
    void link(std::string_view text) override;
    void record(std::string_view text);

    CommandOutcome waitFor(DeviceCommand command, std::chrono::milliseconds timeout);

    DeviceEvents events_;
    DeviceLink link_;
    InlineHandover handover_;
    LibUsb usb_;
    std::unique_ptr<USBThread> worker_;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<DeviceCommand, CommandOutcome> reports_;
    bool stopped_ = false;
    std::function<void(const ResultRecord&)> merge_;
    std::function<void()> clearCounters_;
    std::string lastStatus_;
    std::string lastError_;
    mutable std::mutex textsMutex_;
    std::vector<std::string> texts_;
};

} // namespace vardo
