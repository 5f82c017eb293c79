// The band layout of a report: rows that wrap, rows taller than a page, page counts, lazy pagination.
#include "../reports/ReportProject.h"
#include "TempDir.h"

#include "ReportExport.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include "reports/ReportContent.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>

namespace vardo::test {
namespace {

using gui::ReportLayout;

std::string manyLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "line " + std::to_string(i) + (i < n ? "\r\n" : "");
    return s;
}

// Runs pdftotext -layout on the file, with its path in single quotes, and reads the text from the
// pipe. It returns an empty string when the command fails, which the tests take to mean the tool
// is missing.
std::string pdfText(const std::string& pdf) {
    FILE* p = ::popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    return ::pclose(p) == 0 ? out : std::string();
}

class ReportLayoutTest : public ::testing::Test {
protected:
    // Each call rebuilds the layout, content and store. The comments map a row index in fixture.h
    // to that row's comment text. The fourth option flag turns the statistics on.
    void make(std::uint32_t rows, std::map<std::size_t, std::string> comments = {}, PaperSize paper = kA4,
              bool statistics = false) {
        // The dependents are released before what they were built from: layout first, then
        // content, then store.
        layout.reset();
        content.reset();
        project.reset(); // one store on the project at a time
        fixture.h = hRecords(rows);
        for (const auto& [row, text] : comments)
            fixture.hComments[CommentKey(fixture.h[row])] = text;
        // Each call gets a new numbered subfolder, so one store's files never meet another's.
        const std::string folder = dir.file(std::to_string(++made));
        std::filesystem::create_directories(folder);
        project = std::make_unique<ReportStore>(folder, fixture);
        ReportRequest r;
        r.kind = ResultKind::H;
        r.rows = {0, rows};
        r.options = {true, true, true, statistics};
        r.paper = paper;
        content = ReportContent::make(project->store(), r);
        ASSERT_TRUE(content.has_value());
        layout = std::make_unique<ReportLayout>(*content);
    }
    // Every piece of every page, in order.
    std::vector<ReportLayout::Piece> allPieces() {
        // Paginating everything first makes pageCount() and pieces() cover the whole report.
        layout->paginateAll();
        std::vector<ReportLayout::Piece> out;
        for (int p = 0; p < layout->pageCount(); ++p)
            for (const auto& piece : layout->pieces(p))
                out.push_back(piece);
        return out;
    }

    TempDir dir;
    int made = 0;
    ReportProjectFixture fixture;
    std::unique_ptr<ReportStore> project;
    std::optional<ReportContent> content;
    std::unique_ptr<ReportLayout> layout;
};

TEST_F(ReportLayoutTest, ARowGrowsToItsTallestWrappedCell) {
    make(4, {{1, "three\r\nshort\r\nlines"},
             {2, "a comment long enough to need more than one line in the comment column of the report"}});
    const auto pieces = allPieces();
    ASSERT_EQ(layout->pageCount(), 1);
    // Piece 0 is the title band, so piece i + 1 belongs to row i.
    ASSERT_EQ(pieces.size(), 5u) << "the title band and four rows";
    const double line = layout->measure(gui::ReportFont::Cell).lineHeight();
    EXPECT_EQ(pieces[1].height, ReportLayout::kMinBandHeight) << "one line fits the 20-unit band";
    EXPECT_EQ(pieces[2].lineCount, 3);
    // Row 1's three CRLF lines set its height to three line heights plus two kGapY gaps.
    EXPECT_DOUBLE_EQ(pieces[2].height, 3 * line + 2 * ReportLayout::kGapY);
    EXPECT_GE(pieces[3].lineCount, 2);
    // Each row's top equals the previous row's top plus its height.
    EXPECT_EQ(pieces[4].top, pieces[3].top + pieces[3].height) << "rows follow without gaps";
}

TEST_F(ReportLayoutTest, ARowTallerThanAPageIsSplitBetweenLinesAndNothingIsLost) {
    make(3, {{1, manyLines(150)}});
    const auto pieces = allPieces();
    // A row of 150 lines cannot fit on one page, so the layout needs at least three pages.
    EXPECT_GE(layout->pageCount(), 3);
    int lines = 0;
    for (const auto& p : pieces) {
        if (p.item != 1) continue;
        // Every piece of row 1 starts at the line where the previous piece ended: the first at 0,
        // the next at the first piece's lineCount, and so on. The pieces must add up to all 150
        // lines.
        EXPECT_EQ(p.firstLine, lines) << "each piece goes on where the last stopped";
        lines += p.lineCount;
        // No piece may reach past the content height, minus the heading height and 20 units. The
        // 1e-6 allows for floating-point sums.
        EXPECT_LE(p.top + p.height,
                  layout->geometry().content.height() - layout->headingHeight() - 20 + 1e-6);
    }
    EXPECT_EQ(lines, 150);
    EXPECT_EQ(pieces.back().item, 2) << "the row after it follows";

    const std::string pdf = dir.file("Obj5.pdf");
    ASSERT_EQ(gui::exportReport(*layout, gui::ExportFormat::Pdf, pdf).status,
              gui::ExportOutcome::Status::Written);
    const std::string text = pdfText(pdf);
    if (text.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (int i = 1; i <= 150; ++i)
        EXPECT_NE(text.find("line " + std::to_string(i) + "\n"), std::string::npos) << "line " << i;
    // The page numbers' blanks are positioned glyphs that pdftotext may or may not print.
    std::string flat = text;
    // Spaces are removed before the search, so the last page's "N/N" number is found however
    // pdftotext spaces it.
    flat.erase(std::remove(flat.begin(), flat.end(), ' '), flat.end());
    const std::string last = std::to_string(layout->pageCount());
    EXPECT_NE(flat.find("\n" + last + "/" + last + "\n"), std::string::npos);
}

TEST_F(ReportLayoutTest, PagesAreFoundLazilyAndRowsMapToTheirPages) {
    make(3000);
    // A zero time budget runs a single pagination step.
    layout->paginate(std::chrono::milliseconds(0));
    EXPECT_FALSE(layout->done());
    EXPECT_LT(layout->pageCount(), 5) << "a step lays out a page or a few, not the report";
    EXPECT_EQ(layout->pageOfRow(0), 0);
    // pageOfRow is asked while pagination is unfinished. The result must match the last page found
    // after full pagination.
    const int ofLast = layout->pageOfRow(2999);
    layout->paginateAll();
    ASSERT_TRUE(layout->done());
    EXPECT_EQ(ofLast, layout->pageCount() - 1);
    // 20-unit rows: the first page holds fewer because of the title band.
    const auto firsts = layout->pageFirstRows();
    ASSERT_EQ(static_cast<int>(firsts.size()), layout->pageCount());
    EXPECT_EQ(firsts[0], 0u);
    // With 20-unit rows, a full page holds 50 rows, so page 3 starts 50 rows after page 2. Page 1
    // holds fewer rows because of the title band.
    EXPECT_EQ(firsts[2] - firsts[1], 50u);
    EXPECT_LT(firsts[1], 50u);
    EXPECT_EQ(layout->pageOfRow(firsts[1]), 1);
    // The rows on either side of the page boundary must map to pages 0 and 1.
    EXPECT_EQ(layout->pageOfRow(firsts[1] - 1), 0);
}

TEST_F(ReportLayoutTest, EmptyReportIsOnePageAndAPageTooShortIsRefused) {
    make(0);
    layout->paginateAll();
    EXPECT_EQ(layout->pageCount(), 1);
    EXPECT_EQ(layout->pieces(0).size(), 1u) << "the title band only";

    // Paper 40 mm high cannot hold the margins and a band. fits() reports false and the layout
    // makes no pages.
    make(3, {}, PaperSize{210, 40});
    EXPECT_FALSE(layout->fits());
    EXPECT_EQ(layout->pageCount(), 0);
}

// The statistics take a page of their own when the rows fill the last one; that page has no column
// headings, the heading never ends a page, and every line is laid out once, the histogram last.
TEST_F(ReportLayoutTest, StatisticsFollowTheRowsOnAsManyPagesAsTheyNeed) {
    // A 200-row report is laid out only to learn how many rows fill the first page.
    make(200);
    const auto rowsOnFirstPage = static_cast<std::uint32_t>(layout->pageFirstRows()[1]);
    make(rowsOnFirstPage);
    layout->paginateAll();
    ASSERT_EQ(layout->pageCount(), 1) << "the rows fill one page";
    // The same number of rows, plus statistics, pushes the statistics onto a second page.
    make(rowsOnFirstPage, {}, kA4, true);
    const auto pieces = allPieces();
    ASSERT_EQ(layout->pageCount(), 2);
    EXPECT_TRUE(layout->hasHeadings(0));
    EXPECT_FALSE(layout->hasHeadings(1));
    // pageFirstRows() has one entry, because the second page holds statistics and no rows.
    EXPECT_EQ(layout->pageFirstRows().size(), 1u) << "the text export's pages hold rows";
    for (int page = 0; page < layout->pageCount(); ++page)
        EXPECT_NE(layout->elementOf(layout->pieces(page).back().item),
                  ReportLayout::Element::StatisticsHeading);
    const auto& lines = content->statistics()->lines;
    std::vector<int> seen(lines.size());
    // Each statistics line is counted once for every piece that shows it. The test expects every
    // count to be exactly 1.
    for (const auto& p : pieces)
        if (layout->elementOf(p.item) == ReportLayout::Element::StatisticsLine)
            ++seen[layout->statisticsLine(p.item)];
    EXPECT_EQ(seen, std::vector<int>(lines.size(), 1));
    EXPECT_EQ(layout->elementOf(pieces.back().item), ReportLayout::Element::Histogram);

    const std::string pdf = dir.file("Obj5.pdf");
    ASSERT_EQ(gui::exportReport(*layout, gui::ExportFormat::Pdf, pdf).status,
              gui::ExportOutcome::Status::Written);
    const std::string text = pdfText(pdf);
    if (text.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Everything after the first form feed is the second page's text.
    const auto secondPage = text.find('\f');
    ASSERT_NE(secondPage, std::string::npos);
    const std::string last = text.substr(secondPage);
    EXPECT_EQ(last.find("Date"), std::string::npos) << last;
    EXPECT_NE(last.find("Statistics"), std::string::npos) << last;
    EXPECT_NE(last.find("Readings"), std::string::npos);
    // The row count appears among the statistics, for example as the number of readings.
    EXPECT_NE(last.find(std::to_string(rowsOnFirstPage)), std::string::npos);
    std::string flat = last;
    flat.erase(std::remove(flat.begin(), flat.end(), ' '), flat.end());
    EXPECT_NE(flat.find("2/2"), std::string::npos);
}

// Painting a page at any resolution draws the same lines: what the layout counted is what is drawn.
TEST_F(ReportLayoutTest, PagesPaintAtAnyResolution) {
    make(60, {{3, manyLines(4)}});
    layout->paginateAll();
    for (const double dpi : {48.0, 96.0, 300.0}) {
        // geometry().page is in units of 1/96 inch and is scaled by dpi / 96; at 48 dpi the image
        // is half that size.
        QImage image((layout->geometry().page * (dpi / 96)).toSize(), QImage::Format_RGB32);
        // Dots per metre are dpi / 0.0254; 96 dpi gives 3779, which useReportUnits can read from
        // the device.
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter p(&image);
        gui::useReportUnits(p);
        gui::paintReportPage(p, *layout, 1);
        p.end();
        // The frame of the first heading cell starts at the left margin, 20 mm in.
        const int x = static_cast<int>(20 / 25.4 * dpi + 0.5);
        // The row sits 10 mm down plus 5 units of 1/96 inch; at 96 dpi, 37.8 + 5 = 42.8 truncates
        // to 42.
        const int y = static_cast<int>((10 / 25.4 + 5.0 / 96) * dpi);
        bool dark = false;
        // The five pixels from x - 2 to x + 2 are checked, and any one with gray below 200 counts,
        // which absorbs rounding at each resolution.
        for (int dx = -2; dx <= 2; ++dx)
            dark = dark || qGray(image.pixel(x + dx, y)) < 200;
        EXPECT_TRUE(dark) << dpi << " dpi";
    }
}

} // namespace
} // namespace vardo::test
