/*
 * Draws one page of a laid-out report onto any QPainter, using the report's 1/96-inch units.
 * useReportUnits scales the painter, and paintReportPage then fetches the page's pieces from the
 * layout. It draws the title pieces first to learn where the headings go, then the headings and
 * the rows or statistics pieces below them, and last the page number. PagePainter holds the
 * painter and the layout, and it sets the pen that all frames use.
 */
#include "ReportPainter.h"

#include "HistogramPainter.h"
#include "ReportFonts.h"
#include "ReportLayout.h"

#include <QPaintDevice>
#include <QPainter>

#include "reports/ReportTexts.h"

namespace vardo::gui {

namespace {

// Converts using the string's explicit length, so embedded zero bytes do not end the text early.
QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Fill colour of the cell chosen by a CellMark.
const QColor kMark(0xFF, 0xE0, 0x66);

class PagePainter {
public:
    PagePainter(QPainter& p, const ReportLayout& layout) : p_(p), layout_(layout) {
        QPen pen(Qt::black);
        pen.setWidthF(1.0);
        pen.setJoinStyle(Qt::MiterJoin);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
    }

    // Lines [first, first + count) of a text in rect, centred vertically and, unless left, horizontally.
    void text(const QRectF& rect, ReportFont font, const std::string& utf8, double wrapWidth, int first,
              int count, bool left = false) {
        // The text is wrapped again with the same measure and width that the layout used, so the
        // lines drawn are the ones it counted. A first line and count past the end are clamped.
        const TextMeasure& m = layout_.measure(font);
        const auto lines = m.lines(utf8, wrapWidth);
        const int from = std::min<int>(first, static_cast<int>(lines.size()));
        const int to = std::min<int>(first + count, static_cast<int>(lines.size()));
        if (from >= to) return;
        // The painter is already scaled to report units, so the font is shrunk to make up for the
        // device's dpi.
        p_.setFont(fontForDevice(m.font(), *p_.device()));
        // Lines are centred in the rect: 3 lines of 15 in a 47-unit rect start 1 unit below its
        // top. Each baseline lies one ascent below its line's top.
        double y = rect.top() + (rect.height() - (to - from) * m.lineHeight()) / 2;
        for (int i = from; i < to; ++i, y += m.lineHeight()) {
            const auto& line = lines[static_cast<std::size_t>(i)];
            const double x = left ? rect.left() : rect.left() + (rect.width() - line.width) / 2;
            p_.drawText(QPointF(x, y + m.ascent()), line.text);
        }
    }

    void frame(const QRectF& r, bool marked) {
        // The fill is drawn before the outline so that the fill does not cover the frame.
        if (marked) p_.fillRect(r, kMark);
        p_.drawRect(r);
    }

    void title(const ReportLayout::Piece& piece, double top) {
        const QRectF content = layout_.geometry().content;
        double y = top;
        // Only the first piece of the title band draws the title text; a continuation page draws
        // only creation lines.
        if (piece.firstLine == 0) {
            const QRectF band(content.left(), y, content.width(), ReportLayout::kTitleTextHeight);
            QFont font = fontForDevice(reportFont(ReportFont::Title), *p_.device());
            p_.setFont(font);
            const QString title = qs(layout_.content().title());
            p_.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, title);
            y += ReportLayout::kTitleTextHeight;
        }
        const QRectF line(content.left() + ReportLayout::kGapX, y, content.width() - 2 * ReportLayout::kGapX,
                          top + piece.height - y);
        text(line, ReportFont::Creation, layout_.content().creationText(), layout_.textWidth(-1),
             piece.firstLine, piece.lineCount);
    }

    void headings(double top) {
        const ReportContent& c = layout_.content();
        for (int col = 0; col < c.columnCount(); ++col) {
            const QRectF cell(layout_.columnLeft(col), top, layout_.columnWidth(col),
                              layout_.headingHeight());
            frame(cell, false);
            text(cell.adjusted(ReportLayout::kGapX, ReportLayout::kGapY, -ReportLayout::kGapX,
                               -ReportLayout::kGapY),
                 ReportFont::Heading, c.heading(col), layout_.textWidth(col), 0, 1 << 20);
        }
    }

    void row(const ReportLayout::Piece& piece, double top, std::optional<CellMark> mark) {
        const ReportContent& c = layout_.content();
        c.cells(static_cast<std::size_t>(piece.item), cells_);
        for (int col = 0; col < c.columnCount(); ++col) {
            const QRectF cell(layout_.columnLeft(col), top, layout_.columnWidth(col), piece.height);
            // Only the one cell matching both row and column is filled.
            const bool marked =
                mark && mark->row == static_cast<std::size_t>(piece.item) && mark->column == col;
            frame(cell, marked);
            text(cell.adjusted(ReportLayout::kGapX, ReportLayout::kGapY, -ReportLayout::kGapX,
                               -ReportLayout::kGapY),
                 ReportFont::Cell, cells_[static_cast<std::size_t>(col)], layout_.textWidth(col),
                 piece.firstLine, piece.lineCount);
        }
    }

    void statisticsHeading(double top) {
        const QRectF content = layout_.geometry().content;
        const QRectF band(content.left(), top, content.width(), ReportLayout::kStatisticsHeadingHeight);
        p_.setFont(fontForDevice(reportFont(ReportFont::Section), *p_.device()));
        // The heading sits at the bottom of its 40-unit band, so most of the band's height becomes
        // a gap above it.
        p_.drawText(band.adjusted(0, 0, 0, -ReportLayout::kGapY - 2),
                    Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                    qs(std::string(reportText(rtext::Statistics, layout_.content().lang()))));
    }

    void statisticsLine(const ReportLayout::Piece& piece, double top) {
        const auto& [label, value] =
            layout_.content().statistics()->lines[layout_.statisticsLine(piece.item)];
        for (int col = 0; col < 2; ++col) {
            const QRectF cell(layout_.statisticsLeft(col), top, layout_.statisticsWidth(col), piece.height);
            frame(cell, false);
            text(cell.adjusted(ReportLayout::kGapX, ReportLayout::kGapY, -ReportLayout::kGapX,
                               -ReportLayout::kGapY),
                 ReportFont::Cell, col == 0 ? label : value, layout_.statisticsTextWidth(col),
                 piece.firstLine, piece.lineCount, true);
        }
    }

    void histogram(const ReportLayout::Piece& piece, double top) {
        const ReportContent& c = layout_.content();
        // The histogram spans the columns' total width, not the content width.
        const QRectF rect(layout_.geometry().content.left(), top, c.totalWidth(), piece.height);
        paintHistogram(p_, rect, *c.statistics(), layout_.measure(ReportFont::Creation), c.lang(),
                       c.decimalSeparator());
    }

    void pageNumber(int page) {
        const QRectF content = layout_.geometry().content;
        const QRectF band(content.left(), content.bottom() - ReportLayout::kMinBandHeight, content.width(),
                          ReportLayout::kMinBandHeight);
        QString count = QString::number(layout_.pageCount());
        // While pagination is unfinished, the page count is followed by an ellipsis, as in "3 /
        // 12…".
        if (!layout_.done()) count += QChar(0x2026);
        p_.setFont(fontForDevice(reportFont(ReportFont::PageNumber), *p_.device()));
        p_.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, QString::number(page + 1) + " / " + count);
    }

private:
    QPainter& p_;
    const ReportLayout& layout_;
    std::vector<std::string> cells_;
};

} // namespace

// Scales by dpi / 96, so one report unit is 1/96 inch on any device: 12.5 device units at 1200
// dpi, about 1.56 at 150 dpi.
void useReportUnits(QPainter& painter) {
    const QPaintDevice* d = painter.device();
    painter.resetTransform();
    painter.scale(d->logicalDpiX() / 96.0, d->logicalDpiY() / 96.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void paintReportPage(QPainter& painter, const ReportLayout& layout, int page, std::optional<CellMark> mark) {
    // A page that is not yet known draws nothing.
    if (page < 0 || page >= layout.pageCount()) return;
    PagePainter p(painter, layout);
    const auto pieces = layout.pieces(page);
    const double top = layout.geometry().content.top();
    double headingTop = top;
    // Title pieces come first because the first page starts at item -1; the loop stops at the
    // first other piece.
    for (const auto& piece : pieces) {
        if (piece.item >= 0) break;
        p.title(piece, top + piece.top);
        headingTop = top + piece.top + piece.height;
    }
    // Row pieces are placed below the title piece; the headings sit between them. A page of statistics
    // alone has none.
    const bool headings = layout.hasHeadings(page);
    if (headings) p.headings(headingTop);
    // Piece tops count from the start of the body and already include any title band. Adding the
    // heading height moves the rows below the headings, which sit between the title and the rows.
    const double rowsTop = top + (headings ? layout.headingHeight() : 0);
    for (const auto& piece : pieces) {
        const double y = rowsTop + piece.top;
        switch (layout.elementOf(piece.item)) {
        case ReportLayout::Element::Title:
            // Title pieces were drawn by the loop above.
            break;
        case ReportLayout::Element::Row:
            p.row(piece, y, mark);
            break;
        case ReportLayout::Element::StatisticsHeading:
            p.statisticsHeading(y);
            break;
        case ReportLayout::Element::StatisticsLine:
            p.statisticsLine(piece, y);
            break;
        case ReportLayout::Element::Histogram:
            p.histogram(piece, y);
            break;
        }
    }
    // Every drawn page gets its page number band.
    p.pageNumber(page);
}

} // namespace vardo::gui
