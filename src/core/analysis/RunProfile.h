#pragma once

#include <cstdint>
#include <vector>

namespace vardo {

class ProjectStore;

struct ProfilePoint {
    std::uint32_t point; // the point's number within its run
    double h;
    bool counted; // valid check word and finite H: what the statistics take
};

// H over the point number of one scan run (run = scan table row, 0-based), every point of it in archive
// order; empty for a row the table does not have.
std::vector<ProfilePoint> runProfile(const ProjectStore& store, int run);

} // namespace vardo
