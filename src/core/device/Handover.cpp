#include "device/Handover.h"

namespace vardo {

bool PumpedHandover::run(const std::function<void()>& fn) {
    Item item{&fn};
    {
        std::unique_lock lock(mutex_);
        if (shutdown_) return false;
        queue_.push_back(&item);
    }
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
