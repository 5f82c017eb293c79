/*
 * Measures and breaks cell text in a fixed 96-dpi space, so that the layout and the painter agree
 * on every line. The constructor binds the font and its metrics to a 1×1 image at 96 dpi, which
 * makes every width come out in report units whatever the screen is. quickWidth adds up cached
 * per-character advances for single-line UTF-8 made of plain BMP characters, and returns -1 for
 * anything that needs shaping. lineCount, width and lines try it first and fall back to Qt:
 * laidOut handles wrapping, and horizontalAdvance measures each paragraph for width.
 */
#include "TextMeasure.h"

#include <QTextLayout>
#include <QTextOption>

namespace vardo::gui {

namespace {

// A text fits on one line when it is narrower than the column by this much: kerning, which the quick
// width leaves out, never takes more.
constexpr double kSlack = 0.75;

QImage measuringDevice() {
    QImage image(1, 1, QImage::Format_RGB32);
    // 96 dots per inch over 0.0254 metres per inch is about 3779.5 dots per metre, rounded to the
    // nearest whole number.
    const int dotsPerMeter = static_cast<int>(96 / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

// advances_ has one entry for each of the 65536 BMP code points, all -1 until that character is
// first measured.
TextMeasure::TextMeasure(const QFont& font)
    : device_(measuringDevice()), font_(font, &device_), metrics_(font_, &device_),
      lineHeight_(metrics_.lineSpacing()), ascent_(metrics_.ascent()), advances_(0x10000, -1.0f) {}

double TextMeasure::quickWidth(std::string_view s) const {
    double width = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        if (b < 0x80) {
            cp = b;
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // The two-byte form for é, bytes C3 A9, gives (0x03 << 6) | 0x29 = 0xE9.
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < s.size()) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            i += 3;
        } else {
            // A four-byte lead, a stray continuation byte or a sequence cut short at the end of
            // the text all come here.
            return -1; // beyond the BMP, or not UTF-8: left to Qt
        }
        // Line breaks, tabs and other controls, and marks that combine or join, need shaping.
        if (cp < 0x20 || (cp >= 0x0300 && cp < 0x0370) || (cp >= 0x2000 && cp < 0x2070) || cp >= 0xD800)
            return -1;
        float& advance = advances_[cp];
        // Each code point is measured once per instance; advances_ is mutable, so the const
        // methods can fill the cache.
        if (advance < 0) advance = static_cast<float>(metrics_.horizontalAdvance(QChar(cp)));
        width += advance;
    }
    return width;
}

std::vector<TextMeasure::Line> TextMeasure::laidOut(const QString& text, double width) const {
    std::vector<Line> out;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // \r\n is folded first so it becomes one break, not two; a lone \r then counts as a break of
    // its own.
    normal.replace(QChar('\r'), QChar('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : normal.split(QChar('\n'))) {
        if (paragraph.isEmpty()) {
            // An empty paragraph, such as the one between two newlines in a row, still takes one
            // empty line.
            out.push_back({});
            continue;
        }
        QTextLayout layout(paragraph, font_, &device_);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // WrapAtWordBoundaryOrAnywhere breaks inside a word only when that word alone is wider
            // than the column.
            line.setLineWidth(width);
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            // Blanks at the break stay with the line before; they are not drawn.
            QString shown = part;
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            // A trimmed line is measured again, so its width leaves out the dropped blanks; an
            // untrimmed one keeps Qt's natural width.
            out.push_back({shown, shown.size() == part.size() ? line.naturalTextWidth()
                                                              : metrics_.horizontalAdvance(shown)});
        }
        layout.endLayout();
    }
    if (out.empty()) out.push_back({});
    return out;
}

int TextMeasure::lineCount(std::string_view utf8, double width) const {
    const double quick = quickWidth(utf8);
    // For a column of 100 units, a quick width of 99.2 is one line, while 99.3 (above 100 − 0.75)
    // goes to Qt's layout.
    if (quick >= 0 && quick <= width - kSlack) return 1;
    return static_cast<int>(
        laidOut(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), std::max(width, 1.0))
            .size());
}

double TextMeasure::width(std::string_view utf8) const {
    const double quick = quickWidth(utf8);
    if (quick >= 0) return quick;
    double widest = 0;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // \r\n is folded to \n, and the widest paragraph, without wrapping, is the result.
    for (const QString& line :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n'))
        widest = std::max(widest, metrics_.horizontalAdvance(line));
    return widest;
}

std::vector<TextMeasure::Line> TextMeasure::lines(std::string_view utf8, double width) const {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const double quick = quickWidth(utf8);
    // This uses the same test and the same clamped width as lineCount, so lines(...).size() equals
    // lineCount(...) for the same arguments.
    if (quick >= 0 && quick <= width - kSlack) return {{text, quick}};
    return laidOut(text, std::max(width, 1.0));
}

} // namespace vardo::gui
