/*
 * Draws the report's cover histogram with a QPainter, black on white, inside a given rectangle.
 * paintHistogram returns at once for a histogram with no bins; otherwise it builds a
 * HistogramPainter for a single call of paint. paint works out the plot area from the text
 * measurements and stops after the caption if that area is too small. It then draws the bars, the
 * axes and the marks, in that order: bars sets barTop_, which axes uses for the top of the count
 * scale, and the marks come last so their white label backgrounds cover the bar frames beneath
 * them. The painter's state is saved and restored around all of it.
 */
#include "HistogramPainter.h"

#include "ReportFonts.h"
#include "TextMeasure.h"

#include "reports/HistogramBins.h"
#include "reports/ReportTexts.h"
#include "workspace/CellTexts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vardo::gui {

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QColor kBar(0xD8, 0xD8, 0xD8);
constexpr double kTick = 3;
// The top three line heights of the plot area are kept free of bars, so the marks' labels have
// rows to sit on.
constexpr int kMarkRows = 3; // c_min, c5 and c10 each label on a line of its own

class HistogramPainter {
public:
    HistogramPainter(QPainter& p, const ReportStatistics& s, const TextMeasure& m, Language lang, char sep)
        : p_(p), s_(s), h_(s.histogram), m_(m), lang_(lang), sep_(sep) {}

    void paint(const QRectF& rect) {
        p_.save();
        // The labels' font is adapted to the painter's device before any text is measured against
        // it.
        p_.setFont(fontForDevice(m_.font(), *p_.device()));
        p_.setPen(pen(1.0));
        const double line = m_.lineHeight();
        // Half a line clear of the table above.
        text(QPointF(rect.left(), rect.top() + line / 2), reportText(rtext::Histogram, lang_), Qt::AlignLeft);
        // The tallest count, at least 1 so that an all-zero histogram gives no division by zero in
        // bars. counts is never empty here, because paintHistogram returns before constructing the
        // painter.
        const std::size_t top =
            std::max<std::size_t>(1, *std::max_element(h_.counts.begin(), h_.counts.end()));
        // The left margin holds the widest count label, the tallest count's, plus two tick
        // lengths.
        const double scaleWidth = m_.width(std::to_string(top)) + 2 * kTick;
        const std::string lastEdge = oneDecimal(binEdge(h_, h_.counts.size()), sep_);
        // Room above for the caption and the count axis' name, below for the edges and the unit.
        area_ = QRectF(QPointF(rect.left() + scaleWidth, rect.top() + 2.5 * line),
                       QPointF(rect.right() - m_.width(lastEdge) / 2, rect.bottom() - 2 * line - kTick));
        // Bars need a height greater than the mark rows; without that, or without any width, only
        // the caption is drawn.
        if (area_.width() <= 0 || area_.height() <= kMarkRows * line) {
            p_.restore();
            return;
        }
        bars(top, kMarkRows * line);
        axes(top, scaleWidth);
        marks();
        p_.restore();
    }

private:
    QPen pen(double width, Qt::PenStyle style = Qt::SolidLine) const {
        QPen pen(Qt::black, width, style);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    // A one-line text whose top is at.y, placed left of, centred on or right of at.x.
    void text(QPointF at, std::string_view utf8, Qt::Alignment align) {
        const double w = m_.width(utf8);
        const double x = align & Qt::AlignRight     ? at.x() - w
                         : align & Qt::AlignHCenter ? at.x() - w / 2
                                                    : at.x();
        p_.drawText(QPointF(x, at.y() + m_.ascent()), qs(utf8));
    }

    double xOf(double value) const {
        // Values map linearly from start at the left edge to start + binWidth × bins at the right
        // edge. With start 10, binWidth 2 and 5 bins, the span is 10, so 15 lies at the middle.
        const double span = h_.binWidth * static_cast<double>(h_.counts.size());
        return area_.left() + (value - h_.start) / span * area_.width();
    }

    // Bars below the marks' labels, so no label is written over a bar.
    void bars(std::size_t top, double headroom) {
        // A bar of count top reaches height, which is the area's height less the mark rows; that
        // height is where barTop_ ends up.
        const double height = area_.height() - headroom;
        p_.setBrush(kBar);
        p_.setPen(pen(0.75));
        for (std::size_t bin = 0; bin < h_.counts.size(); ++bin) {
            // Empty bins draw nothing, not even a frame.
            if (h_.counts[bin] == 0) continue;
            const double hBar = height * static_cast<double>(h_.counts[bin]) / static_cast<double>(top);
            const double left = xOf(binEdge(h_, bin)), right = xOf(binEdge(h_, bin + 1));
            p_.drawRect(QRectF(left, area_.bottom() - hBar, right - left, hBar));
        }
        p_.setBrush(Qt::NoBrush);
        barTop_ = area_.bottom() - height;
    }

    void axes(std::size_t top, double scaleWidth) {
        p_.setPen(pen(1.0));
        p_.drawLine(area_.bottomLeft(), area_.bottomRight());
        p_.drawLine(area_.bottomLeft(), QPointF(area_.left(), area_.top()));
        const double line = m_.lineHeight();
        // The count scale: 0 and the tallest bar.
        for (const auto& [count, y] : {std::pair{std::size_t{0}, area_.bottom()}, std::pair{top, barTop_}}) {
            p_.drawLine(QPointF(area_.left() - kTick, y), QPointF(area_.left(), y));
            text(QPointF(area_.left() - kTick - 1, y - line / 2), std::to_string(count), Qt::AlignRight);
        }
        text(QPointF(area_.left() - scaleWidth, area_.top() - line), "n", Qt::AlignLeft);
        // Bin edges, as many as have room for their numbers.
        const std::size_t bins = h_.counts.size();
        // The last edge's label, plus 6, is taken as the width of every label. every is how many
        // bins one label needs: labels 30 wide over bins 12 wide give ceil(2.5) = 3, so every
        // third edge is labelled.
        const double labelWidth = m_.width(oneDecimal(binEdge(h_, bins), sep_)) + 6;
        const double binWidth = area_.width() / static_cast<double>(bins);
        const auto every = static_cast<std::size_t>(std::ceil(labelWidth / binWidth));
        for (std::size_t edge = 0; edge <= bins; edge += std::max<std::size_t>(1, every)) {
            const double x = xOf(binEdge(h_, edge));
            p_.drawLine(QPointF(x, area_.bottom()), QPointF(x, area_.bottom() + kTick));
            text(QPointF(x, area_.bottom() + kTick), oneDecimal(binEdge(h_, edge), sep_), Qt::AlignHCenter);
        }
        text(QPointF(area_.center().x(), area_.bottom() + kTick + line), reportText(rtext::CoverAxis, lang_),
             Qt::AlignHCenter);
    }

    void mark(double value, Qt::PenStyle style, double width, std::string_view label, int row) {
        const double x = xOf(value);
        // A value more than half a unit outside the axis, or one that is not finite, draws neither
        // a line nor a label.
        if (!std::isfinite(x) || x < area_.left() - 0.5 || x > area_.right() + 0.5) return;
        p_.setPen(pen(width, style));
        p_.drawLine(QPointF(x, area_.top()), QPointF(x, area_.bottom()));
        p_.setPen(pen(1.0));
        const double w = m_.width(label);
        const double y = area_.top() + row * m_.lineHeight();
        // Beside the line, on the side with room for it, on white so another mark's line never crosses it.
        const double left = x + 3 + w > area_.right() ? x - 3 - w : x + 3;
        p_.fillRect(QRectF(left - 1, y, w + 2, m_.lineHeight()), Qt::white);
        text(QPointF(left, y), label, Qt::AlignLeft);
    }

    void marks() {
        const CoverStatistics& n = s_.numbers;
        // c_min is drawn only when positive, c5 and c10 only when present. Each has its own row, 0
        // to 2, so their labels never share a line.
        if (n.minCover > 0) mark(n.minCover, Qt::SolidLine, 2.0, "c_min", 0);
        if (n.c5) mark(*n.c5, Qt::DashLine, 1.25, "c5", 1);
        if (n.c10) mark(*n.c10, Qt::DotLine, 1.25, "c10", 2);
    }

    QPainter& p_;
    const ReportStatistics& s_;
    const Histogram& h_;
    const TextMeasure& m_;
    Language lang_;
    char sep_;
    QRectF area_;
    double barTop_ = 0;
};

} // namespace

void paintHistogram(QPainter& painter, const QRectF& rect, const ReportStatistics& statistics,
                    const TextMeasure& labels, Language lang, char decimalSeparator) {
    // With no bins nothing is drawn, not even the caption; this also keeps max_element in paint
    // off an empty range.
    if (statistics.histogram.counts.empty()) return;
    HistogramPainter(painter, statistics, labels, lang, decimalSeparator).paint(rect);
}

} // namespace vardo::gui
