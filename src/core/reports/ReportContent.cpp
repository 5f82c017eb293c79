/*
 * Assembles once everything a report prints, then makes the row cells only when asked. make()
 * sizes the columns first and stops before any other work when the paper is too narrow. It then
 * clamps the requested rows to the current table, builds the headings, loads the comment section
 * and, if asked, the statistics. cells() maps a report row to a table row and then to a record
 * through recordOf(), lets forEachCell fill the table columns, and puts the comment in the last
 * column.
 */
#include "reports/ReportContent.h"

#include "analysis/StatisticsTexts.h"
#include "project/CommentFile.h"
#include "project/ProjectStore.h"
#include "reports/ReportNames.h"
#include "text/Messages.h"
#include "workspace/CellTexts.h"
#include "workspace/RowsText.h"
#include "workspace/TableColumns.h"

#include <algorithm>
#include <numeric>

namespace vardo {

namespace {

ReportStatistics statisticsOf(const ProjectStore& store, ResultKind kind, RowRange rows, char separator,
                              Language lang) {
    ReportStatistics s;
    if (rows.count == 0) {
        // first..first-1 would read as "the whole table".
        s.numbers = coverStatistics(std::vector<float>{}, store.minCover());
        s.histogram = coverHistogram(std::span<const float>{});
    } else {
        const int first = static_cast<int>(rows.first);
        // last is inclusive: first 10 with count 5 covers rows 10 to 14.
        const int last = static_cast<int>(rows.first + rows.count - 1);
        s.numbers = coverStatistics(store, kind, first, last, store.minCover());
        s.histogram = coverHistogram(store, kind, first, last);
    }
    s.lines = statisticsLines(s.numbers, kind, separator, lang);
    return s;
}

} // namespace

std::optional<ReportContent> ReportContent::make(const ProjectStore& store, const ReportRequest& request,
                                                 Problem* problem) {
    if (problem) *problem = Problem::None;
    const int tableColumns = tableColumnCount(request.kind);
    const auto widths = reportColumnWidths(tableColumns, request.screenWidths,
                                           {request.options.autoWidth, request.options.comments},
                                           availableColumnWidth(request.paper));
    if (!widths) {
        if (problem) *problem = Problem::PaperTooSmall;
        return std::nullopt;
    }
    ReportContent c(store);
    c.kind_ = request.kind;
    c.lang_ = request.lang;
    c.paper_ = request.paper;
    c.separator_ = request.decimalSeparator;
    c.widths_ = *widths;
    c.comments_ = request.options.comments;
    // The rows are those the table has now, whatever range was asked for.
    const std::size_t count = tableRowCount(store, request.kind);
    // first is clamped before count, so count − first cannot wrap. With 10 rows, first 12 count 5
    // becomes first 10 count 0, and first 3 count 100 becomes count 7.
    c.rows_.first = std::min(request.rows.first, count);
    c.rows_.count = std::min(request.rows.count, count - c.rows_.first);
    c.title_ = std::string(reportTitle(request.kind, request.lang));
    c.creation_ = creationLine(request.created, request.lang);
    if (request.options.projectComment) c.creation_.append("\n").append(request.projectComment);
    for (int col = 0; col < tableColumns; ++col)
        c.headings_.emplace_back(columnHeader(request.kind, col, request.lang));
    if (c.comments_) {
        c.headings_.emplace_back(messageText(msg::Comment, request.lang));
        c.commentLookup_ =
            CommentLookup(store.commentPath(), kCommentSections[static_cast<std::size_t>(request.kind)]);
    }
    if (request.options.statistics)
        c.statistics_ = statisticsOf(store, request.kind, c.rows_, request.decimalSeparator, request.lang);
    return c;
}

int ReportContent::totalWidth() const {
    return std::accumulate(widths_.begin(), widths_.end(), 0);
}

const ResultRecord* ReportContent::recordOf(std::size_t tableRow) const {
    const RecordMirror& records = store_->records(kind_);
    std::size_t position = tableRow;
    if (kind_ == ResultKind::Scan) {
        const auto& runs = store_->scanRuns();
        if (tableRow >= runs.size()) return nullptr;
        // A Scan table row is a run; the run's byte Offset divided by kRecordSize gives its record
        // position.
        position = runs[tableRow].Offset / kRecordSize;
    }
    // Positions past the stored records give null, which cells() shows as an empty row.
    return position < records.size() ? &records[position] : nullptr;
}

void ReportContent::cells(std::size_t i, std::vector<std::string>& out) const {
    // out is sized to the headings, so every row has the same number of cells as long as
    // forEachCell gives no more than the table columns.
    out.resize(headings_.size());
    const ResultRecord* r = i < rows_.count ? recordOf(rows_.first + i) : nullptr;
    std::size_t col = 0;
    if (r) {
        forEachCell(kind_, *r, separator_, lang_, [&](std::string_view cell) { out[col++].assign(cell); });
    }
    // Clears cells left over from an earlier row when out is reused.
    for (; col < out.size(); ++col)
        out[col].clear();
    // A row without a record keeps an empty comment.
    if (comments_ && r) out.back() = commentLookup_.find(CommentKey(*r));
}

std::vector<std::string> ReportContent::cells(std::size_t i) const {
    std::vector<std::string> out;
    cells(i, out);
    return out;
}

} // namespace vardo
