#pragma once

#include "analysis/Histogram.h"

#include <cstddef>
#include <string>

namespace vardo {

// "from – to" of a histogram's bin in mm, one decimal, as the report's tables of bins show it.
std::string binRangeText(const Histogram& histogram, std::size_t bin, char decimalSeparator);

// The lower edge of bin (bin = counts.size() gives the upper edge of the last).
double binEdge(const Histogram& histogram, std::size_t bin);

} // namespace vardo
