/*
 * Lists every point of one scan run with its H and whether the statistics would count it, in
 * archive order.
 */
#include "analysis/RunProfile.h"

#include "analysis/CountedValues.h"

namespace vardo {

std::vector<ProfilePoint> runProfile(const ProjectStore& store, int run) {
    std::vector<ProfilePoint> points;
    // A negative row is rejected here; a row past the table gets an empty span from runPoints.
    if (run < 0) return points;
    const RowSpan span = runPoints(store, static_cast<std::size_t>(run));
    const RecordMirror& records = store.records(ResultKind::Scan);
    points.reserve(span.end - span.begin);
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const ResultRecord& r = records[i];
        points.push_back({r.PointNumber, r.Thickness, isCountedReading(r)});
    }
    return points;
}

} // namespace vardo
