#pragma once

#include "project/RecordMirror.h"

#include <cstdint>
#include <vector>

namespace vardo {

// One scan run: where its points lie in the Scan archive.
struct ScanIndexEntry {
    std::uint32_t Number;
    std::uint32_t Offset; // byte offset of the first point
    std::uint32_t Count;
    std::uint32_t Reserved;
};
static_assert(sizeof(ScanIndexEntry) == 16);

// Groups consecutive points into runs: a point joins the run before it when Number, Year, Month, Day and
// Hour agree (minutes and seconds may differ).
std::vector<ScanIndexEntry> groupScanRuns(const RecordMirror& scan);

} // namespace vardo
