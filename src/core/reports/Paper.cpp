/*
 * Picks the report paper from the locale or from a name, and converts its width into 1/96-inch
 * units for the column layout.
 */
#include "reports/Paper.h"

#include "app/IniDocument.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <langinfo.h>

namespace vardo {

PaperSize localePaper() {
#ifdef _NL_PAPER_WIDTH
    // The process locale may still be "C"; ask the environment's paper without changing it.
    locale_t loc = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (loc) {
        // glibc returns the paper size in millimetres as an integer packed into the pointer value,
        // not as a string.
        const auto width =
            static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
        const auto height =
            static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
        ::freelocale(loc);
        // Letter comes out as 216 × 279 in whole millimetres. Any other size, or a locale that
        // cannot be made, falls back to A4.
        if (width == 216 && height == 279) return kLetter;
    }
#endif
    return kA4;
}

bool paperNamed(std::string_view name, PaperSize& out) {
    if (equalsIgnoreCase(name, "a4")) {
        out = kA4;
        return true;
    }
    if (equalsIgnoreCase(name, "letter")) {
        out = kLetter;
        return true;
    }
    return false;
}

int pageWidthUnits(const PaperSize& paper) {
    // A4: 210 × 96 / 25.4 = 793.7, rounded to 794; Letter gives 816.
    return static_cast<int>(std::lround(paper.widthMm * kUnitsPerMm));
}

int availableColumnWidth(const PaperSize& paper) {
    return pageWidthUnits(paper) - 100;
}

} // namespace vardo
