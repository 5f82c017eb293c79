#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vardo {

// A drawn screen picture, frame included: 0xFFRRGGBB per dot, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0xFF000000u) {}
    void set(int x, int y, std::uint32_t argb) { pixels[static_cast<std::size_t>(y) * width + x] = argb; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class ScreenKind { None, Monochrome, ColourUpright15, ColourUpright16, ColourSide16 };

// The kind of image from its length and the protocol variant.
ScreenKind screenKind(std::uint32_t imageLength, int variant);

// 128 x 64 dots, column by column, 1 for ink.
using DotMatrix = std::array<std::uint8_t, 128 * 64>;
DotMatrix FillLCDMatrix(const std::uint8_t* raw1024);

std::uint32_t colourOf15(std::uint16_t v); // variant 0: 5-5-5, scaled to 0..255
std::uint32_t colourOf16(std::uint16_t v); // variants 1 and 2: 5-6-5 read as 5-5-5 x 8
// A Windows colour value (red in the low byte) as 0xFFRRGGBB.
std::uint32_t fromColorRef(std::uint32_t colorRef);

// The frame: a blue outer ring and a white inner ring, each one dot (two at double size).
void DrawBorderZoom1(Picture& p, int w, int h);
void DrawBorderZoom2(Picture& p, int w, int h);

Picture renderMonochrome(const DotMatrix& dots, bool doubleSize, std::uint32_t inkColorRef,
                         std::uint32_t backgroundColorRef);
Picture renderColour(const std::uint8_t* image, ScreenKind kind, bool doubleSize);

inline constexpr std::uint32_t kDefaultInkColorRef = 2436127;
inline constexpr std::uint32_t kDefaultBackgroundColorRef = 15395553;

} // namespace vardo
