#pragma once

#include "project/ResultRecord.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vardo {

class ProjectStore;

// The numbers of a set of cover readings against the minimum cover. One definition for the window, the
// reports and the command line.
struct CoverStatistics {
    std::size_t n = 0;                                     // values counted (valid check word, finite H)
    double min = 0, max = 0, mean = 0, sd = 0, median = 0; // meaningful when n > 0 (sd when n > 1)
    double minCover = 0;                                   // c_min used (0 = not set)
    std::size_t below = 0;                                 // values < c_min (when set)
    double belowShare = 0;                                 // 0..1
    std::optional<double> c5, c10;                         // characteristic cover (n >= 20 and all > 0)
    std::map<int, std::size_t> diameters;                  // D: results per diameter (mm)
    struct Run {
        std::uint32_t number;
        std::size_t n;
        double min, max, mean; // meaningful when n > 0
    };
    std::vector<Run> runs; // Scan: per run
};

// The readings needed before a characteristic cover is given.
inline constexpr std::size_t kCharacteristicMinReadings = 20;

// Rows are table rows (0-based, inclusive; for Scan runs, whose points are all taken). first = 0 and
// last = -1 or beyond the table: the whole table. A minCover of 0 (or below, or not finite): not set.
CoverStatistics coverStatistics(const ProjectStore& store, ResultKind kind, int first, int last,
                                double minCover);

// The same over bare values (what a table's rows give), for callers that already hold them.
CoverStatistics coverStatistics(std::vector<float> values, double minCover);

} // namespace vardo
