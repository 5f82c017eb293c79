/*
 * Runs one background thread that calls onChange when USB devices change. With a working udev
 * monitor it waits on the monitor's socket; otherwise it calls onChange once per poll interval. An
 * eventfd watched by both loops lets stop wake the thread and join it.
 */
#include "device/DeviceMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vardo {

DeviceMonitor::DeviceMonitor(std::function<void()> onChange, bool allowUdev,
                             std::chrono::milliseconds pollInterval)
    : onChange_(std::move(onChange)), pollInterval_(pollInterval) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (allowUdev && (udev_ = udev_new())) {
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", nullptr) >= 0 &&
            udev_monitor_enable_receiving(monitor_) >= 0)
            usesUdev_ = true;
    }
    if (usesUdev_)
        thread_ = std::thread([this] { runUdev(monitor_); });
    else
        thread_ = std::thread([this] { runPoll(); });
}

DeviceMonitor::~DeviceMonitor() {
    // The thread is joined before the udev objects are released, because runUdev reads from the
    // monitor until it ends.
    stop();
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void DeviceMonitor::stop() {
    stopping_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto w = ::write(wakeFd_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
}

void DeviceMonitor::runUdev(udev_monitor* monitor) {
    pollfd fds[2] = {{udev_monitor_get_fd(monitor), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (!stopping_) {
        // There is no timeout, so only a udev event or the eventfd wakes the loop; failed or
        // interrupted polls just retry.
        if (::poll(fds, 2, -1) <= 0) continue;
        if (fds[1].revents) break;
        if (fds[0].revents & POLLIN) {
            if (udev_device* dev = udev_monitor_receive_device(monitor)) {
                udev_device_unref(dev);
                onChange_();
            }
        }
    }
}

void DeviceMonitor::runPoll() {
    pollfd wake{wakeFd_, POLLIN, 0};
    while (!stopping_) {
        // Anything but a readable eventfd, including a plain timeout, runs onChange, so the first
        // call comes one interval after start.
        if (::poll(&wake, 1, static_cast<int>(pollInterval_.count())) > 0) break;
        onChange_();
    }
}

} // namespace vardo
