#pragma once

#include "device/DeviceLink.h"
#include "project/ProjectState.h"

#include <cstdio>
#include <string>

namespace vardo::cli {

// How a read into a project ended, once the project has been saved.
struct ReadReport {
    CommandOutcome outcome = CommandOutcome::Done;
    std::string failureText;
    ReadCounters counters;
    std::string version;
    int variant = 0;
    bool json = false;
};

// The summary on out (what was read, and of it what was stored), every failure on err; returns the exit
// status: a failed read is 2 or 3, records that could not be stored 4.
int reportRead(const ReadReport& report, std::FILE* out, std::FILE* err);

} // namespace vardo::cli
