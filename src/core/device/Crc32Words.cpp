/*
 * Computes the instrument's CRC four bits at a time, using a 16-entry table built at compile time.
 */
#include "device/Crc32Words.h"

#include <array>

namespace vardo {

namespace {

constexpr std::array<std::uint32_t, 16> makeNibbleTable() {
    std::array<std::uint32_t, 16> t{};
    for (std::uint32_t n = 0; n < 16; ++n) {
        std::uint32_t r = n << 28;
        for (int i = 0; i < 4; ++i)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
        t[n] = r;
    }
    return t;
}

constexpr auto kNibble = makeNibbleTable();

} // namespace

std::uint32_t Crc32Words(const std::uint8_t* data, std::size_t count) {
    std::uint32_t r = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        // The byte goes into the low 8 bits, then all 32 bits are shifted out in eight nibble
        // steps, so the byte is treated as a whole word.
        r ^= data[i];
        for (int k = 0; k < 8; ++k)
            r = (r << 4) ^ kNibble[r >> 28];
    }
    return r;
}

} // namespace vardo
