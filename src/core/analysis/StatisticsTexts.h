#pragma once

#include "analysis/CoverStatistics.h"
#include "text/Language.h"

#include <string>
#include <utility>
#include <vector>

namespace vardo {

// The panel's lines (label, value) in lang: one decimal, the share in % with one decimal, "needs 20
// readings" for c5 and c10 below 20 values, met / not met against c_min when it is set.
std::vector<std::pair<std::string, std::string>> statisticsLines(const CoverStatistics& s, ResultKind kind,
                                                                 char decimalSeparator, Language lang);

} // namespace vardo
