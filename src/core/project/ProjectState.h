#pragma once

#include "project/ProjectHeader.h"

#include <cstdint>
#include <string>

namespace vardo {

// The read summary's counters, cleared at the start of every read.
struct ReadCounters {
    std::uint32_t ReadH = 0, ReadD = 0;
    std::uint32_t ScanPointsRead = 0, ScanRunsRead = 0;
    std::uint32_t AddedH = 0, AddedD = 0, AddedScanRuns = 0;
    std::uint32_t MatchedH = 0, MatchedD = 0, MatchedScanRuns = 0;
    // New records that could not be written to their archive (disk full, archive not writable).
    std::uint32_t AppendFailed = 0;
};

// The one open project's state; the archive paths follow from WorkingFolder.
struct ProjectState {
    std::string ProjectFile;   // empty when no project is open
    std::string WorkingFolder; // empty until first made
    ProjectHeader Header = ProjectHeader::fresh();
    ReadCounters Counters;
    std::uint32_t LastRunNumber = 0; // never reset while the program runs
};

} // namespace vardo
