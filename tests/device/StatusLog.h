/*
 * Test doubles that record what the device worker reports. StatusLog stores each status call as a
 * "kind text" string under a mutex, so the worker thread can write while the test thread reads.
 * Reports keeps every commandFinished pair in arrival order. Queries copy or scan under the same
 * lock, and clear lets a test look at the calls of a single command alone.
 */
#pragma once

#include "app/StatusSink.h"
#include "device/DeviceClient.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vardo::test {

// Every status call the worker makes, in order, as "kind text" ("general Check Connection", "link ",
// "colour yellow", "progress hide").
class StatusLog : public StatusSink {
public:
    void general(std::string_view t) override { add("general", t); }
    void link(std::string_view t) override { add("link", t); }
    void history(std::string_view t) override { add("history", t); }
    void panel0(std::string_view t) override { add("panel0", t); }
    void error(std::string_view t) override { add("error", t); }
    void progressShow() override { add("progress", "show"); }
    void progressHide() override { add("progress", "hide"); }
    void linkColour(LinkColour c) override {
        // The array is indexed by the enum's integer value, so its order must match the declared
        // order of LinkColour.
        static const char* names[] = {"red", "yellow", "green", "grey"};
        add("colour", names[static_cast<int>(c)]);
    }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        // Returns a copy, so the caller reads it without holding the lock while the worker keeps
        // adding.
        return calls_;
    }
    // The text of the last call of a kind ("" when there was none).
    std::string last(const std::string& kind) const {
        std::lock_guard lock(mutex_);
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
            if (it->rfind(kind + " ", 0) == 0) return it->substr(kind.size() + 1);
        return "";
    }
    bool has(const std::string& call) const {
        std::lock_guard lock(mutex_);
        for (const auto& c : calls_)
            if (c == call) return true;
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    void add(const char* kind, std::string_view text) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::string(kind) + " " + std::string(text));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// The reports of every command, as the window's client receives them.
class Reports : public DeviceClient {
public:
    void commandFinished(DeviceCommand c, CommandOutcome o) override {
        std::lock_guard lock(mutex_);
        reports_.emplace_back(c, o);
    }
    std::vector<std::pair<DeviceCommand, CommandOutcome>> all() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    int count(DeviceCommand c) const {
        int n = 0;
        // all() copies under the lock, so the counting runs unlocked on that snapshot.
        for (const auto& r : all())
            n += r.first == c;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<DeviceCommand, CommandOutcome>> reports_;
};

} // namespace vardo::test
