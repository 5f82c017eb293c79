#include "device/Handover.h"

namespace vardo {

bool PumpedHandover::run(const std::function<void()>& fn) {
    Item item{&fn};
    {
        std::unique_lock lock(mutex_);
        if (shutdown_) return false;
        queue_.push_back(&item);
    }
    cv_.notify_all(); // a window thread inside pumpFor takes it at once
    if (wake_) wake_();
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return item.done || shutdown_; });
    if (!item.done) {
        // Shut down before the window thread took it: withdraw it.
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (*it == &item) {
                queue_.erase(it);
                break;
            }
    }
    return item.done;
}

int PumpedHandover::pump() {
    int ran = 0;
    for (;;) {
        Item* item = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty() || shutdown_) return ran;
            item = queue_.front();
            queue_.pop_front();
        }
        try {
            (*item->fn)();
        } catch (...) {
            // A hand-over reports its own failures; the worker must be released whatever happened.
        }
        {
            std::lock_guard lock(mutex_);
            item->done = true;
        }
        cv_.notify_all();
        ++ran;
    }
}

int PumpedHandover::pumpFor(std::chrono::milliseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    int ran = pump();
    if (ran == 0) return 0; // a wake whose hand-over an earlier pass already took
    while (std::chrono::steady_clock::now() < until) {
        {
            std::unique_lock lock(mutex_);
            if (!cv_.wait_until(
                    lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(1)),
                    [&] { return !queue_.empty() || shutdown_; }))
                break; // the worker has gone quiet: give the event loop its turn
            if (shutdown_) break;
        }
        ran += pump();
    }
    return ran;
}

void PumpedHandover::shutdown() {
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
    }
    cv_.notify_all();
}

bool PumpedHandover::isShutDown() const {
    std::lock_guard lock(mutex_);
    return shutdown_;
}

} // namespace vardo
