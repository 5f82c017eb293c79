/*
 * Turns a screen image read from the instrument into a Picture with a blue and white frame, at
 * single or double size. screenKind picks the decoding from the image length and protocol variant.
 * A monochrome image is unpacked by FillLCDMatrix and drawn by renderMonochrome in two colours
 * given as Windows colour values. A colour image is drawn by renderColour from two-byte dots. Both
 * renderers draw the frame first and then fill every dot inside it.
 */
#include "screen/ScreenImage.h"

namespace vardo {

namespace {
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// A colour image's length: 240 x 320 dots of two bytes, the area renderColour fills inside its
// frame.
constexpr std::size_t kScreenBytes = 153600;

std::uint32_t argb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Dot (x, y) of a single-size picture, drawn as one dot or as a 2 x 2 block.
void plot(Picture& p, int x, int y, std::uint32_t c, int zoom) {
    // At zoom 2, dot (3, 5) fills (6..7, 10..11).
    for (int dy = 0; dy < zoom; ++dy)
        for (int dx = 0; dx < zoom; ++dx)
            p.set(zoom * x + dx, zoom * y + dy, c);
}
} // namespace

ScreenKind screenKind(std::uint32_t imageLength, int variant) {
    if (imageLength == 0) return ScreenKind::None;
    // Any nonzero length other than 153600 counts as monochrome; variants other than 0 and 1 are
    // drawn on their side.
    if (imageLength != kScreenBytes) return ScreenKind::Monochrome;
    if (variant == 0) return ScreenKind::ColourUpright15;
    return variant == 1 ? ScreenKind::ColourUpright16 : ScreenKind::ColourSide16;
}

DotMatrix FillLCDMatrix(const std::uint8_t* raw) {
    DotMatrix m{};
    for (int i = 0; i < 1024; ++i)
        for (int k = 0; k < 8; ++k)
            m[(i % 128) * 64 + 8 * (i / 128) + k] = (raw[i] >> k) & 1;
    return m;
}

std::uint32_t colourOf15(std::uint16_t v) {
    // 31 becomes 255 and 16 becomes 131, as the division truncates.
    auto scale = [](std::uint32_t c) { return c * 255 / 31; };
    return argb(scale((v >> 10) & 31), scale((v >> 5) & 31), scale(v & 31));
}

std::uint32_t colourOf16(std::uint16_t v) {
    // Full intensity gives 248, not 255.
    return argb(((v >> 11) & 31) * 8, ((v >> 6) & 31) * 8, (v & 31) * 8);
}

std::uint32_t fromColorRef(std::uint32_t c) {
    return argb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void DrawBorderZoom1(Picture& p, int w, int h) {
    for (int x = 1; x <= w - 2; ++x) {
        p.set(x, 0, kBlue);
        p.set(x, 1, kWhite);
        p.set(x, h - 1, kBlue);
        p.set(x, h - 2, kWhite);
    }
    // The loops stop one dot short of each end, so the outer ring's corners are set here.
    p.set(0, 0, kBlue);
    p.set(w - 1, 0, kBlue);
    p.set(0, h - 1, kBlue);
    p.set(w - 1, h - 1, kBlue);
    for (int y = 1; y <= h - 2; ++y) {
        p.set(0, y, kBlue);
        p.set(1, y, kWhite);
        p.set(w - 1, y, kBlue);
        p.set(w - 2, y, kWhite);
    }
}

void DrawBorderZoom2(Picture& p, int w, int h) {
    const int W = 2 * w, H = 2 * h;
    for (int x = 2; x <= W - 3; ++x) {
        for (int y : {0, 1, H - 1, H - 2})
            p.set(x, y, kBlue);
        for (int y : {2, 3, H - 3, H - 4})
            p.set(x, y, kWhite);
    }
    for (int cx : {0, W - 2})
        for (int cy : {0, H - 2})
            for (int d = 0; d < 4; ++d)
                p.set(cx + d % 2, cy + d / 2, kBlue);
    for (int y = 2; y <= H - 3; ++y) {
        for (int x : {0, 1, W - 1, W - 2})
            p.set(x, y, kBlue);
        for (int x : {2, 3, W - 3, W - 4})
            p.set(x, y, kWhite);
    }
}

Picture renderMonochrome(const DotMatrix& dots, bool doubleSize, std::uint32_t inkColorRef,
                         std::uint32_t backgroundColorRef) {
    const int zoom = doubleSize ? 2 : 1;
    // Two frame dots on each side of the 128 x 64 matrix give 132 x 68.
    Picture p(132 * zoom, 68 * zoom);
    if (doubleSize)
        DrawBorderZoom2(p, 132, 68);
    else
        DrawBorderZoom1(p, 132, 68);
    const std::uint32_t ink = fromColorRef(inkColorRef);
    const std::uint32_t background = fromColorRef(backgroundColorRef);
    for (int x = 2; x <= 129; ++x)
        for (int y = 2; y <= 65; ++y)
            plot(p, x, y, dots[(x - 2) * 64 + (y - 2)] ? ink : background, zoom);
    return p;
}

Picture renderColour(const std::uint8_t* image, ScreenKind kind, bool doubleSize) {
    const bool side = kind == ScreenKind::ColourSide16;
    const bool bits16 = kind != ScreenKind::ColourUpright15;
    const int w = side ? 324 : 244;
    const int h = side ? 244 : 324;
    const int zoom = doubleSize ? 2 : 1;
    Picture p(w * zoom, h * zoom);
    if (doubleSize)
        DrawBorderZoom2(p, w, h);
    else
        DrawBorderZoom1(p, w, h);
    std::size_t pos = 0;
    for (int y = 2; y <= h - 3; ++y) {
        for (int x = 2; x <= w - 3; ++x, pos += 2) {
            // Low byte first; pos advances two bytes a dot, row by row, over (w - 4) x (h - 4)
            // dots, 153600 bytes in either orientation.
            const auto v = static_cast<std::uint16_t>(image[pos] | (image[pos + 1] << 8));
            plot(p, x, y, bits16 ? colourOf16(v) : colourOf15(v), zoom);
        }
    }
    return p;
}

} // namespace vardo
