/*
 * Builds the report's fonts for measuring in 1/96-inch units and adapts them to painters whose
 * coordinates have already been scaled to those units.
 */
#include "ReportFonts.h"

#include <QPaintDevice>

namespace vardo::gui {

QFont reportFont(ReportFont which) {
    // The style hint lets a missing Liberation Sans fall back to another sans-serif font. Hinting
    // is off so that glyph widths do not change with device resolution.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    switch (which) {
    case ReportFont::Title:
        font.setPointSizeF(14);
        font.setBold(true);
        break;
    case ReportFont::Creation:
        font.setPointSizeF(9);
        break;
    case ReportFont::Heading:
        font.setPointSizeF(9);
        font.setBold(true);
        break;
    case ReportFont::Cell:
        font.setPointSizeF(10);
        break;
    case ReportFont::PageNumber:
        font.setPointSizeF(10);
        font.setBold(true);
        break;
    case ReportFont::Section:
        font.setPointSizeF(12);
        font.setBold(true);
        break;
    }
    return font;
}

QFont fontForDevice(const QFont& font, const QPaintDevice& device) {
    QFont f(font);
    const int dpi = device.logicalDpiY();
    // On a 600 dpi device scaled by 6.25, a 10 pt font becomes 10 × 96 / 600 = 1.6 pt, and the
    // scaling brings it back to 10 pt. A device reporting 0 dpi keeps the size unchanged.
    if (dpi > 0) f.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    return f;
}

} // namespace vardo::gui
