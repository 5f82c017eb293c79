/*
 * Turns a table selection into table row positions, and a scan run into the archive positions of
 * its points; forEachSelectedRecord in the header walks the first through the second.
 */
#include "analysis/CountedValues.h"

#include "workspace/RowsText.h"

#include <algorithm>

namespace vardo {

RowSpan selectedRows(const ProjectStore& store, ResultKind kind, int first, int last) {
    const std::size_t n = tableRowCount(store, kind);
    const std::size_t begin = first < 0 ? 0 : static_cast<std::size_t>(first);
    // With first = 2, last = 5 and n = 4 rows this gives [2, 4); last = -1 gives [2, 4) too; first
    // = 5 gives an empty span.
    const std::size_t end = last < 0 ? n : std::min(n, static_cast<std::size_t>(last) + 1);
    return begin < end ? RowSpan{begin, end} : RowSpan{};
}

RowSpan runPoints(const ProjectStore& store, std::size_t run) {
    const auto& runs = store.scanRuns();
    if (run >= runs.size()) return {};
    const std::size_t size = store.records(ResultKind::Scan).size();
    // Offset counts bytes, so it is divided by kRecordSize to give a record index; clamping both
    // ends to the archive turns a run lying past its end into an empty span.
    const std::size_t begin = std::min<std::size_t>(runs[run].Offset / kRecordSize, size);
    return {begin, std::min<std::size_t>(begin + runs[run].Count, size)};
}

} // namespace vardo
