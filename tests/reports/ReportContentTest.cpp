// What a report prints: the table's own cell texts for the chosen rows and each result's comment.
#include "ReportProject.h"
#include "TempDir.h"

#include "reports/ReportContent.h"
#include "workspace/CellTexts.h"

#include <gtest/gtest.h>

namespace vardo::test {
namespace {

// Builds a request starting at rows.first and spanning rows.count rows. The two-line project
// comment lets tests see whether it reaches the creation line.
ReportRequest request(ResultKind kind, RowRange rows, ReportOptions options = {}) {
    ReportRequest r;
    r.kind = kind;
    r.rows = rows;
    r.options = options;
    r.projectComment = "Bridge\nspan 2";
    return r;
}

// The expected report row is the table's own cells plus the comment as a final column.
std::vector<std::string> withComment(std::vector<std::string> cells, std::string comment) {
    cells.push_back(std::move(comment));
    return cells;
}

TEST(ReportContent, BlockRowsCarryTheirOwnCellsAndComments) {
    TempDir dir;
    ReportProjectFixture fixture;
    fixture.h = hRecords(10);
    fixture.hComments[CommentKey(fixture.h[2])] = "row 3";
    fixture.hComments[CommentKey(fixture.h[6])] = "row 7\r\nsecond line";
    fixture.hComments[CommentKey(fixture.h[7])] = "row 8 is outside the block";
    ReportStore project(dir.path(), fixture);

    // {2, 5} is first index 2 with count 5, so the report shows fixture.h[2] to h[6]. The comment
    // on h[2] lands on row 0, the one on h[6] on row 4 with its \r\n kept, and the one on h[7] is
    // not shown.
    const auto c = ReportContent::make(project.store(), request(ResultKind::H, {2, 5}, {true, true, true}));
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->rowCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string comment = i == 0 ? "row 3" : i == 4 ? "row 7\r\nsecond line" : "";
        EXPECT_EQ(c->cells(i),
                  withComment(rowCells(ResultKind::H, fixture.h[2 + i], '.', Language::English), comment))
            << "report row " << i;
    }
    // Six table columns plus Comment.
    EXPECT_EQ(c->columnCount(), 7);
    EXPECT_EQ(c->heading(0), "Date");
    EXPECT_EQ(c->heading(6), "Comment");
    EXPECT_EQ(c->widths().size(), 7u);
}

TEST(ReportContent, ScanRowsAreRunsAndTheOptionsChangeTheColumnsAndTheCreationLine) {
    TempDir dir;
    ReportProjectFixture fixture;
    // Points 1-3 of run 7, then points 1-2 of run 8. Each report row is one run, shown by the
    // cells of its first point.
    for (std::uint8_t p = 1; p <= 3; ++p)
        fixture.scan.push_back(makeScanPoint(7, p));
    for (std::uint8_t p = 1; p <= 2; ++p)
        fixture.scan.push_back(makeScanPoint(8, p));
    // The comment is keyed on scan[3], the first point of run 8, so it shows on the second report
    // row.
    fixture.scanComments[CommentKey(fixture.scan[3])] = "second run";
    ReportStore project(dir.path(), fixture);

    ReportRequest r = request(ResultKind::Scan, {0, 2}, {true, true, true});
    r.lang = Language::Russian;
    r.decimalSeparator = ',';
    const auto c = ReportContent::make(project.store(), r);
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->rowCount(), 2u);
    EXPECT_EQ(c->cells(0),
              withComment(rowCells(ResultKind::Scan, fixture.scan[0], ',', Language::Russian), ""));
    EXPECT_EQ(c->cells(1),
              withComment(rowCells(ResultKind::Scan, fixture.scan[3], ',', Language::Russian), "second run"));
    EXPECT_EQ(c->heading(5), "Комментарий");
    EXPECT_EQ(c->title(), "ВАРДО. Измерения в режиме сканирования");
    // The project comment is appended to the creation line after a newline and keeps its own line
    // break.
    EXPECT_NE(c->creationText().find("\nBridge\nspan 2"), std::string::npos);

    // With the first two options off, the comment column and the project comment are dropped, and
    // the creation text stays on one line.
    const auto plain =
        ReportContent::make(project.store(), request(ResultKind::Scan, {0, 2}, {false, false, true}));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->columnCount(), 5);
    EXPECT_EQ(plain->cells(1).size(), 5u);
    EXPECT_EQ(plain->creationText().find("Bridge"), std::string::npos);
    EXPECT_EQ(plain->creationText().find('\n'), std::string::npos);
}

TEST(ReportContent, EmptyTablesAndRangesBeyondTheTable) {
    TempDir dir;
    ReportProjectFixture fixture;
    fixture.h = hRecords(3);
    ReportStore project(dir.path(), fixture);
    // An empty table still yields content, with its headings but no rows.
    const auto empty = ReportContent::make(project.store(), request(ResultKind::D, {0, 0}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->rowCount(), 0u);
    EXPECT_EQ(empty->columnCount(), 6);
    // {1, 50} runs past the 3-record table and is cut to h[1] and h[2]. Index 2 is the Number
    // column, which reads "03" for the third record.
    const auto cut = ReportContent::make(project.store(), request(ResultKind::H, {1, 50}));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->rowCount(), 2u);
    EXPECT_EQ(cut->cells(1)[2], "03");
}

TEST(ReportContent, PaperTooNarrowIsAProblemNotZeroWidthColumns) {
    TempDir dir;
    ReportStore project(dir.path(), {});
    ReportRequest r = request(ResultKind::H, {0, 0});
    // On paper only 26 wide the columns cannot fit, so make returns no content and sets
    // PaperTooSmall instead of laying out zero-width columns.
    r.paper = {26, 297};
    ReportContent::Problem problem = ReportContent::Problem::None;
    EXPECT_FALSE(ReportContent::make(project.store(), r, &problem).has_value());
    EXPECT_EQ(problem, ReportContent::Problem::PaperTooSmall);
}

// The comments of a whole report are read in one pass; they must be the ones a lookup per row finds.
TEST(CommentLookup, FindsWhatTheCommentFileReads) {
    TempDir dir;
    const std::string path = dir.file("comments.ini");
    // The file mixes the case of section names, a padded key, a repeated key, a ;-line, a control
    // byte, non-ASCII bytes, a key in another section and a second section matching CommentH, all
    // with CRLF endings. For each key, the one-pass lookup must agree with CommentFile::read,
    // whichever value that picks.
    writeFile(path,
              std::string("[Note]\r\nComment=x\r\n[commenth]\r\nN01=first\r\n n02 = padded \r\nN01=second "
                          "copy\r\n;N03=remark\r\nN04=a\x01") +
                  "b\r\nN05=\xCF\xF0\xE8\xE2\xE5\xF2\r\n[CommentD]\r\nN06=d\r\n[COMMENTH]\r\nN07=later "
                  "section\r\n");
    const CommentFile file(path);
    const CommentLookup lookup(path, "CommentH");
    for (const char* key : {"N01", "n01", "N02", "N03", "N04", "N05", "N06", "N07", "N99"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(lookup.find(key), file.read("CommentH", key).value());
    }
    // The non-ASCII bytes stored under N05 must come back as the text shown.
    EXPECT_EQ(lookup.find("N05"), "Привет");
    // A missing file yields empty comments rather than a failure.
    EXPECT_EQ(CommentLookup(dir.file("missing.ini"), "CommentH").find("N01"), "");
}

// The statistics count exactly the printed rows: a block, the points of the printed runs, and nothing
// for a block of no rows (which must not read as "the whole table").
TEST(ReportContent, StatisticsCoverThePrintedRowsOnlyWhenAsked) {
    TempDir dir;
    ReportProjectFixture fixture;
    fixture.h = hRecords(10);
    for (std::uint8_t p = 1; p <= 3; ++p)
        fixture.scan.push_back(makeScanPoint(7, p));
    for (std::uint8_t p = 1; p <= 2; ++p)
        fixture.scan.push_back(makeScanPoint(8, p));
    ReportStore project(dir.path(), fixture);
    ReportOptions on;
    on.statistics = true;

    // Without the statistics option no statistics are built.
    EXPECT_EQ(ReportContent::make(project.store(), request(ResultKind::H, {2, 5}))->statistics(), nullptr);
    struct Case {
        ResultKind kind;
        RowRange rows;
        std::size_t n;
    };
    // {3, 0} and {0, 0} ask for no rows and must count 0, not the whole table. Scan {1, 1} is run
    // 8 with its 2 points, and {0, 2} covers both runs, 3 + 2 = 5 points.
    const Case cases[] = {
        {ResultKind::H, {2, 5}, 5}, {ResultKind::H, {0, 10}, 10},  {ResultKind::H, {3, 0}, 0},
        {ResultKind::H, {0, 0}, 0}, {ResultKind::Scan, {1, 1}, 2}, {ResultKind::Scan, {0, 2}, 5},
    };
    for (const auto& c : cases) {
        const auto content = ReportContent::make(project.store(), request(c.kind, c.rows, on));
        ASSERT_NE(content->statistics(), nullptr);
        const ReportStatistics& s = *content->statistics();
        EXPECT_EQ(s.numbers.n, c.n) << c.rows.first << "+" << c.rows.count;
        // Each counted reading falls in exactly one histogram bin, so the bins sum to n.
        std::size_t binned = 0;
        for (const auto count : s.histogram.counts)
            binned += count;
        EXPECT_EQ(binned, c.n);
        ASSERT_FALSE(s.lines.empty());
        EXPECT_EQ(s.lines[0], (std::pair<std::string, std::string>{"Readings", std::to_string(c.n)}));
    }
    // The minimum must come from h[2] through h[6] only.
    const auto block = ReportContent::make(project.store(), request(ResultKind::H, {2, 5}, on));
    float lowest = fixture.h[2].Thickness;
    for (std::size_t i = 2; i < 7; ++i)
        lowest = std::min(lowest, fixture.h[i].Thickness);
    EXPECT_FLOAT_EQ(static_cast<float>(block->statistics()->numbers.min), lowest);
}

} // namespace
} // namespace vardo::test
