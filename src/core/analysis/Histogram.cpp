/*
 * Picks a bin width from the spread of the finite values, then counts each value into its bin; the
 * store overload gathers the counted readings of a selection first and hands them to the span
 * overload.
 */
#include "analysis/Histogram.h"

#include "analysis/CountedValues.h"

#include <algorithm>
#include <cmath>

namespace vardo {

namespace {

// Bins on a grid of multiples of width from lo's bin to hi's bin, e.g. lo 23, hi 67, width 2: 33 -
// 11 + 1 = 23 bins.
double binCount(double lo, double hi, double width) {
    return std::floor(hi / width) - std::floor(lo / width) + 1;
}

// 1, 2, 5, 10 mm, and on in the same steps for a spread that even 10 mm cannot hold in 40 bins.
double binWidthFor(double lo, double hi) {
    constexpr double kSteps[] = {1, 2, 5};
    // There is no end condition: the loop stops because a wide enough width brings any finite
    // spread under the bin limit.
    for (double decade = 1;; decade *= 10)
        for (const double step : kSteps)
            if (binCount(lo, hi, step * decade) <= static_cast<double>(kMaxHistogramBins))
                return step * decade;
}

} // namespace

Histogram coverHistogram(std::span<const float> values) {
    double lo = 0, hi = 0;
    bool any = false;
    for (const float f : values) {
        if (!std::isfinite(f)) continue;
        lo = any ? std::min<double>(lo, f) : f;
        hi = any ? std::max<double>(hi, f) : f;
        any = true;
    }
    // Without a finite value the histogram has width 1 and no bins.
    if (!any) return {1, 0, {}};
    const double width = binWidthFor(lo, hi);
    const double first = std::floor(lo / width);
    Histogram h{width, first * width,
                std::vector<std::size_t>(static_cast<std::size_t>(binCount(lo, hi, width)))};
    const double last = static_cast<double>(h.counts.size() - 1);
    for (const float f : values) {
        if (!std::isfinite(f)) continue;
        // The clamp keeps a value on a bin edge inside the table when floor rounding would put it
        // one bin off.
        const double bin = std::clamp(std::floor(f / width) - first, 0.0, last);
        ++h.counts[static_cast<std::size_t>(bin)];
    }
    return h;
}

Histogram coverHistogram(const ProjectStore& store, ResultKind kind, int first, int last) {
    std::vector<float> values;
    const ReadingTest counted = readingTest(store, kind);
    forEachSelectedRecord(store, kind, first, last, [&](const ResultRecord& r) {
        if (counted(r)) values.push_back(r.Thickness);
    });
    return coverHistogram(values);
}

} // namespace vardo
