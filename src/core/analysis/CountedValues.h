#pragma once

#include "project/ProjectStore.h"

#include <cmath>
#include <cstddef>

namespace vardo {

// What the statistics count: a record that passes its check word and has a finite H.
inline bool isCountedReading(const ResultRecord& r) {
    return hasValidCheckWord(r) && std::isfinite(r.Thickness);
}

// The same test for the records of one archive, leaving the check word out where the store knows that
// every record passes (it costs more than all the rest of the statistics).
struct ReadingTest {
    bool checkWords = true;
    bool operator()(const ResultRecord& r) const {
        return std::isfinite(r.Thickness) && (!checkWords || hasValidCheckWord(r));
    }
};
inline ReadingTest readingTest(const ProjectStore& store, ResultKind kind) {
    return {store.failingRecords(kind) > 0};
}

// Table rows [begin, end) of a selection: first and last 0-based and inclusive, last < 0 or beyond the
// table meaning to its end; empty when first lies past last.
struct RowSpan {
    std::size_t begin = 0, end = 0;
};
RowSpan selectedRows(const ProjectStore& store, ResultKind kind, int first, int last);

// Archive positions [begin, end) of a scan run's points, cut to the archive.
RowSpan runPoints(const ProjectStore& store, std::size_t run);

// Calls fn(record) for every record the rows cover: for Scan every point of each run.
template <typename Fn>
void forEachSelectedRecord(const ProjectStore& store, ResultKind kind, int first, int last, Fn&& fn) {
    const RowSpan rows = selectedRows(store, kind, first, last);
    const RecordMirror& records = store.records(kind);
    for (std::size_t row = rows.begin; row < rows.end; ++row) {
        const RowSpan points = kind == ResultKind::Scan ? runPoints(store, row) : RowSpan{row, row + 1};
        for (std::size_t i = points.begin; i < points.end; ++i)
            fn(records[i]);
    }
}

} // namespace vardo
