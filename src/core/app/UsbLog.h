#pragma once

#include "app/Profile.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vardo {

// The USB log: one time-stamped line per transport step, each written by its own open-append-close,
// with a date header at the start and at every new day. On only while "Debug"/"LogUSB" is a Y switch.
class UsbLog {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds since the epoch, local time

    UsbLog(const Profile* settings, std::string path, Clock clock = {});

    void LogBegin();
    void LogUSBWrite(std::string_view text);
    bool isOn() const;
    const std::string& path() const { return path_; }

private:
    std::int64_t nowMs() const;
    void writeHeader(std::int64_t ms);

    const Profile* settings_;
    std::string path_;
    Clock clock_;
    mutable std::mutex mutex_;
    bool on_ = false;
    bool started_ = false;
    std::int64_t lastDay_ = 0;
};

// "hh:mm:ss.zzz " and "dd.mm.yyyy" of a local-time millisecond count.
std::string logTimeStamp(std::int64_t localMs);
std::string logDate(std::int64_t localMs);
// Local time now, in milliseconds since the epoch as if the epoch were local midnight.
std::int64_t localNowMs();

} // namespace vardo
