/*
 * Checks how raw screen dumps become pictures. screenKind picks the format from the byte length
 * and the variant. A 1024-byte monochrome dump is unpacked into a dot matrix and drawn with ink
 * and background colours inside a frame, with an option to double its size. 153600-byte colour
 * dumps are decoded through 15- or 16-bit pixel formats and laid out upright or on their side.
 * Pixels are compared as 0xAARRGGBB values.
 */
#include "screen/ScreenImage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace vardo {
namespace {

constexpr std::uint32_t kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

TEST(ScreenKind, ByLengthAndVariant) {
    EXPECT_EQ(screenKind(0, 1), ScreenKind::None);
    EXPECT_EQ(screenKind(1024, 0), ScreenKind::Monochrome);
    EXPECT_EQ(screenKind(200000, 0), ScreenKind::Monochrome)
        << "more than a colour image is drawn as monochrome";
    EXPECT_EQ(screenKind(153600, 0), ScreenKind::ColourUpright15);
    EXPECT_EQ(screenKind(153600, 1), ScreenKind::ColourUpright16);
    EXPECT_EQ(screenKind(153600, 2), ScreenKind::ColourSide16);
}

TEST(Monochrome, PagesUnpackIntoColumnsOfEightDots) {
    std::vector<std::uint8_t> raw(1024, 0);
    raw[0] = 0x01;
    // Byte 128 opens the second 128-byte page, and its top bit lands at dot 15 of column 0, so the
    // matrix index is column·64 + row.
    raw[128] = 0x80;
    const DotMatrix m = FillLCDMatrix(raw.data());
    EXPECT_EQ(m[0 * 64 + 0], 1);
    EXPECT_EQ(m[0 * 64 + 15], 1);
    EXPECT_EQ(std::count(m.begin(), m.end(), 1), 2);

    const Picture single = renderMonochrome(m, false, kDefaultInkColorRef, kDefaultBackgroundColorRef);
    // The 128×64 dots plus a two-pixel frame on each side give 132×68, so dot (0,0) is drawn at
    // pixel (2,2).
    EXPECT_EQ(single.width, 132);
    EXPECT_EQ(single.height, 68);
    EXPECT_EQ(single.at(2, 2), 0xFF1F2C25u) << "ink RGB 31, 44, 37";
    EXPECT_EQ(single.at(3, 2), 0xFFE1EAEAu) << "background: the stored default 15395553";
    const Picture twice = renderMonochrome(m, true, kDefaultInkColorRef, kDefaultBackgroundColorRef);
    EXPECT_EQ(twice.width, 264);
    // Doubling draws each dot as a 2×2 block, so dot (0,0) covers pixels (4,4) to (5,5).
    for (const auto [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}})
        EXPECT_EQ(twice.at(x, y), 0xFF1F2C25u);
    EXPECT_EQ(twice.at(6, 4), 0xFFE1EAEAu);
}

TEST(Colour, PixelLayouts) {
    EXPECT_EQ(colourOf15(0x7FFF), 0xFFFFFFFFu);
    EXPECT_EQ(colourOf15(0x8000), 0xFF000000u);
    // A 5-bit channel is shifted left by 3, so 1 becomes 8 and 31 becomes 248 (0xF8); the top bit
    // of a 15-bit pixel is ignored.
    EXPECT_EQ(colourOf15(1 << 10), 0xFF080000u) << "5-bit 1 becomes 8";
    EXPECT_EQ(colourOf16(0xFFFF), 0xFFF8F8F8u);
    EXPECT_EQ(colourOf16(0x0020), 0xFF000000u) << "the low green bit is ignored";
}

TEST(Colour, RowsFollowTheOrientation) {
    // 153600 bytes is 240×320 pixels at two bytes each.
    std::vector<std::uint8_t> image(153600, 0);
    // Pixel 240 is the first of the second row upright, but still in the top row on its side.
    image[2 * 240] = 0xFF;
    image[2 * 240 + 1] = 0xFF;
    const Picture upright = renderColour(image.data(), ScreenKind::ColourUpright16, false);
    const Picture side = renderColour(image.data(), ScreenKind::ColourSide16, false);
    EXPECT_EQ(upright.width, 244);
    // 240 + 4 and 320 + 4: the pixel area inside the frame.
    EXPECT_EQ(upright.height, 324);
    EXPECT_EQ(upright.at(2, 3), 0xFFF8F8F8u);
    EXPECT_EQ(side.width, 324);
    // On its side a row is 320 pixels long, so pixel 240 is column 240 of row 0, which is drawn at
    // (242, 2).
    EXPECT_EQ(side.at(2 + 240, 2), 0xFFF8F8F8u);
}

TEST(Frame, BlueOutsideWhiteInside) {
    std::vector<std::uint8_t> raw(1024, 0);
    const Picture p = renderMonochrome(FillLCDMatrix(raw.data()), false, 0, 0xFFFFFF);
    // The frame is one blue pixel outside one white pixel, and both are doubled when the picture
    // is.
    EXPECT_EQ(p.at(0, 0), kBlue);
    EXPECT_EQ(p.at(1, 1), kWhite);
    EXPECT_EQ(p.at(131, 67), kBlue);
    EXPECT_EQ(p.at(130, 30), kWhite);
    const Picture d = renderMonochrome(FillLCDMatrix(raw.data()), true, 0, 0xFFFFFF);
    EXPECT_EQ(d.at(1, 1), kBlue);
    EXPECT_EQ(d.at(3, 3), kWhite);
    EXPECT_EQ(d.at(263, 135), kBlue);
    EXPECT_EQ(d.at(260, 40), kWhite);
}

} // namespace
} // namespace vardo
