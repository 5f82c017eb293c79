#pragma once

#include "SimConfig.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vardo::sim {

// One stored result in the 24-byte form of the record replies of variants 1 and 2.
using RecordReply = std::array<std::uint8_t, 24>;

// The instrument's archive, made from the seed: the same seed always gives the same results, in the
// order H, D, then the scan runs point by point.
std::vector<RecordReply> makeArchive(const SimConfig& config);

// The 32-byte record of variant 0 for a stored result (widened, check word sealed).
std::array<std::uint8_t, 32> widen(const RecordReply& reply);

} // namespace vardo::sim
