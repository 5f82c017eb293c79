/*
 * Builds the CSV export of a table's rows. It writes a header of column titles plus a comment
 * column, then one line per row with its cells and the comment stored for that record. Every field
 * goes through appendField, and csvDelimiter keeps the delimiter different from the decimal
 * separator used in the numbers.
 */
#include "workspace/CsvText.h"

#include "analysis/CountedValues.h"
#include "project/ProjectStore.h"
#include "text/Messages.h"
#include "workspace/CellTexts.h"
#include "workspace/TableColumns.h"

namespace vardo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// RFC 4180: a field with the delimiter, a quote or a line break goes in quotes, its quotes doubled.
void appendField(std::string& out, std::string_view field, char delimiter) {
    // Only a field holding the delimiter, a quote, CR or LF is quoted. Any other field, the empty
    // one too, is copied as it is.
    if (field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

char csvDelimiter(char decimalSeparator) {
    // A comma decimal separator gives ';', so "12,4" stays one field; any other separator gives
    // ','.
    return decimalSeparator == ',' ? ';' : ',';
}

std::string csvText(const ProjectStore& store, ResultKind kind, int first, int last, char sep,
                    Language lang) {
    const char delimiter = csvDelimiter(sep);
    std::string out(kByteOrderMark);
    for (int c = 0; c < tableColumnCount(kind); ++c) {
        appendField(out, columnHeader(kind, c, lang), delimiter);
        out += delimiter;
    }
    appendField(out, messageText(msg::Comment, lang), delimiter);
    out += "\r\n";

    // Read once: a lookup in the file per row would make a long table quadratic.
    const auto comments = store.comments().readSection(kCommentSections[static_cast<int>(kind)]);
    const RowSpan rows = selectedRows(store, kind, first, last);
    const RecordMirror& records = store.records(kind);
    for (std::size_t row = rows.begin; row < rows.end; ++row) {
        // A Scan row is a run, and its cells come from the run's first point. A row whose position
        // falls outside the records is left out.
        const std::size_t position = kind == ResultKind::Scan ? runPoints(store, row).begin : row;
        if (position >= records.size()) continue;
        const ResultRecord& r = records[position];
        // Each cell is followed by the delimiter, so the comment lands in the last column. A row
        // without a comment ends with an empty field there.
        forEachCell(kind, r, sep, lang, [&](std::string_view cell) {
            appendField(out, cell, delimiter);
            out += delimiter;
        });
        if (comments && !comments->empty()) {
            const auto found = comments->find(CommentKey(r));
            if (found != comments->end()) appendField(out, found->second, delimiter);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace vardo
