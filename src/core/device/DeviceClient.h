#pragma once

#include "device/DeviceLink.h"
#include "project/ResultRecord.h"

#include <string_view>

namespace vardo {

// What the device worker asks of the window side. Every call runs in the window thread, through a
// hand-over, while the worker waits.
class DeviceClient {
public:
    virtual ~DeviceClient() = default;
    // A received record, for the merge.
    virtual void mergeRecord(const ResultRecord& /*record*/) {}
    virtual void clearReadCounters() {}
    virtual bool autoClockSetting() { return false; }
    // Every command and presence check reports how it ended.
    virtual void commandFinished(DeviceCommand /*command*/, CommandOutcome /*outcome*/) {}
    // "exception in USBThread::X()"
    virtual void showException(std::string_view /*text*/) {}
};

} // namespace vardo
