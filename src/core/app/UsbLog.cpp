/*
 * Keeps an optional USB transport log. localNowMs gives a millisecond count already shifted by the
 * local UTC offset, and logTimeStamp and logDate format such a count. UsbLog appends one line per
 * LogUSBWrite, under its mutex. LogBegin reads the on/off setting and writes a date header; after
 * that the setting is read again only when a write falls on a new day, which also writes a fresh
 * header. A clock passed to the constructor replaces the system clock.
 */
#include "app/UsbLog.h"

#include "app/SettingsKeys.h"
#include "io/File.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vardo {

namespace {
constexpr std::int64_t kDayMs = 86'400'000;
}

std::int64_t localNowMs() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // tm_gmtoff is the local offset in seconds, so adding it lets the UTC-based arithmetic below
    // yield local clock fields.
    return ms + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

std::string logTimeStamp(std::int64_t localMs) {
    // The double modulo keeps negative counts in range: -1 becomes 86,399,999, printed as
    // 23:59:59.999, and 3,723,004 prints as 01:02:03.004.
    const std::int64_t inDay = ((localMs % kDayMs) + kDayMs) % kDayMs;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d ", static_cast<int>(inDay / 3'600'000),
                  static_cast<int>(inDay / 60'000 % 60), static_cast<int>(inDay / 1000 % 60),
                  static_cast<int>(inDay % 1000));
    return buf;
}

std::string logDate(std::int64_t localMs) {
    const std::time_t t = static_cast<std::time_t>(localMs / 1000);
    std::tm d{};
    gmtime_r(&t, &d); // already shifted to local time
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.tm_mday, d.tm_mon + 1, d.tm_year + 1900);
    return buf;
}

UsbLog::UsbLog(const Profile* settings, std::string path, Clock clock)
    : settings_(settings), path_(std::move(path)), clock_(std::move(clock)) {}

std::int64_t UsbLog::nowMs() const {
    return clock_ ? clock_() : localNowMs();
}

bool UsbLog::isOn() const {
    std::lock_guard lock(mutex_);
    return on_;
}

void UsbLog::writeHeader(std::int64_t ms) {
    on_ = settings_ && readSettingFlag(*settings_, "Debug", "LogUSB");
    if (!on_) return;
    File f = File::open(path_, File::Mode::Append);
    if (!f.isOpen()) f = File::open(path_, File::Mode::CreateTruncate);
    if (!f.isOpen()) return;
    const std::string header = "\r\n========== " + logDate(ms) + " ==========\r\n";
    f.writeAll(header.data(), header.size());
}

void UsbLog::LogBegin() {
    std::lock_guard lock(mutex_);
    writeHeader(nowMs());
}

void UsbLog::LogUSBWrite(std::string_view text) {
    std::lock_guard lock(mutex_);
    const std::int64_t ms = nowMs();
    // Floor division, so a count just before the epoch such as -1 belongs to day -1, not day 0.
    const std::int64_t today = ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
    // The first write only records its day and never triggers a header here; only a later change
    // of day does.
    if (!started_) {
        started_ = true;
        lastDay_ = today;
    }
    if (!on_) return;
    if (today != lastDay_) writeHeader(ms);
    lastDay_ = today;
    if (!on_) return;

    // Line ends are stripped from both ends and inner ones become spaces, so each call adds
    // exactly one log line.
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::string line = logTimeStamp(ms);
    for (char c : text)
        line += (c == '\r' || c == '\n') ? ' ' : c;
    line += "\r\n";

    File f = File::open(path_, File::Mode::Append);
    if (!f.isOpen()) return;
    f.writeAll(line.data(), line.size());
}

} // namespace vardo
