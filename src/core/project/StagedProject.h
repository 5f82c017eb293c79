#pragma once

#include "project/ProjectStore.h"

namespace vardo {

// A project unpacked into fresh files beside the working files; it takes their place only when every
// part was written, so a failure leaves the open project as it was.
struct ProjectStore::Staged {
    ProjectHeader header = ProjectHeader::fresh();
    std::array<RecordMirror, kResultKindCount> mirrors;
    std::vector<ScanIndexEntry> runs;
    std::array<std::uint32_t, kResultKindCount> validCount{}; // records that pass their check
    std::array<std::string, 5> paths;                         // fresh comment, H, D, Scan, scan index
    std::array<std::string, 5> targets;                       // the working files they replace
};

} // namespace vardo
