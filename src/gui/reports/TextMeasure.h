#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <string_view>
#include <vector>

namespace vardo::gui {

// Breaks cell texts into lines for a column width, in report units. The layout counts lines with it and
// the painter draws exactly the lines it gives, so a page never shows a line break the layout did not
// count. Short single-line texts (nearly every cell) are measured from cached character widths without
// shaping; anything else is laid out by Qt with word wrap, a word longer than the column broken anywhere.
class TextMeasure {
public:
    explicit TextMeasure(const QFont& font);
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    const QFont& font() const { return font_; }
    double lineHeight() const { return lineHeight_; }
    double ascent() const { return ascent_; }

    int lineCount(std::string_view utf8, double width) const;
    // The width of the text on one line (its longest line when it has several).
    double width(std::string_view utf8) const;

    struct Line {
        QString text;
        double width = 0;
    };
    std::vector<Line> lines(std::string_view utf8, double width) const;

private:
    // The width of a text that needs no shaping to be measured (one line of ordinary characters), or a
    // negative value.
    double quickWidth(std::string_view utf8) const;
    std::vector<Line> laidOut(const QString& text, double width) const;

    QImage device_; // 96 dpi
    QFont font_;
    QFontMetricsF metrics_;
    double lineHeight_;
    double ascent_;
    mutable std::vector<float> advances_; // by code point in the BMP; negative: not measured yet
};

} // namespace vardo::gui
