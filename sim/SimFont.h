#pragma once

#include <cstdint>

namespace vardo::sim {

// A 5 x 7 font for the simulated displays: one byte per row, bit 4 the leftmost dot.
const std::uint8_t* glyph(char c);

} // namespace vardo::sim
