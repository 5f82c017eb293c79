/*
 * Checks that CSV export reproduces the result table. Each export is parsed back by an independent
 * RFC 4180 reader and compared, cell for cell, with a table rebuilt from the same column headers,
 * row cells and stored comments. Comments are written into the store before csvText runs, and
 * expected() reads them back from the same store. Both decimal separators are crossed with both
 * languages, and scan exports are checked one row per run rather than one row per point.
 */
#include "workspace/CsvText.h"

#include "AnalysisFixture.h"
#include "project/CommentFile.h"
#include "workspace/CellTexts.h"
#include "workspace/TableColumns.h"

namespace vardo::test {
namespace {

using Table = std::vector<std::vector<std::string>>;

// A plain RFC 4180 reader, as a spreadsheet reads the file: quoted fields may hold the delimiter, line
// breaks and doubled quotes; records end with CR LF.
Table readCsv(std::string_view text, char delimiter) {
    // Starts with one open record. Each CR LF closes it and opens the next, so a well-formed text
    // leaves an empty trailing record that is popped at the end.
    Table rows(1);
    std::string field;
    // quoted is true inside a quoted field. wasQuoted remembers that the current field opened with
    // a quote, so a second quote after the closing one is reported.
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips the second, and a single
            // quote closes the field. A delimiter, CR or LF met there is kept as text.
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == '"') {
            // A quote may only open a field. After text, or after an already closed quoted part,
            // it fails the test.
            EXPECT_TRUE(field.empty() && !wasQuoted) << "a quote inside an unquoted field";
            quoted = wasQuoted = true;
        } else if (c == delimiter) {
            // The moved-from string is cleared so the next field starts empty, whatever the move
            // left behind.
            rows.back().push_back(std::move(field));
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CR followed by LF ends a record. A lone CR falls through to the last branch and
            // is kept as field text.
            rows.back().push_back(std::move(field));
            field.clear();
            wasQuoted = false;
            rows.emplace_back();
            // Skips the LF of the pair.
            ++i;
        } else {
            // A line feed is allowed only inside quotes, so a multi-line comment must come out
            // quoted.
            EXPECT_NE(c, '\n') << "a bare line feed outside quotes";
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    // The text must end with CR LF, which leaves the last record empty. For example, "a,b\r\n"
    // gives [[a,b],[]] before the pop.
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record ends with CR LF";
    rows.pop_back();
    return rows;
}

// Adds to the analysis fixture a builder of the expected table and a way to store a comment by
// row.
class AnalysisCsv : public AnalysisTest {
protected:
    // What the table shows of rows [first, last], with the comment column.
    Table expected(ResultKind kind, int first, int last, char sep, Language lang) {
        // Row 0 holds the column headers, followed by the comment header in the chosen language.
        Table t(1);
        for (int c = 0; c < tableColumnCount(kind); ++c)
            t[0].emplace_back(columnHeader(kind, c, lang));
        t[0].emplace_back(lang == Language::Russian ? "Комментарий" : "Comment");
        for (int row = first; row <= last; ++row) {
            const auto& m = store.records(kind);
            // Scan tables list runs, not points. The row picks a run, and its Offset divided by
            // kRecordSize gives the index of the record at which the run starts, whose key carries
            // the run's comment.
            const std::size_t at = kind == ResultKind::Scan
                                       ? store.scanRuns()[static_cast<std::size_t>(row)].Offset / kRecordSize
                                       : static_cast<std::size_t>(row);
            t.push_back(rowCells(kind, m[at], sep, lang));
            // The comment is read by the CommentKey of the record, while comment() writes by
            // GetCommentName of the row, so a match also shows that the two names agree.
            t.back().push_back(
                *store.comments().read(kCommentSections[static_cast<int>(kind)], CommentKey(m[at])));
        }
        return t;
    }
    // ASSERT_TRUE stops the calling test if the store refuses the write.
    void comment(ResultKind kind, std::size_t row, const std::string& text) {
        ASSERT_TRUE(store.comments().write(kCommentSections[static_cast<int>(kind)],
                                           store.GetCommentName(kind, row), text));
    }
};

TEST_F(AnalysisCsv, ReadsBackAsTheTableInBothSeparatorsAndLanguages) {
    // The values include a negative, a huge and a whole number, so the export must format each of
    // them as the table cells do.
    open({reading(ResultKind::H, 1, 12.36f), reading(ResultKind::H, 2, -0.04f),
          reading(ResultKind::H, 3, 1e20f), reading(ResultKind::H, 4, 25)},
         {}, {});
    // The comments hold quotes, both delimiters, a line break, Cyrillic text and a lone quote, so
    // each quoting rule of the reader is exercised.
    comment(ResultKind::H, 0, "He said \"deep\"; 2, ok\nsecond line");
    comment(ResultKind::H, 2, "Мост, пролёт 2");
    comment(ResultKind::H, 3, "\"");
    // sep is the decimal separator. csvDelimiter derives the field delimiter from it, so each of
    // the four exports is parsed with its own delimiter.
    for (const char sep : {'.', ','}) {
        for (const Language lang : {Language::English, Language::Russian}) {
            // A range of 0 to -1 exports every row, which expected lists as rows 0 to 3.
            const std::string csv = csvText(store, ResultKind::H, 0, -1, sep, lang);
            ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "a byte-order mark for the spreadsheets";
            // The reader gets the text after the three byte-order-mark bytes.
            EXPECT_EQ(readCsv(std::string_view(csv).substr(3), csvDelimiter(sep)),
                      expected(ResultKind::H, 0, 3, sep, lang))
                << sep;
        }
    }
    // A comma decimal gets a semicolon delimiter and a point gets a comma, so the decimal
    // separator never equals the delimiter.
    EXPECT_EQ(csvDelimiter(','), ';');
    EXPECT_EQ(csvDelimiter('.'), ',');
    // With a comma separator, the first reading 12.36 appears as 12,4 between semicolons: rounded
    // to one decimal and unquoted.
    EXPECT_NE(csvText(store, ResultKind::H, 0, 0, ',', Language::English).find(";12,4;"), std::string::npos);
}

TEST_F(AnalysisCsv, TheSelectedRowsAndScanRunsWithTheirComments) {
    std::vector<ResultRecord> scan;
    // Runs 3, 4 and 5 with three points each, so the scan table has three rows, one per run.
    for (const std::uint32_t run : {3u, 4u, 5u})
        for (std::uint8_t p = 0; p < 3; ++p)
            scan.push_back(makeScanPoint(run, p, static_cast<std::uint8_t>(run)));
    open({reading(ResultKind::H, 1, 10), reading(ResultKind::H, 2, 11), reading(ResultKind::H, 3, 12)}, {},
         scan);
    // Row 1 is the second run, number 4. Its comment holds the semicolon that the comma export
    // uses as delimiter, and a line break.
    comment(ResultKind::Scan, 1, "run four;\nsecond line");
    comment(ResultKind::H, 1, "two");

    // Rows 1 to 2 only: the export must start at the first selected row.
    const std::string h = csvText(store, ResultKind::H, 1, 2, '.', Language::English);
    EXPECT_EQ(readCsv(std::string_view(h).substr(3), ','),
              expected(ResultKind::H, 1, 2, '.', Language::English));
    // The comma separator gives a semicolon delimiter, so the run export is read with ';'.
    const std::string runs = csvText(store, ResultKind::Scan, 0, -1, ',', Language::Russian);
    EXPECT_EQ(readCsv(std::string_view(runs).substr(3), ';'),
              expected(ResultKind::Scan, 0, 2, ',', Language::Russian));
    // No D records were opened, so the D export is the header row alone.
    EXPECT_EQ(
        readCsv(std::string_view(csvText(store, ResultKind::D, 0, -1, '.', Language::English)).substr(3), ',')
            .size(),
        1u)
        << "an empty table: the header alone";
}

} // namespace
} // namespace vardo::test
