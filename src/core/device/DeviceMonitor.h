#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

struct udev;
struct udev_monitor;

namespace vardo {

// Tells when USB devices come and go: a libudev monitor on subsystem "usb" when one can be made,
// otherwise a poll every two seconds. Either way it only calls onChange (from its own thread), which
// sets "CheckDeviceConnect".
class DeviceMonitor {
public:
    explicit DeviceMonitor(std::function<void()> onChange, bool allowUdev = true,
                           std::chrono::milliseconds pollInterval = std::chrono::seconds(2));
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    bool usesUdev() const { return usesUdev_; }
    void stop();

private:
    void runUdev(::udev_monitor* monitor);
    void runPoll();

    std::function<void()> onChange_;
    std::chrono::milliseconds pollInterval_;
    bool usesUdev_ = false;
    int wakeFd_ = -1; // eventfd that ends the thread's wait
    ::udev* udev_ = nullptr;
    ::udev_monitor* monitor_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace vardo
