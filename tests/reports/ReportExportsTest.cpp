// The text exports of a report (HTML, plain text) and the file they are written through.
#include "ReportProject.h"
#include "TempDir.h"

#include "reports/ReportContent.h"
#include "reports/ReportExports.h"
#include "reports/ReportFile.h"
#include "workspace/CellTexts.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace vardo::test {
namespace {

// Runs a writer against a sink that appends every chunk to one string and always returns true, so
// any false the writer returns comes from the writer itself; the test fails if it does not return
// true.
std::string collect(const std::function<bool(const ReportSink&)>& write) {
    std::string out;
    EXPECT_TRUE(write([&](std::string_view b) {
        out += b;
        return true;
    }));
    return out;
}

// Splits on '\n' with getline, so a trailing newline adds no empty last line, and a '\r' would
// stay at the end of its line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Three H records, of which the first two carry comments; content is built once here and shared by
// the export tests.
class ReportExports : public ::testing::Test {
protected:
    ReportExports() {
        fixture.h = hRecords(3);
        // Holds every character HTML must escape: <, >, & and the double quote.
        fixture.hComments[CommentKey(fixture.h[0])] = "<b>&\"quoted\"</b>";
        fixture.hComments[CommentKey(fixture.h[1])] =
            "a long comment that goes on and on well past forty characters in one line\r\nand a second line";
        project = std::make_unique<ReportStore>(dir.path(), fixture);
        ReportRequest r;
        r.kind = ResultKind::H;
        // Start 0 and three rows, the same start-and-count form the RowRange cases use, so all of
        // fixture.h; the HTML test counts exactly 3 data rows.
        r.rows = {0, 3};
        // Statistics stay off here; the statistics test passes a fourth true to turn them on.
        r.options = {true, true, true};
        r.projectComment = "Мост";
        content = ReportContent::make(project->store(), r);
    }

    TempDir dir;
    ReportProjectFixture fixture;
    std::unique_ptr<ReportStore> project;
    std::optional<ReportContent> content;
};

TEST_F(ReportExports, HtmlIsOneTableWithHeadingsEscapedCellsAndItsOwnPageStyle) {
    const std::string html = collect([&](const ReportSink& s) { return writeReportHtml(*content, s); });
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("@page { size: 210.0mm 297.0mm; margin: 10.0mm 5.0mm 10.0mm 20.0mm; }"),
              std::string::npos);
    EXPECT_NE(html.find("<h1>VARDO. Measurements of the thickness of the protective layer</h1>"),
              std::string::npos);
    EXPECT_NE(html.find("(report created on "), std::string::npos);
    EXPECT_NE(html.find("<br>Мост</p>"), std::string::npos);
    EXPECT_NE(html.find("<th>Date</th><th>Time</th><th>Number</th><th>D, mm</th><th>H, mm</th><th>Rebar</th>"
                        "<th>Comment</th>"),
              std::string::npos);
    // The first comment must appear escaped inside one cell.
    EXPECT_NE(html.find("<td>&lt;b&gt;&amp;&quot;quoted&quot;&lt;/b&gt;</td>"), std::string::npos);
    // The CRLF inside the second comment becomes <br> in its cell.
    EXPECT_NE(html.find("one line<br>and a second line</td>"), std::string::npos);
    // Form feeds separate pages only in the text export; the HTML has none.
    EXPECT_EQ(std::count(html.begin(), html.end(), '\f'), 0);
    std::size_t rows = 0;
    // Heading cells are <th>, so only the data rows start with "<tr><td>".
    for (std::size_t at = html.find("<tr><td>"); at != std::string::npos; at = html.find("<tr><td>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
}

// Page starts at rows 0 and 2 give two pages; the first holds rows 0 and 1, and the second holds
// row 2.
TEST_F(ReportExports, TextPagesStartWithTheHeadingsAndEndWithTheirNumbers) {
    const std::vector<std::size_t> pages{0, 2};
    const std::string text =
        collect([&](const ReportSink& s) { return writeReportText(*content, pages, s); });
    const auto breakAt = text.find('\f');
    ASSERT_NE(breakAt, std::string::npos);
    EXPECT_EQ(text.find('\f', breakAt + 1), std::string::npos) << "two pages, one form feed";
    const auto first = linesOf(text.substr(0, breakAt));
    const auto second = linesOf(text.substr(breakAt + 1));
    EXPECT_NE(first[0].find("VARDO. Measurements"), std::string::npos);
    EXPECT_NE(first[2].find("Мост"), std::string::npos);
    EXPECT_NE(second[0].find("Date"), std::string::npos) << "headings again on the second page";
    EXPECT_NE(first.back().find("1 / 2"), std::string::npos);
    EXPECT_NE(second.back().find("2 / 2"), std::string::npos);
    // The search starts at the form feed, so only the second page is checked for the title.
    EXPECT_EQ(text.find("VARDO", breakAt), std::string::npos) << "the title only on the first page";

    // The comment column starts where its heading does, and the long comment wraps inside it.
    const auto commentAt = second[0].find("Comment");
    ASSERT_NE(commentAt, std::string::npos);
    int commentLines = 0;
    for (const auto& line : first) {
        for (const char* piece : {"a long", "and a second line"})
            if (line.find(piece) != std::string::npos) EXPECT_EQ(line.find(piece), commentAt) << line;
        // Keeps only the lines that reach the comment column; the page number, the creation line,
        // the title and the dashed rules are skipped because they can reach past it without being
        // part of the column.
        if (line.size() > commentAt && line.find("1 / 2") == std::string::npos &&
            line.find("(report") == std::string::npos && line.find("VARDO") == std::string::npos &&
            line.find_first_not_of('-') != std::string::npos) {
            EXPECT_LE(line.size() - commentAt, 40u) << line;
            ++commentLines;
        }
    }
    // The long first line makes at least two pieces, and the text after the CRLF adds one more.
    EXPECT_GE(commentLines, 3) << "the comment's first line wraps, its second line follows";
}

TEST_F(ReportExports, TextWithoutPageBreaksIsOnePageWithoutNumbers) {
    // An empty list of page starts gives a single page with no form feed and no "n / m" footer.
    const std::string text = collect([&](const ReportSink& s) { return writeReportText(*content, {}, s); });
    EXPECT_EQ(text.find('\f'), std::string::npos);
    EXPECT_EQ(text.find(" / "), std::string::npos);
    for (const auto& r : fixture.h)
        EXPECT_NE(text.find(dateText(r) + "  " + timeText(r) + "  " + numberText(r)), std::string::npos);
    EXPECT_NE(text.find("and a second line"), std::string::npos);
}

// With statistics the exports are the same up to the end of the rows, then the statistics follow.
TEST_F(ReportExports, StatisticsFollowTheRowsInBothExports) {
    ReportRequest r;
    r.kind = ResultKind::H;
    r.rows = {0, 3};
    r.options = {true, true, true, true};
    r.projectComment = "Мост";
    const auto withStatistics = ReportContent::make(project->store(), r);
    const std::string html = collect([&](const ReportSink& s) { return writeReportHtml(*content, s); });
    const std::string htmlOn =
        collect([&](const ReportSink& s) { return writeReportHtml(*withStatistics, s); });
    EXPECT_EQ(html.find("Statistics"), std::string::npos);
    // Adding 18, the length of "</tbody>\n</table>\n", gives the offset just past the rows table
    // in the export without statistics.
    const auto rowsEnd = html.find("</tbody>\n</table>\n") + 18;
    // The style sheet grows; everything from the title to the last row is the same.
    const auto bodyAt = html.find("<body>");
    EXPECT_EQ(htmlOn.substr(htmlOn.find("<body>"), rowsEnd - bodyAt), html.substr(bodyAt, rowsEnd - bodyAt));
    // In the export with statistics, everything after the body part that the two exports share.
    const std::string tail = htmlOn.substr(htmlOn.find("<body>") + rowsEnd - bodyAt);
    EXPECT_EQ(tail.find("<h2>Statistics</h2>\n<table class=\"statistics\">"), 0u) << tail;
    EXPECT_NE(tail.find("<tr><td>Readings</td><td>3</td></tr>"), std::string::npos);
    EXPECT_NE(tail.find("<caption>Histogram of H</caption>"), std::string::npos);
    EXPECT_NE(tail.find("<th>H, mm</th><th>Readings</th>"), std::string::npos);

    const std::string text = collect([&](const ReportSink& s) { return writeReportText(*content, {}, s); });
    const std::string textOn =
        collect([&](const ReportSink& s) { return writeReportText(*withStatistics, {}, s); });
    EXPECT_EQ(text.find("Statistics"), std::string::npos);
    // The text export has no style sheet, so the whole text without statistics must be an exact
    // prefix.
    ASSERT_EQ(textOn.substr(0, text.size()), text);
    const auto lines = linesOf(textOn.substr(text.size()));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Statistics");
    // Both labels are padded to one width, so their numbers begin at the same column.
    EXPECT_EQ(lines[3].substr(0, lines[3].find_first_of("0123456789")).size(),
              lines[4].substr(0, lines[4].find_first_of("0123456789")).size())
        << "values start in one column";
    EXPECT_EQ(lines[3].substr(0, 8), "Readings");
    // The readings count is the last word on its line: 3, one for each record.
    EXPECT_EQ(lines[3].substr(lines[3].find_last_of(' ') + 1), "3");
    EXPECT_NE(textOn.find("Histogram of H"), std::string::npos);
}

// With a 64 KiB file-size limit, writing 200 KiB must fail. The inner block ends before the
// checks, so the limit is lifted and the failed file object is destroyed before anything is read.
TEST(ReportFile, AFailedWriteLeavesNoFileAndTheOldOneWhole) {
    TempDir dir;
    const std::string path = dir.file("Obj5.txt");
    writeFile(path, "old report");
    {
        const std::string big(200 * 1024, 'x');
        FileSizeLimit full(64 * 1024);
        ReportFile file(path);
        // Because && stops early, commit runs only if the write succeeded.
        EXPECT_FALSE(file.write(big) && file.commit());
        EXPECT_FALSE(file.ok());
    }
    EXPECT_EQ(readFile(path), "old report");
    // Only the old report is left, so the failed write removed whatever file it had been writing
    // to.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file left";

    // A path inside folders that do not exist fails when the file is opened, and every later write
    // returns false.
    ReportFile missingFolder(dir.file("no/such/folder/Obj5.txt"));
    EXPECT_FALSE(missingFolder.ok());
    EXPECT_FALSE(missingFolder.write("x"));

    // Without the size limit, the same path is replaced whole after commit.
    ReportFile file(path);
    EXPECT_TRUE(file.write("new report") && file.commit());
    EXPECT_EQ(readFile(path), "new report");
}

} // namespace
} // namespace vardo::test
