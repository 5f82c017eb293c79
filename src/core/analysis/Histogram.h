#pragma once

#include "project/ResultRecord.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vardo {

class ProjectStore;

// Bin i holds the values in [start + i * binWidth, start + (i + 1) * binWidth).
struct Histogram {
    double binWidth;
    double start;
    std::vector<std::size_t> counts;
};

inline constexpr std::size_t kMaxHistogramBins = 40;

// Bins of 1, 2, 5 or 10 mm, the smallest giving at most 40 bins, over the counted values (valid check
// word, finite H). A spread too wide even for 10 mm goes on in the same steps (20, 50, 100 …), so a wild
// reading never makes millions of bins.
Histogram coverHistogram(const ProjectStore& store, ResultKind kind, int first, int last);
Histogram coverHistogram(std::span<const float> values);

} // namespace vardo
