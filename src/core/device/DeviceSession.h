#pragma once

#include "app/StatusSink.h"
#include "app/UsbLog.h"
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

// What a session's owner plugs in; every member is optional.
struct SessionHooks {
    Handover* handover = nullptr;   // the window's pumped hand-over; null: inline (command line, tests)
    StatusSink* status = nullptr;   // every status call is forwarded here too (besides being recorded)
    DeviceClient* client = nullptr; // the client calls are forwarded here; commandFinished after the
                                    // session has recorded the report
    UsbLog* log = nullptr;          // the USB log
};

// The one way to drive the device link: the window, the command-line tool, the tests and the benchmarks
// all own one. It owns the transport, the events, the shared link state and the worker.
class DeviceSession : private DeviceClient, private StatusSink {
public:
    // The worker starts after options.startDelay (the window: 1000 ms; the command line and tests: 0).
    explicit DeviceSession(std::string libraryPath, WorkerOptions options = {}, SessionHooks hooks = {});
    ~DeviceSession() override;
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Records merged during a read go here, besides the client hook (on the hand-over's thread).
    void onRecord(std::function<void(const ResultRecord&)> merge, std::function<void()> clearCounters);

    // Sets the command's request event and returns at once; the outcome arrives through commandFinished.
    void request(DeviceCommand command);
    // request() and wait for the command's report. Only with inline hand-overs: a pumped hand-over needs
    // the waiting thread. A command that outlives the wait ends the session (the worker is stopped and
    // joined before this returns TimedOut), so nothing of it runs behind the caller's back.
    CommandOutcome run(DeviceCommand command, std::chrono::milliseconds timeout);
    // Sets "CheckDeviceConnect" (plugged in or out).
    void checkConnection();
    // Finds the instrument and reads its version, as plugging it in does.
    CommandOutcome connect(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    DeviceLink& link() { return link_; }
    const DeviceLink& link() const { return link_; }
    DeviceEvents& events() { return events_; }
    LibUsb& usb() { return usb_; }
    // The last texts the status bar would have shown.
    std::string lastStatus() const;
    std::string lastError() const;
    // Every status text shown, in order.
    std::vector<std::string> statusTexts() const;
    // Ends the worker (joined on return); every wait returns Stopped.
    void stop();

private:
    void mergeRecord(const ResultRecord& record) override;
    void clearReadCounters() override;
    bool autoClockSetting() override;
    void commandFinished(DeviceCommand command, CommandOutcome outcome) override;
    void showException(std::string_view text) override;

    void general(std::string_view text) override;
    void link(std::string_view text) override;
    void history(std::string_view text) override;
    void panel0(std::string_view text) override;
    void panel2(std::string_view text) override;
    void error(std::string_view text) override;
    void progressShow() override;
    void progressSet(int percent) override;
    void progressHide() override;
    void linkColour(LinkColour colour) override;
    void record(std::string_view text, bool status, bool error);

    CommandOutcome waitFor(DeviceCommand command, std::chrono::milliseconds timeout);

    SessionHooks hooks_;
    DeviceEvents events_;
    DeviceLink link_;
    InlineHandover inline_;
    LibUsb usb_;
    std::unique_ptr<USBThread> worker_;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<DeviceCommand, CommandOutcome> reports_;
    bool stopped_ = false;
    std::function<void(const ResultRecord&)> merge_;
    std::function<void()> clearCounters_;
    mutable std::mutex textsMutex_;
    std::string lastStatus_;
    std::string lastError_;
    std::vector<std::string> texts_;
};

} // namespace vardo
