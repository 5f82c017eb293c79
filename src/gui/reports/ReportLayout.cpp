/*
 * Splits report content into pages of bands. Items form one numbered flow: -1 is the title band, 0
 * to rowCount()-1 are the rows, rowCount() is the statistics heading, and after it come the
 * statistics lines and then the histogram. A Position is an item together with a line inside it.
 * layPage walks from a page's start position, placing whole items or a split part of one until the
 * body height runs out. paginate calls layPage step by step and keeps only each page's start in
 * starts_, while pieces re-runs layPage with a collecting visitor for drawing. The constructor
 * fixes all heights; if a page cannot hold its bands, the layout has no pages and is marked done.
 */
#include "ReportLayout.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace vardo::gui {

namespace {
// Tolerance for comparing sums of doubles, so a band that fits exactly is not pushed onto the next
// page.
constexpr double kEpsilon = 1e-6;
constexpr double kPageNumberHeight = ReportLayout::kMinBandHeight;
// Texts beyond these are not measured for the statistics table's widths: a scan table of many runs
// repeats the same few widths, and a longer text wraps all the same.
constexpr std::size_t kMeasuredStatisticsLines = 2000;
constexpr double kStatisticsPadding = 16;

// Orders positions by item, then by line; upper_bound in pageOfRow relies on this order.
bool before(const ReportLayout::Position& a, const ReportLayout::Position& b) {
    return a.item < b.item || (a.item == b.item && a.line < b.line);
}
} // namespace

ReportGeometry ReportGeometry::of(const PaperSize& paper) {
    ReportGeometry g;
    g.page = QSizeF(paper.widthMm * kUnitsPerMm, paper.heightMm * kUnitsPerMm);
    g.content = QRectF(QPointF(kReportMargins.left * kUnitsPerMm, kReportMargins.top * kUnitsPerMm),
                       QPointF(g.page.width() - kReportMargins.right * kUnitsPerMm,
                               g.page.height() - kReportMargins.bottom * kUnitsPerMm));
    return g;
}

ReportLayout::ReportLayout(const ReportContent& content)
    : content_(content), geometry_(ReportGeometry::of(content.paper())),
      creation_(std::make_unique<TextMeasure>(reportFont(ReportFont::Creation))),
      heading_(std::make_unique<TextMeasure>(reportFont(ReportFont::Heading))),
      cell_(std::make_unique<TextMeasure>(reportFont(ReportFont::Cell))) {
    // Running sum of the column widths: widths 100 and 150 give left edges at left and left + 100.
    double left = geometry_.content.left();
    for (const int w : content_.widths()) {
        lefts_.push_back(left);
        left += w;
    }
    int headingLines = 1;
    for (int c = 0; c < content_.columnCount(); ++c)
        headingLines = std::max(headingLines, heading_->lineCount(content_.heading(c), textWidth(c)));
    // Every heading gets the height of the tallest wrapped heading, with a minimum of
    // kMinBandHeight.
    headingHeight_ = std::max(kMinBandHeight, headingLines * heading_->lineHeight() + 2 * kGapY);
    bodyHeight_ = geometry_.content.height() - headingHeight_ - kPageNumberHeight;
    endItem_ = static_cast<long long>(content_.rowCount());
    // A page must hold the start of the title band and, on later pages, one line of a row.
    fits_ = geometry_.content.width() > 0 && bodyHeight_ >= pieceHeight(-1, 1, true) &&
            bodyHeight_ >= std::max(kMinBandHeight, cell_->lineHeight() + 2 * kGapY);
    if (content_.statistics()) {
        measureStatistics();
        // The heading with one line under it on a page of their own.
        fits_ = fits_ && histogramHeight_ > 0 &&
                bodyHeight({endItem_, 0}) >= kStatisticsHeadingHeight + pieceHeight(endItem_ + 1, 1, true);
        const ReportStatistics& s = *content_.statistics();
        // The flow is extended past the rows by the heading, each statistics line and, if there
        // are counts, the histogram. For example, 3 lines with a histogram move endItem_ to
        // rowCount() + 5.
        endItem_ += 1 + static_cast<long long>(s.lines.size()) + (s.histogram.counts.empty() ? 0 : 1);
    }
    // The first page starts at the title band. A layout that does not fit gets no pages, so
    // pageCount() is 0 and pagination is already done.
    if (fits_)
        starts_.push_back({-1, 0});
    else
        done_ = true;
}

void ReportLayout::measureStatistics() {
    const auto& lines = content_.statistics()->lines;
    double label = 0, value = 0;
    for (std::size_t i = 0; i < lines.size() && i < kMeasuredStatisticsLines; ++i) {
        label = std::max(label, cell_->width(lines[i].first));
        value = std::max(value, cell_->width(lines[i].second));
    }
    const double table = std::max<double>(content_.totalWidth(), 2 * kMinBandHeight);
    const double padding = 2 * kGapX + kStatisticsPadding;
    // The padding is 2 × 2 + 16 = 20 units. With a 500-unit table and a 400-unit label, the label
    // column is capped at floor(500 × 0.6) = 300, and the value column is left at most 200.
    statisticsWidths_[0] = std::min(label + padding, std::floor(table * 0.6));
    statisticsWidths_[1] = std::min(value + padding, table - statisticsWidths_[0]);
    // On a page without the column headings; a paper too low for the whole picture gets a lower one.
    histogramHeight_ = std::min(kHistogramHeight, bodyHeight_ + headingHeight_);
}

// With 10 rows and 2 statistics lines, item 10 is the heading, items 11 and 12 are the lines, and
// item 13 is the histogram.
ReportLayout::Element ReportLayout::elementOf(long long item) const {
    const auto rows = static_cast<long long>(content_.rowCount());
    if (item < 0) return Element::Title;
    if (item < rows) return Element::Row;
    if (item == rows) return Element::StatisticsHeading;
    const ReportStatistics* s = content_.statistics();
    if (s && item - rows <= static_cast<long long>(s->lines.size())) return Element::StatisticsLine;
    return Element::Histogram;
}

// The first statistics line, item rowCount() + 1, maps to index 0.
std::size_t ReportLayout::statisticsLine(long long item) const {
    return static_cast<std::size_t>(item - static_cast<long long>(content_.rowCount()) - 1);
}

double ReportLayout::statisticsLeft(int column) const {
    return geometry_.content.left() + (column > 0 ? statisticsWidths_[0] : 0);
}

double ReportLayout::statisticsWidth(int column) const {
    return statisticsWidths_[column > 0 ? 1 : 0];
}

double ReportLayout::statisticsTextWidth(int column) const {
    return statisticsWidth(column) - 2 * kGapX;
}

// A page that starts inside the statistics block has no column headings, so its body gains their
// height.
double ReportLayout::bodyHeight(Position start) const {
    return start.item < static_cast<long long>(content_.rowCount()) ? bodyHeight_
                                                                    : bodyHeight_ + headingHeight_;
}

// The title start (item -1) is also below rowCount(), so the first page always carries headings.
bool ReportLayout::hasHeadings(int page) const {
    return page >= 0 && page < pageCount() &&
           starts_[static_cast<std::size_t>(page)].item < static_cast<long long>(content_.rowCount());
}

const TextMeasure& ReportLayout::measure(ReportFont font) const {
    switch (font) {
    case ReportFont::Creation:
        return *creation_;
    case ReportFont::Heading:
        return *heading_;
    default:
        return *cell_;
    }
}

double ReportLayout::columnLeft(int column) const {
    return lefts_[static_cast<std::size_t>(column)];
}

double ReportLayout::columnWidth(int column) const {
    return content_.widths()[static_cast<std::size_t>(column)];
}

double ReportLayout::textWidth(int column) const {
    const double band = column < 0 ? geometry_.content.width() : columnWidth(column);
    return band - 2 * kGapX;
}

double ReportLayout::lineHeightOf(long long item) const {
    switch (elementOf(item)) {
    case Element::Title:
        return creation_->lineHeight();
    case Element::StatisticsHeading:
        return kStatisticsHeadingHeight;
    case Element::Histogram:
        return histogramHeight_;
    default:
        return cell_->lineHeight();
    }
}

// The heading and the histogram have fixed heights whatever the line count. Other bands take their
// lines plus the vertical gaps, at least 20 units; for example, 3 lines of 15 give 47. The title's
// first piece adds the 25-unit title text above its lines.
double ReportLayout::pieceHeight(long long item, int lines, bool first) const {
    const Element element = elementOf(item);
    if (element == Element::StatisticsHeading || element == Element::Histogram) return lineHeightOf(item);
    const double h = std::max(kMinBandHeight, lines * lineHeightOf(item) + 2 * kGapY);
    return item < 0 && first ? h + kTitleTextHeight : h;
}

int ReportLayout::itemLines(long long item) const {
    switch (elementOf(item)) {
    case Element::Title:
        return creation_->lineCount(content_.creationText(), textWidth(-1));
    case Element::StatisticsLine: {
        const auto& [label, value] = content_.statistics()->lines[statisticsLine(item)];
        return std::max(cell_->lineCount(label, statisticsTextWidth(0)),
                        cell_->lineCount(value, statisticsTextWidth(1)));
    }
    case Element::StatisticsHeading:
    case Element::Histogram:
        return 1;
    case Element::Row:
        break;
    }
    // cells_ is a buffer that is reused across calls, so each row measured here does not allocate
    // a new vector.
    content_.cells(static_cast<std::size_t>(item), cells_);
    int lines = 1;
    for (std::size_t c = 0; c < cells_.size(); ++c)
        lines = std::max(lines, cell_->lineCount(cells_[c], textWidth(static_cast<int>(c))));
    return lines;
}

ReportLayout::Position ReportLayout::layPage(Position pos, const std::function<void(const Piece&)>& visit,
                                             bool* stuck) const {
    const double body = bodyHeight(pos);
    double y = 0;
    while (!atEnd(pos)) {
        // The lines still to place, counted from where a split left off.
        const int remaining = itemLines(pos.item) - pos.line;
        const bool first = pos.line == 0;
        const double h = pieceHeight(pos.item, remaining, first);
        // The statistics heading never ends a page: the first line under it comes along.
        const double keep =
            elementOf(pos.item) == Element::StatisticsHeading ? pieceHeight(pos.item + 1, 1, true) : 0;
        if (y + h + keep <= body + kEpsilon) {
            if (visit) visit({pos.item, pos.line, remaining, y, h});
            y += h;
            pos = {pos.item + 1, 0};
            continue;
        }
        // A row that fits a page of its own starts the next page; a taller one is split between lines.
        if (first && y > 0 && h + keep <= body + kEpsilon) break;
        const double extra = pos.item < 0 && first ? kTitleTextHeight : 0;
        const double space = body - y - extra;
        // This counts the lines that fit in the space left. For example, 100 units left with line
        // height 15 give floor((100 - 2) / 15) = 6 lines.
        int n = static_cast<int>(std::floor((space - 2 * kGapY + kEpsilon) / lineHeightOf(pos.item)));
        // A split always leaves at least one line for the next page; an item that fits whole was
        // already taken by the first branch. The heading and the histogram have one line, so here
        // n becomes 0 and they move to the next page.
        n = std::min(n, remaining - 1);
        // The minimum band height can make even n lines too tall for the space left; then nothing
        // is split here.
        if (n > 0 && pieceHeight(pos.item, n, first) > body - y + kEpsilon) n = 0;
        if (n <= 0) {
            // Nothing fits at the top of a page. Reporting this stops paginate from adding the
            // same start again and again.
            if (y <= 0 && stuck) *stuck = true;
            break;
        }
        if (visit) visit({pos.item, pos.line, n, y, pieceHeight(pos.item, n, first)});
        pos.line += n;
        break;
    }
    return pos;
}

bool ReportLayout::paginate(std::chrono::milliseconds budget) {
    QElapsedTimer timer;
    timer.start();
    while (!done_) {
        bool stuck = false;
        // Pages are laid without a visitor, only to find where each one ends. The budget is
        // checked after each page, so every call advances by at least one page.
        const Position end = layPage(starts_[laid_], {}, &stuck);
        ++laid_;
        if (stuck || atEnd(end)) {
            done_ = true;
            break;
        }
        starts_.push_back(end);
        if (timer.elapsed() >= budget.count()) break;
    }
    return done_;
}

void ReportLayout::paginateAll(const std::function<bool(std::size_t, std::size_t)>& progress) {
    while (!paginate(std::chrono::milliseconds(100))) {
        // Progress is the row at which the last known page starts. It is clamped because the title
        // start is -1 and statistics items lie past rowCount(). A false answer returns with
        // pagination unfinished.
        const auto row =
            std::clamp<long long>(starts_.back().item, 0, static_cast<long long>(content_.rowCount()));
        if (progress && !progress(static_cast<std::size_t>(row), content_.rowCount())) return;
    }
}

int ReportLayout::pageOfRow(std::size_t row) {
    if (row >= content_.rowCount()) return -1;
    const Position target{static_cast<long long>(row), 0};
    // Pagination continues until some known page starts after the row's first line, or until it is
    // done.
    while (!done_ && !before(target, starts_.back()))
        paginate(std::chrono::milliseconds(50));
    // The first start after the target, minus one, is the page holding it. With starts (-1,0),
    // (40,0) and (75,3), row 75 gives (75,0), the first later start is at index 2, and the result
    // is page 1.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), target,
                                     [](const Position& a, const Position& b) { return before(a, b); });
    return static_cast<int>(it - starts_.begin()) - 1;
}

std::vector<std::size_t> ReportLayout::pageFirstRows() {
    paginateAll();
    std::vector<std::size_t> rows;
    for (const Position& p : starts_) {
        // A page that starts inside a row counts the next row as its first: (40,12) gives 41. A
        // row spanning three pages gives 41 twice, and the repeat is skipped by the
        // increasing-order check, as are statistics pages past rowCount().
        const long long first = std::max(0LL, p.line == 0 ? p.item : p.item + 1);
        const auto row = static_cast<std::size_t>(first);
        if (rows.empty() || (row > rows.back() && row < content_.rowCount())) rows.push_back(row);
    }
    // Reached only when there are no pages, because the first start is always pushed otherwise.
    if (rows.empty()) rows.push_back(0);
    return rows;
}

std::vector<ReportLayout::Piece> ReportLayout::pieces(int page) const {
    std::vector<Piece> out;
    if (page < 0 || page >= pageCount()) return out;
    // Laying out is deterministic, so re-running it for a known page gives the same pieces that
    // pagination saw.
    layPage(
        starts_[static_cast<std::size_t>(page)], [&](const Piece& p) { out.push_back(p); }, nullptr);
    return out;
}

} // namespace vardo::gui
