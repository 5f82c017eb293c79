#pragma once

#include "device/DeviceLink.h"

#include <string>

namespace vardo {

// How a worker command, or one step of it, ended: the code the system reports (0 done or already
// reported, 1 the command's first write failed, 2 and above a later transfer failed), the outcome that
// reaches whoever waits, and what failed, in words.
struct StepResult {
    unsigned code = 0;
    CommandOutcome outcome = CommandOutcome::Done;
    std::string reason; // empty when nothing failed

    bool ok() const { return code == 0 && outcome == CommandOutcome::Done; }
    static StepResult done() { return {}; }
    static StepResult ended(CommandOutcome outcome, std::string reason = {}) {
        return {0, outcome, std::move(reason)};
    }
};

} // namespace vardo
