/*
 * Draws two charts of cover thickness. The first is a histogram of counts per bin with vertical
 * marks for cmin, c5 and c10. The second is a profile of H over point numbers with a horizontal
 * cmin line. Each setData stores its inputs and calls update, so paintEvent always draws from the
 * stored values. Both charts map values linearly into plotArea. The histogram also maps the
 * pointer back to a bin for its tooltips.
 */
#include "CoverCharts.h"

#include "ResultTableModel.h"

#include "workspace/CellTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace vardo::gui {

namespace {

QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
// One decimal place, with the locale's decimal separator.
QString number(double v) {
    return QString::fromStdString(oneDecimal(v, decimalSeparator()));
}

// The axes, their units and the frame, in the appearance's text colour on its base colour.
void drawFrame(QPainter& p, const QWidget& w, const QRect& area, const QString& xUnit, const QString& yUnit) {
    p.fillRect(w.rect(), w.palette().color(QPalette::Base));
    p.setPen(w.palette().color(QPalette::Text));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    const QFontMetrics fm(w.font());
    // The x unit goes on the widget's bottom line, centred under the plot.
    p.drawText(QRect(area.left(), w.height() - fm.height() - 2, area.width(), fm.height()), Qt::AlignCenter,
               xUnit);
    // The value axis' title above its top, clear of the top scale label.
    p.drawText(QRect(2, 2, w.width() - 4, fm.height()), Qt::AlignLeft, yUnit);
}

// A vertical mark; its label on its own line (row), so close marks do not write over each other.
void drawLevel(QPainter& p, const QRect& area, double x, const QColor& colour, Qt::PenStyle style,
               const QString& label, int row) {
    // A mark that is not finite or falls outside the plot is skipped. Its label goes right of the
    // line, or left when it would cross the right edge; row shifts it down one text line per step.
    if (!std::isfinite(x) || x < area.left() || x > area.right()) return;
    p.setPen(QPen(colour, 2, style));
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    const QFontMetrics fm = p.fontMetrics();
    const double width = fm.horizontalAdvance(label);
    const double left = x + 3 + width > area.right() ? x - 3 - width : x + 3;
    p.drawText(QPointF(left, area.top() + fm.ascent() + row * fm.height()), label);
}

} // namespace

HistogramChart::HistogramChart(QWidget* parent, Prompt& prompt) : ChartWidget(parent, prompt) {
    setObjectName("Histogram");
}

void HistogramChart::setData(Histogram histogram, double minCover, std::optional<double> c5,
                             std::optional<double> c10) {
    histogram_ = std::move(histogram);
    minCover_ = minCover;
    c5_ = c5;
    c10_ = c10;
    update();
}

double HistogramChart::upperEnd() const {
    // The right edge of the last bin; with no bins one bin width is used so the span is not zero.
    // For example, start 10, width 2 and 5 bins give 20.
    return histogram_.start +
           histogram_.binWidth * static_cast<double>(std::max<std::size_t>(1, histogram_.counts.size()));
}

double HistogramChart::xOf(double value, const QRect& area) const {
    const double span = upperEnd() - histogram_.start;
    // A zero or negative span is replaced by 1 so the mapping never divides by zero.
    return area.left() + (value - histogram_.start) / (span > 0 ? span : 1) * area.width();
}

int HistogramChart::binAt(QPoint point) const {
    const QRect area = plotArea();
    if (histogram_.counts.empty() || !area.contains(point)) return -1;
    // The pixel offset is scaled to bins: an area 200 wide with 10 bins and the pointer 45 pixels
    // in gives 2.25, so bin 2. The clamp keeps edge pixels inside the last bin.
    const int bin = static_cast<int>((point.x() - area.left()) *
                                     static_cast<double>(histogram_.counts.size()) / area.width());
    return std::clamp(bin, 0, static_cast<int>(histogram_.counts.size()) - 1);
}

QString HistogramChart::binText(int bin) const {
    if (bin < 0 || bin >= static_cast<int>(histogram_.counts.size())) return {};
    // For example, start 10 and width 2 make bin 3 cover 16 to 18.
    const double from = histogram_.start + histogram_.binWidth * bin;
    return number(from) + " – " + number(from + histogram_.binWidth) + pick(" мм: ", " mm: ") +
           QString::number(histogram_.counts[static_cast<std::size_t>(bin)]);
}

void HistogramChart::mouseMoveEvent(QMouseEvent* event) {
    const int bin = binAt(event->position().toPoint());
    // With no data, or the pointer outside the plot, the tooltip is hidden.
    if (bin >= 0)
        QToolTip::showText(event->globalPosition().toPoint(), binText(bin), this);
    else
        QToolTip::hideText();
}

void HistogramChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect area = plotArea();
    drawFrame(p, *this, area, pick("H, мм", "H, mm"), "n");
    if (histogram_.counts.empty()) return;
    // The tallest bar sets the scale, at least 1 so all-zero counts do not divide by zero; bars
    // leave 4 pixels free at the top.
    const std::size_t top =
        std::max<std::size_t>(1, *std::max_element(histogram_.counts.begin(), histogram_.counts.end()));
    const double barWidth = static_cast<double>(area.width()) / static_cast<double>(histogram_.counts.size());
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(170);
    p.setPen(palette().color(QPalette::Highlight).darker(130));
    p.setBrush(fill);
    for (std::size_t i = 0; i < histogram_.counts.size(); ++i) {
        const double h =
            static_cast<double>(histogram_.counts[i]) / static_cast<double>(top) * (area.height() - 4);
        p.drawRect(QRectF(area.left() + barWidth * static_cast<double>(i), area.bottom() - h, barWidth, h));
    }
    p.setPen(palette().color(QPalette::Text));
    // Only the top count is labelled on the value axis.
    p.drawText(QRect(0, area.top(), area.left() - 4, fontMetrics().height()), Qt::AlignRight,
               QString::number(top));
    // Scale marks: a few bin edges, never crowding each other.
    const int labelWidth = fontMetrics().horizontalAdvance(number(upperEnd())) + 8;
    // Labels go on every n-th bin edge, where n is the label width over the bar width plus 1. Bars
    // 12 wide with labels 50 wide give n = 5, so labels sit 60 pixels apart.
    const std::size_t every =
        std::max<std::size_t>(1, static_cast<std::size_t>(labelWidth / std::max(1.0, barWidth)) + 1);
    for (std::size_t i = 0; i <= histogram_.counts.size(); i += every) {
        const double x = area.left() + barWidth * static_cast<double>(i);
        p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
        p.drawText(QRectF(x - labelWidth / 2.0, area.bottom() + 3, labelWidth, fontMetrics().height()),
                   Qt::AlignHCenter, number(histogram_.start + histogram_.binWidth * static_cast<double>(i)));
    }
    // cmin is drawn only when positive; each mark has its own label row, 0, 1 or 2.
    if (minCover_ > 0)
        drawLevel(p, area, xOf(minCover_, area), QColor(0xD0, 0x30, 0x30), Qt::SolidLine, "cmin", 0);
    if (c5_) drawLevel(p, area, xOf(*c5_, area), QColor(0xE0, 0x80, 0x10), Qt::DashLine, "c5", 1);
    if (c10_) drawLevel(p, area, xOf(*c10_, area), QColor(0x20, 0x90, 0x40), Qt::DashLine, "c10", 2);
}

ProfileChart::ProfileChart(QWidget* parent, Prompt& prompt) : ChartWidget(parent, prompt) {
    setObjectName("Profile");
}

void ProfileChart::setData(std::vector<ProfilePoint> points, double minCover) {
    points_ = std::move(points);
    minCover_ = minCover;
    update();
}

void ProfileChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect area = plotArea();
    drawFrame(p, *this, area, pick("Точка", "Point"), pick("H, мм", "H, mm"));
    std::vector<const ProfilePoint*> shown;
    // Only counted points with a finite H are drawn; with none, just the frame shows.
    for (const auto& pt : points_)
        if (pt.counted && std::isfinite(pt.h)) shown.push_back(&pt);
    if (shown.empty()) return;
    double top = minCover_;
    for (const auto* pt : shown)
        top = std::max(top, pt->h);
    // The top of the scale is 10% above the larger of the highest H and the minimum cover, so the
    // cmin line fits; e.g. a highest H of 40 gives 44. It is 1 when both are zero or less.
    top = top > 0 ? top * 1.1 : 1;
    // first and last are the point numbers of the first and last shown points. last is at least
    // first + 1, so a single point does not divide by zero and sits at the left edge.
    const double first = shown.front()->point, last = std::max<double>(first + 1, shown.back()->point);
    const auto at = [&](const ProfilePoint& pt) {
        return QPointF(area.left() + (pt.point - first) / (last - first) * area.width(),
                       area.bottom() - std::max(0.0, pt.h) / top * area.height());
    };
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(0, area.top(), area.left() - 4, fontMetrics().height()), Qt::AlignRight, number(top));
    p.drawText(QRect(area.left() - 20, area.bottom() + 3, 40, fontMetrics().height()), Qt::AlignHCenter,
               QString::number(first));
    p.drawText(QRect(area.right() - 40, area.bottom() + 3, 44, fontMetrics().height()), Qt::AlignRight,
               QString::number(static_cast<long>(last)));
    if (minCover_ > 0) {
        const double y = area.bottom() - minCover_ / top * area.height();
        p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 2));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.drawText(QPointF(area.right() - p.fontMetrics().horizontalAdvance("cmin") - 2, y - 3), "cmin");
    }
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    for (std::size_t i = 1; i < shown.size(); ++i)
        p.drawLine(at(*shown[i - 1]), at(*shown[i]));
    for (const auto* pt : shown) {
        // Points under a positive minimum cover are drawn larger and in red; with no minimum cover
        // every point looks the same.
        const bool below = minCover_ > 0 && pt->h < minCover_;
        p.setPen(Qt::NoPen);
        p.setBrush(below ? QColor(0xD0, 0x30, 0x30) : palette().color(QPalette::Highlight));
        p.drawEllipse(at(*pt), below ? 4.5 : 3.0, below ? 4.5 : 3.0);
    }
}

} // namespace vardo::gui
