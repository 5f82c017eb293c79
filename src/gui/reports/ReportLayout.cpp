#include "ReportLayout.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace vardo::gui {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr double kPageNumberHeight = ReportLayout::kMinBandHeight;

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
    double left = geometry_.content.left();
    for (const int w : content_.widths()) {
        lefts_.push_back(left);
        left += w;
    }
    int headingLines = 1;
    for (int c = 0; c < content_.columnCount(); ++c)
        headingLines = std::max(headingLines, heading_->lineCount(content_.heading(c), textWidth(c)));
    headingHeight_ = std::max(kMinBandHeight, headingLines * heading_->lineHeight() + 2 * kGapY);
    bodyHeight_ = geometry_.content.height() - headingHeight_ - kPageNumberHeight;
    // A page must hold the start of the title band and, on later pages, one line of a row.
    fits_ = geometry_.content.width() > 0 && bodyHeight_ >= pieceHeight(-1, 1, true) &&
            bodyHeight_ >= pieceHeight(0, 1, true);
    if (fits_)
        starts_.push_back({-1, 0});
    else
        done_ = true;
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
    return item < 0 ? creation_->lineHeight() : cell_->lineHeight();
}

double ReportLayout::pieceHeight(long long item, int lines, bool first) const {
    const double h = std::max(kMinBandHeight, lines * lineHeightOf(item) + 2 * kGapY);
    return item < 0 && first ? h + kTitleTextHeight : h;
}

int ReportLayout::itemLines(long long item) const {
    if (item < 0) return creation_->lineCount(content_.creationText(), textWidth(-1));
    content_.cells(static_cast<std::size_t>(item), cells_);
    int lines = 1;
    for (std::size_t c = 0; c < cells_.size(); ++c)
        lines = std::max(lines, cell_->lineCount(cells_[c], textWidth(static_cast<int>(c))));
    return lines;
}

ReportLayout::Position ReportLayout::layPage(Position pos, const std::function<void(const Piece&)>& visit,
                                             bool* stuck) const {
    double y = 0;
    while (!atEnd(pos)) {
        const int remaining = itemLines(pos.item) - pos.line;
        const bool first = pos.line == 0;
        const double h = pieceHeight(pos.item, remaining, first);
        if (y + h <= bodyHeight_ + kEpsilon) {
            if (visit) visit({pos.item, pos.line, remaining, y, h});
            y += h;
            pos = {pos.item + 1, 0};
            continue;
        }
        // A row that fits a page of its own starts the next page; a taller one is split between lines.
        if (first && y > 0 && h <= bodyHeight_ + kEpsilon) break;
        const double extra = pos.item < 0 && first ? kTitleTextHeight : 0;
        const double space = bodyHeight_ - y - extra;
        int n = static_cast<int>(std::floor((space - 2 * kGapY + kEpsilon) / lineHeightOf(pos.item)));
        n = std::min(n, remaining - 1);
        if (n > 0 && pieceHeight(pos.item, n, first) > bodyHeight_ - y + kEpsilon) n = 0;
        if (n <= 0) {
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
        if (progress &&
            !progress(static_cast<std::size_t>(std::max(0LL, starts_.back().item)), content_.rowCount()))
            return;
    }
}

int ReportLayout::pageOfRow(std::size_t row) {
    if (row >= content_.rowCount()) return -1;
    const Position target{static_cast<long long>(row), 0};
    while (!done_ && !before(target, starts_.back()))
        paginate(std::chrono::milliseconds(50));
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), target,
                                     [](const Position& a, const Position& b) { return before(a, b); });
    return static_cast<int>(it - starts_.begin()) - 1;
}

std::vector<std::size_t> ReportLayout::pageFirstRows() {
    paginateAll();
    std::vector<std::size_t> rows;
    for (const Position& p : starts_) {
        const long long first = std::max(0LL, p.line == 0 ? p.item : p.item + 1);
        const auto row = static_cast<std::size_t>(first);
        if (rows.empty() || (row > rows.back() && row < content_.rowCount())) rows.push_back(row);
    }
    if (rows.empty()) rows.push_back(0);
    return rows;
}

std::vector<ReportLayout::Piece> ReportLayout::pieces(int page) const {
    std::vector<Piece> out;
    if (page < 0 || page >= pageCount()) return out;
    layPage(
        starts_[static_cast<std::size_t>(page)], [&](const Piece& p) { out.push_back(p); }, nullptr);
    return out;
}

} // namespace vardo::gui
