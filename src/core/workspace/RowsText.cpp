/*
 * Turns a span of table rows into clipboard text, as TAB-separated lines or as a small HTML table.
 * rowSpan cuts the requested rows to the table, and forEachRow maps each row to its record (for
 * Scan, the run's first point). forEachCell supplies the cells, so both formats show the same
 * cells the table does.
 */
#include "workspace/RowsText.h"

#include "project/ProjectStore.h"
#include "workspace/CellTexts.h"
#include "workspace/HtmlText.h"
#include "workspace/TableColumns.h"

#include <algorithm>

namespace vardo {

std::size_t tableRowCount(const ProjectStore& store, ResultKind kind) {
    return kind == ResultKind::Scan ? store.scanRuns().size() : store.records(kind).size();
}

namespace {

struct RowSpan {
    std::size_t begin = 0, end = 0;
    std::size_t size() const { return end - begin; }
};

// The rows [first, last] cut to the table.
RowSpan rowSpan(const ProjectStore& store, ResultKind kind, int first, int last) {
    const std::size_t n = tableRowCount(store, kind);
    // The span is empty when the table is empty, when the range ends before row 0, or when it is
    // reversed. Example: with ten rows, first 8 and last 20 give [8, 10). First 12 and last 20
    // give begin 12 and end max(12, 10) = 12, an empty span.
    if (n == 0 || last < 0 || first > last) return {};
    const std::size_t begin = first < 0 ? 0 : static_cast<std::size_t>(first);
    return {begin, std::max(begin, std::min(n, static_cast<std::size_t>(last) + 1))};
}

template <typename Fn> void forEachRow(const ProjectStore& store, ResultKind kind, RowSpan rows, Fn&& fn) {
    const RecordMirror& records = store.records(kind);
    for (std::size_t row = rows.begin; row < rows.end; ++row) {
        // A run's Offset divided by kRecordSize gives the index of the run's first point record.
        const std::size_t position =
            kind == ResultKind::Scan ? store.scanRuns()[row].Offset / kRecordSize : row;
        // The run index is made from the archive, so its runs start inside it.
        if (position < records.size()) fn(records[position]);
    }
}

} // namespace

std::string rowsText(const ProjectStore& store, ResultKind kind, int first, int last, char sep,
                     Language lang) {
    const RowSpan rows = rowSpan(store, kind, first, last);
    std::string out;
    out.reserve(rows.size() * 48); // a row of an H table is about 40 bytes
    forEachRow(store, kind, rows, [&](const ResultRecord& r) {
        // The TAB goes before every cell but the first, so no line ends with a TAB.
        bool firstCell = true;
        forEachCell(kind, r, sep, lang, [&](std::string_view cell) {
            if (!firstCell) out += '\t';
            firstCell = false;
            out += cell;
        });
        out += "\r\n";
    });
    return out;
}

std::string rowsHtml(const ProjectStore& store, ResultKind kind, int first, int last, char sep,
                     Language lang) {
    // The header row comes first, so unlike rowsText the HTML carries the column titles.
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n<tr>";
    for (int c = 0; c < tableColumnCount(kind); ++c) {
        out += "<th>";
        appendHtmlText(out, columnHeader(kind, c, lang));
        out += "</th>";
    }
    out += "</tr>\n";
    const RowSpan rows = rowSpan(store, kind, first, last);
    out.reserve(out.size() + rows.size() * 112);
    forEachRow(store, kind, rows, [&](const ResultRecord& r) {
        out += "<tr>";
        forEachCell(kind, r, sep, lang, [&](std::string_view cell) {
            out += "<td>";
            appendHtmlText(out, cell);
            out += "</td>";
        });
        out += "</tr>\n";
    });
    out += "</table>\n</body></html>\n";
    return out;
}

} // namespace vardo
