/*
 * Keeps the events as one bit mask under a mutex, with a condition variable. set raises a bit and
 * wakes every waiter, the wait calls clear the bit they consume, and ResetDeviceEvents clears only
 * the request events.
 */
#include "device/DeviceEvents.h"

namespace vardo {

void DeviceEvents::set(DeviceEvent e) {
    std::function<void(DeviceEvent)> listener;
    {
        std::lock_guard lock(mutex_);
        // ORing means a second set before anyone waits is absorbed into the first.
        signalled_ |= bit(e);
        listener = listener_;
    }
    cv_.notify_all();
    // The listener is copied under the lock but called after it is released, so it may call back
    // into this object without deadlock.
    if (listener) listener(e);
}

void DeviceEvents::reset(DeviceEvent e) {
    std::lock_guard lock(mutex_);
    signalled_ &= ~bit(e);
}

bool DeviceEvents::isSet(DeviceEvent e) const {
    std::lock_guard lock(mutex_);
    return (signalled_ & bit(e)) != 0;
}

std::vector<DeviceEvent> DeviceEvents::ResetDeviceEvents() {
    std::lock_guard lock(mutex_);
    std::vector<DeviceEvent> dropped;
    for (const auto e :
         {DeviceEvent::RdVersion, DeviceEvent::DataRdEvent, DeviceEvent::ScreenRdEvent,
          DeviceEvent::SyncDateTime, DeviceEvent::EEPROMRdEvent, DeviceEvent::CheckDeviceConnect}) {
        if (signalled_ & bit(e)) dropped.push_back(e);
        signalled_ &= ~bit(e);
    }
    return dropped;
}

DeviceEvent DeviceEvents::waitAny(std::initializer_list<DeviceEvent> events) {
    std::unique_lock lock(mutex_);
    for (;;) {
        for (const auto e : events) {
            if (signalled_ & bit(e)) {
                signalled_ &= ~bit(e);
                return e;
            }
        }
        cv_.wait(lock);
    }
}

bool DeviceEvents::waitFor(DeviceEvent e, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate also catches an event set before the wait began, and it ignores spurious
    // wakeups.
    if (!cv_.wait_for(lock, timeout, [&] { return (signalled_ & bit(e)) != 0; })) return false;
    signalled_ &= ~bit(e);
    return true;
}

void DeviceEvents::setListener(std::function<void(DeviceEvent)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

} // namespace vardo
