#pragma once

#include "device/DeviceLink.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace vardo {

// The ten auto-reset events between the window and the device worker, private to this process.
enum class DeviceEvent : int {
    RdVersion,
    DataRdEvent,
    DataReadedEvent,
    EEPROMRdEvent,
    EEPROMReadedEvent,
    ScreenRdEvent,
    ScrReadedEvent,
    SyncDateTime,
    CheckDeviceConnect,
    TerminateEvent,
};

// The request event that asks the worker for a command.
constexpr DeviceEvent requestEvent(DeviceCommand command) {
    switch (command) {
    case DeviceCommand::PresenceCheck:
        return DeviceEvent::CheckDeviceConnect;
    case DeviceCommand::RdVersion:
        return DeviceEvent::RdVersion;
    case DeviceCommand::SetTime:
        return DeviceEvent::SyncDateTime;
    case DeviceCommand::DataRd:
        return DeviceEvent::DataRdEvent;
    case DeviceCommand::ScreenshotRd:
        return DeviceEvent::ScreenRdEvent;
    case DeviceCommand::EEPROMRd:
        return DeviceEvent::EEPROMRdEvent;
    }
    return DeviceEvent::CheckDeviceConnect;
}

// The command a request event asks for; false for the completions and TerminateEvent.
constexpr bool commandOf(DeviceEvent event, DeviceCommand& command) {
    for (const auto c : {DeviceCommand::PresenceCheck, DeviceCommand::RdVersion, DeviceCommand::SetTime,
                         DeviceCommand::DataRd, DeviceCommand::ScreenshotRd, DeviceCommand::EEPROMRd})
        if (requestEvent(c) == event) {
            command = c;
            return true;
        }
    return false;
}

class DeviceEvents {
public:
    // At most one pending signal per event.
    void set(DeviceEvent e);
    void reset(DeviceEvent e);
    bool isSet(DeviceEvent e) const;
    // Drops the pending requests (not the completions, not TerminateEvent); returns the ones it dropped,
    // so that whoever waits for them can be told.
    std::vector<DeviceEvent> ResetDeviceEvents();

    // Waits for any of the events; the first of the list that is signalled wins and is consumed.
    DeviceEvent waitAny(std::initializer_list<DeviceEvent> events);
    // Consumes the event when it is (or becomes) signalled within the time-out.
    bool waitFor(DeviceEvent e, std::chrono::milliseconds timeout);

    // Called after every set(), from the thread that set it (the window uses it to wake its wait).
    void setListener(std::function<void(DeviceEvent)> listener);

private:
    static unsigned bit(DeviceEvent e) { return 1u << static_cast<int>(e); }

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    unsigned signalled_ = 0;
    std::function<void(DeviceEvent)> listener_;
};

} // namespace vardo
