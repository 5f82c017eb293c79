// Any bytes as a screen image from the instrument: byte 0 the protocol variant, bytes 1-4 the announced
// length, the rest the image (the buffer is always whole). Every kind it maps to draws, at both sizes,
// into a picture as large as it says.
#include "screen/ScreenImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vardo;
    if (size < 5) return 0;
    const int variant = data[0] % 3;
    std::uint32_t length = 0;
    std::memcpy(&length, data + 1, 4);
    static std::vector<std::uint8_t> image(153600);
    std::fill(image.begin(), image.end(), 0);
    std::memcpy(image.data(), data + 5, std::min(size - 5, image.size()));
    const ScreenKind kind = screenKind(length, variant);
    for (const bool doubleSize : {false, true}) {
        Picture p;
        if (kind == ScreenKind::Monochrome)
            p = renderMonochrome(FillLCDMatrix(image.data()), doubleSize, kDefaultInkColorRef,
                                 kDefaultBackgroundColorRef);
        else if (kind != ScreenKind::None)
            p = renderColour(image.data(), kind, doubleSize);
        else
            return 0;
        if (p.width <= 0 || p.height <= 0 || p.pixels.size() != static_cast<std::size_t>(p.width) * p.height)
            std::abort();
    }
    return 0;
}
