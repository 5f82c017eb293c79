/*
 * Draws the simulated instrument's screens and encodes them as the raw bytes it would send. A
 * Canvas holds 0xRRGGBB dots with clipping, rectangles and scaled 5 x 7 text; both screens draw a
 * header, a reading made from the seed and a bar. The monochrome screen packs its 128 x 64 dots
 * eight rows to a byte; the colour screen reduces each dot to two bytes, low byte first.
 */
#include "SimScreens.h"

#include "SimFont.h"

#include <cstdio>
#include <string>

namespace vardo::sim {

namespace {

struct Canvas {
    int w, h;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB

    Canvas(int width, int height, std::uint32_t fill)
        : w(width), h(height), rgb(static_cast<std::size_t>(width) * height, fill) {}
    void dot(int x, int y, std::uint32_t c) {
        // Dots off the canvas are dropped, so shapes may overhang its edges.
        if (x >= 0 && y >= 0 && x < w && y < h) rgb[static_cast<std::size_t>(y) * w + x] = c;
    }
    void rect(int x, int y, int rw, int rh, std::uint32_t c) {
        for (int j = 0; j < rh; ++j)
            for (int i = 0; i < rw; ++i)
                dot(x + i, y + j, c);
    }
    void text(int x, int y, const std::string& s, int scale, std::uint32_t c) {
        for (char ch : s) {
            const std::uint8_t* g = glyph(ch);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g[row] & (0x10 >> col)) rect(x + col * scale, y + row * scale, scale, scale, c);
            x += 6 * scale;
        }
    }
};

// The reading the display shows, from the seed: a cover in millimetres with one decimal.
std::string reading(std::uint32_t seed) {
    char buf[16];
    // Whole part 10 to 99, one decimal: seed 100 gives 10 + 10 = 20 and 100 / 7 = 14, so "20.4".
    std::snprintf(buf, sizeof buf, "%u.%u", 10 + seed % 90, (seed / 7) % 10);
    return buf;
}

} // namespace

std::vector<std::uint8_t> monochromeScreen(std::uint32_t seed) {
    Canvas c(128, 64, 0);
    c.text(2, 1, "VARDO", 1, 1);
    c.text(92, 1, "H", 1, 1);
    c.rect(0, 10, 128, 1, 1);
    c.text(6, 16, reading(seed), 3, 1);
    c.text(100, 30, "mm", 1, 1);
    // 10 to 109 dots wide, so it ends by x = 115, inside the frame at x = 4 and x = 123.
    const int bar = 10 + static_cast<int>(seed % 100);
    c.rect(4, 50, 120, 1, 1);
    c.rect(4, 58, 120, 1, 1);
    c.rect(4, 50, 1, 9, 1);
    c.rect(123, 50, 1, 9, 1);
    c.rect(6, 52, bar, 5, 1);
    // Byte i covers column i % 128 of the band of eight rows starting at 8 * (i / 128), bit k the
    // row k of that band: i = 130 is column 2, rows 8 to 15.
    std::vector<std::uint8_t> raw(1024, 0);
    for (int i = 0; i < 1024; ++i)
        for (int k = 0; k < 8; ++k)
            if (c.rgb[static_cast<std::size_t>(8 * (i / 128) + k) * 128 + i % 128])
                raw[static_cast<std::size_t>(i)] |= static_cast<std::uint8_t>(1 << k);
    return raw;
}

std::vector<std::uint8_t> colourScreen(std::uint32_t seed, int variant) {
    const bool side = variant == 2;
    // Variant 2 is landscape 320 x 240, the others portrait 240 x 320; either way 76800 dots, the
    // 153600 bytes reserved below.
    Canvas c(side ? 320 : 240, side ? 240 : 320, 0x10283C);
    for (int y = 0; y < c.h; ++y)
        c.rect(0, y, c.w, 1, 0x10283C + static_cast<std::uint32_t>(y / 16) * 0x000204);
    c.rect(0, 0, c.w, 28, 0x2050A0);
    c.text(8, 7, "VARDO", 2, 0xFFFFFF);
    c.text(c.w - 50, 7, "H", 2, 0xF0C040);
    c.text(16, 60, reading(seed), 6, 0xFFFFFF);
    c.text(c.w - 60, 110, "mm", 2, 0xA0C0E0);
    const int barWidth = c.w - 32;
    // Fills 20 to 89 percent of the track: variant 1, seed 1 gives 208 * 21 / 100 = 43 dots; the
    // yellow part covers its last quarter.
    const int fill = static_cast<int>(barWidth * (20 + seed % 70) / 100);
    c.rect(16, c.h - 60, barWidth, 24, 0x304860);
    c.rect(16, c.h - 60, fill, 24, 0x30C060);
    c.rect(16 + fill * 3 / 4, c.h - 60, fill / 4, 24, 0xE0C030);
    c.text(16, c.h - 28, "D=16 ROD", 2, 0xC0D0E0);

    std::vector<std::uint8_t> raw;
    raw.reserve(153600);
    for (const std::uint32_t px : c.rgb) {
        const std::uint32_t r = (px >> 19) & 31, g = (px >> 11) & 31, b = (px >> 3) & 31;
        // The top five bits of each channel: variant 0 packs them 5-5-5, the others put green at
        // bits 6-10 and leave bit 5 clear, so white is 0x7FFF or 0xFFDF.
        const std::uint32_t v = variant == 0 ? (r << 10) | (g << 5) | b : (r << 11) | (g << 6) | b;
        raw.push_back(static_cast<std::uint8_t>(v));
        raw.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return raw;
}

} // namespace vardo::sim
