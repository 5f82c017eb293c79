#pragma once

#include <string_view>

namespace vardo {

// Report lengths are in units of 1/96 inch, the unit the layout rules are written in.
inline constexpr double kUnitsPerMm = 96.0 / 25.4;

// Portrait paper in millimetres.
struct PaperSize {
    double widthMm = 210;
    double heightMm = 297;
    bool operator==(const PaperSize&) const = default;
};

inline constexpr PaperSize kA4{210, 297};
inline constexpr PaperSize kLetter{215.9, 279.4};

struct Margins {
    double left, right, top, bottom; // mm
};
inline constexpr Margins kReportMargins{20, 5, 10, 10};

// The paper the locale prints on (LC_PAPER): Letter where it is letter-sized, A4 otherwise.
PaperSize localePaper();
// "a4" or "letter" (any case); false for anything else.
bool paperNamed(std::string_view name, PaperSize& out);

// Page width in whole units, as the column rule counts it: A4 gives 794.
int pageWidthUnits(const PaperSize& paper);
// What the columns share: the page width less 100 units (A4: 694); 0 or less when the paper is too narrow.
int availableColumnWidth(const PaperSize& paper);

} // namespace vardo
