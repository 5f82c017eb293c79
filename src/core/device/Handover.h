#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vardo {

// The worker's synchronous hand-over to the window thread: run() returns once fn has run there, or at
// once (false, fn not run) when shutdown has begun.
class Handover {
public:
    virtual ~Handover() = default;
    virtual bool run(const std::function<void()>& fn) = 0;
    // From now on every hand-over returns false at once (waiting ones too).
    virtual void shutdown() {}
};

// Runs fn on the calling thread: for callers with no window thread (the command-line tool).
class InlineHandover : public Handover {
public:
    bool run(const std::function<void()>& fn) override {
        if (stopped_) return false;
        fn();
        return true;
    }
    void shutdown() override { stopped_ = true; }

private:
    std::atomic<bool> stopped_{false};
};

// Queues fn for the window thread, which calls pump(); wake() tells it that something is waiting.
class PumpedHandover : public Handover {
public:
    explicit PumpedHandover(std::function<void()> wake = {}) : wake_(std::move(wake)) {}

    bool run(const std::function<void()>& fn) override;
    // Window thread: runs every waiting hand-over. Returns how many ran.
    int pump();
    // The same, and keeps taking hand-overs that follow within the budget, so a fast stream of them
    // costs one pass of the window's event loop per budget rather than one per hand-over.
    int pumpFor(std::chrono::milliseconds budget);
    void shutdown() override;
    bool isShutDown() const;

private:
    struct Item {
        const std::function<void()>* fn;
        bool done = false;
    };

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Item*> queue_;
    bool shutdown_ = false;
    std::function<void()> wake_;
};

} // namespace vardo
