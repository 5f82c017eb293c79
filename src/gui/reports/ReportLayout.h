#pragma once

#include "ReportFonts.h"
#include "TextMeasure.h"

#include "reports/ReportContent.h"

#include <QRectF>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vardo::gui {

// Where the report's bands lie, in units of 1/96 inch.
struct ReportGeometry {
    QSizeF page;    // the paper, portrait
    QRectF content; // inside the margins
    static ReportGeometry of(const PaperSize& paper);
};

// The band layout of a report: the title band on the first page, the headings on every page, one framed
// row per record whose cells all grow to the tallest wrapped text, and the page number band at the foot.
// A row that does not fit the rest of a page starts the next one; a row taller than a whole page is split
// between lines and continues on the pages after, so nothing is lost. With statistics, the rows are
// followed by a heading (kept with the first line under it), a framed two-column table of the lines and
// the histogram; pages that hold nothing but these go without the column headings.
//
// Pages are found lazily: pagination runs in steps (paginate), and a page can be drawn as soon as it is
// known. Only the start of each page is kept, so a million rows need a few hundred kilobytes.
class ReportLayout {
public:
    // A piece of the flow on a page: the title band (item -1), a report row (item >= 0) or an element of
    // the statistics block (items from rowCount() on, see elementOf), showing the item's lines
    // [firstLine, firstLine + lineCount).
    struct Piece {
        long long item = 0;
        int firstLine = 0;
        int lineCount = 0;
        double top = 0; // page units
        double height = 0;
    };
    struct Position {
        long long item = -1;
        int line = 0;
        bool operator==(const Position&) const = default;
    };

    explicit ReportLayout(const ReportContent& content);
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    const ReportContent& content() const { return content_; }
    const ReportGeometry& geometry() const { return geometry_; }
    // False when the paper cannot hold the bands of a page with one line of a row.
    bool fits() const { return fits_; }

    // Paginates for about budget; true once every page is known.
    bool paginate(std::chrono::milliseconds budget);
    void paginateAll(const std::function<bool(std::size_t done, std::size_t total)>& progress = {});
    bool done() const { return done_; }
    // Pages known so far; the final count once done().
    int pageCount() const { return static_cast<int>(starts_.size()); }
    // The page a row's first line is on, paginating as far as needed; -1 outside the report.
    int pageOfRow(std::size_t row);
    // For each page (all are paginated first), the first row that starts on it.
    std::vector<std::size_t> pageFirstRows();

    // The pieces of a known page, top to bottom below the title band and headings where they are.
    std::vector<Piece> pieces(int page) const;
    // Whether a known page carries the column headings: every page with the title or a row does.
    bool hasHeadings(int page) const;

    // What an item is, and for a statistics line its index in the content's lines.
    enum class Element { Title, Row, StatisticsHeading, StatisticsLine, Histogram };
    Element elementOf(long long item) const;
    std::size_t statisticsLine(long long item) const;

    // The statistics table: the label column's left edge and width, then the value column's.
    double statisticsLeft(int column) const;
    double statisticsWidth(int column) const;
    double histogramHeight() const { return histogramHeight_; }
    static constexpr double kStatisticsHeadingHeight = 40; // a gap above the heading's line
    static constexpr double kHistogramHeight = 300;

    // Band geometry.
    double headingHeight() const { return headingHeight_; }
    double columnLeft(int column) const;
    double columnWidth(int column) const;
    static constexpr double kTitleTextHeight = 25;
    static constexpr double kMinBandHeight = 20; // creation line, headings, rows, page numbers
    static constexpr double kGapX = 2;           // between a frame and its text
    static constexpr double kGapY = 1;

    // The measure of the creation line, the headings or the cells, and the width their texts wrap in
    // (column -1: the creation line).
    const TextMeasure& measure(ReportFont font) const;
    double textWidth(int column) const;
    double statisticsTextWidth(int column) const;
    double pieceHeight(long long item, int lines, bool first) const;

private:
    int itemLines(long long item) const;
    double lineHeightOf(long long item) const;
    void measureStatistics();
    // Below the title band or the headings on a page that starts at start.
    double bodyHeight(Position start) const;
    // Lays out one page from start: calls visit for each piece and returns where the next page starts.
    Position layPage(Position start, const std::function<void(const Piece&)>& visit, bool* stuck) const;
    bool atEnd(Position p) const { return p.item >= endItem_; }
    bool isRow(long long item) const {
        return item >= 0 && item < static_cast<long long>(content_.rowCount());
    }

    const ReportContent& content_;
    ReportGeometry geometry_;
    std::unique_ptr<TextMeasure> creation_, heading_, cell_;
    double headingHeight_ = kMinBandHeight;
    double bodyHeight_ = 0; // below the headings and above the page numbers
    long long endItem_ = 0; // past the last row, or past the statistics when they are printed
    double statisticsWidths_[2] = {0, 0};
    double histogramHeight_ = 0;
    std::vector<double> lefts_;
    std::vector<Position> starts_; // where each known page starts
    std::size_t laid_ = 0;         // pages whose end is known
    bool done_ = false;
    bool fits_ = true;
    mutable std::vector<std::string> cells_;
};

} // namespace vardo::gui
