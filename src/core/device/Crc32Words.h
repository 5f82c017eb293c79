#pragma once

#include <cstddef>
#include <cstdint>

namespace vardo {

// The instrument's check value: an MSB-first CRC-32 (0x04C11DB7, start 0xFFFFFFFF, no final inversion)
// in which every byte is widened to a 32-bit word before it is shifted through.
std::uint32_t Crc32Words(const std::uint8_t* data, std::size_t count);

} // namespace vardo
