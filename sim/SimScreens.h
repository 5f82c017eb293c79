#pragma once

#include <cstdint>
#include <vector>

namespace vardo::sim {

// The raw screen bytes the instrument sends: 1024 bytes of monochrome pages, or 153600 bytes of colour
// pixels (variant 0: 5-5-5, variants 1 and 2: 5-6-5; variant 2 lies on its side, 320 x 240).
std::vector<std::uint8_t> monochromeScreen(std::uint32_t seed);
std::vector<std::uint8_t> colourScreen(std::uint32_t seed, int variant);

} // namespace vardo::sim
