// The rules a report is made by: which rows, the column widths, the creation line and the names.
#include "ScriptedPrompt.h"

#include "reports/ColumnWidths.h"
#include "reports/Paper.h"
#include "reports/ReportNames.h"
#include "reports/ReportRows.h"

#include <gtest/gtest.h>
#include <numeric>

namespace vardo::test {
namespace {

// One width case. An empty expected list means the function must return nothing, because the
// columns do not fit.
struct WidthCase {
    const char* what;
    int columns;
    std::vector<int> screen;
    ColumnWidthRule rule;
    int avail;
    std::vector<int> expected; // empty: no room
};

TEST(ReportColumnWidths, FollowTheThreeRulesAndScaleToTheAvailableWidth) {
    // The A4 page is 794 units wide (see the paper test), so the margins take 100 of them.
    const int a4 = availableColumnWidth(kA4);
    ASSERT_EQ(a4, 694);
    const std::vector<int> anyScreen{300, 5, 80, 80, 80, 80};
    // Traced: 24/177·694 ≈ 94.1, which gives 94 for the date, and 24/117·694 ≈ 142.4, which gives
    // 142. The first case's widths add up to 690, within 694.
    const WidthCase cases[] = {
        // Date gets 24/177 of the width with comments, 24/117 without, whatever the screen says.
        {"auto, H, comments", 6, anyScreen, {true, true}, a4, {94, 70, 58, 58, 58, 117, 235}},
        {"auto, H", 6, anyScreen, {true, false}, a4, {142, 106, 88, 88, 88, 177}},
        {"auto, Scan, comments", 5, anyScreen, {true, true}, a4, {142, 106, 88, 88, 88, 177}},
        // A column narrowed to 5 pixels still counts 20; the comment column is a third of the sum.
        {"screen, narrowed column",
         6,
         {100, 5, 50, 50, 50, 50},
         {false, false},
         320,
         {100, 20, 50, 50, 50, 50}},
        {"screen, comments", 6, {100, 5, 50, 50, 50, 50}, {false, true}, 426, {100, 20, 50, 50, 50, 50, 106}},
        {"screen, negative stored width",
         5,
         {-40, 20, 20, 20, 20},
         {false, false},
         100,
         {20, 20, 20, 20, 20}},
        {"no room at all", 6, anyScreen, {true, true}, 0, {}},
        {"paper narrower than the margins", 6, anyScreen, {true, false}, -60, {}},
        {"a column would get nothing", 6, anyScreen, {true, true}, 5, {}},
        {"no room for a character", 6, anyScreen, {true, true}, 50, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto widths = reportColumnWidths(c.columns, c.screen, c.rule, c.avail);
        if (c.expected.empty()) {
            EXPECT_FALSE(widths.has_value());
            continue;
        }
        ASSERT_TRUE(widths.has_value());
        EXPECT_EQ(*widths, c.expected);
        // Rounding may leave a few units unused but must never go past the available width.
        EXPECT_LE(std::accumulate(widths->begin(), widths->end(), 0), c.avail);
    }
}

TEST(ReportColumnWidths, HugeStoredWidthsDoNotOverflow) {
    // Six widths of two billion would overflow an int if summed directly, yet the result must
    // still fit in 694 units and keep positive widths.
    const std::vector<int> screen(6, 2'000'000'000);
    const auto widths = reportColumnWidths(6, screen, {false, true}, 694);
    ASSERT_TRUE(widths.has_value());
    EXPECT_LE(std::accumulate(widths->begin(), widths->end(), 0), 694);
    EXPECT_GT(widths->front(), 0);
}

TEST(ReportPaper, WidthsInUnitsOfTheLayout) {
    // The page width and available width are given in layout units. A paper 25 mm wide leaves no
    // room once the margins are taken off.
    EXPECT_EQ(pageWidthUnits(kA4), 794);
    EXPECT_EQ(availableColumnWidth(kLetter), 716);
    EXPECT_LE(availableColumnWidth({25, 297}), 0);
    PaperSize p;
    EXPECT_TRUE(paperNamed("Letter", p));
    EXPECT_EQ(p, kLetter);
    // The lookup does not find "a5", and the test does not check whether p is changed on a miss.
    EXPECT_FALSE(paperNamed("a5", p));
}

// std::tm counts years from 1900 and months from 0, so these fields mean 2024, March 5th, at 9:07.
TEST(ReportTexts, CreationLineInEachLanguagesPattern) {
    std::tm when{};
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    // English puts the year first and pads the day and month to two digits; Russian puts the day
    // first without padding. Both leave the hour unpadded and pad the minutes.
    EXPECT_EQ(creationLine(when, Language::English), "(report created on 2024.03.05, 9:07)");
    EXPECT_EQ(creationLine(when, Language::Russian), "(отчет создан 5.03.2024, 9:07)");
    // Two-digit day and hour, to check that the unpadded fields still take two digits when they
    // need them.
    when.tm_mday = 25;
    when.tm_mon = 11;
    when.tm_hour = 23;
    when.tm_min = 59;
    EXPECT_EQ(creationLine(when, Language::Russian), "(отчет создан 25.12.2024, 23:59)");
}

TEST(ReportTexts, NamesFollowTheProjectFile) {
    // Only the ".expl" ending is removed here; "archive.v2" keeps its ".v2".
    EXPECT_EQ(projectName("/home/u/Projects/Obj5.expl"), "Obj5");
    EXPECT_EQ(projectName("Obj5.expl"), "Obj5");
    EXPECT_EQ(projectName("/p/archive.v2"), "archive.v2");
    EXPECT_EQ(exportFileName("/home/u/Projects/Obj5.expl", "pdf"), "/home/u/Projects/Obj5.pdf");
    EXPECT_EQ(exportFileName("Obj5.expl", "txt"), "Obj5.txt");
    // Page 1 keeps the name; later pages get "_N" before the extension. The dot in "/x.d" belongs
    // to a folder, so it is not taken for an extension.
    EXPECT_EQ(pageFileName("/x/Obj5.png", 1), "/x/Obj5.png");
    EXPECT_EQ(pageFileName("/x/Obj5.png", 2), "/x/Obj5_2.png");
    EXPECT_EQ(pageFileName("/x.d/Obj5", 3), "/x.d/Obj5_3");
    EXPECT_EQ(reportStatusText("Obj5", "Scanning", Language::English),
              "Generated a report on the project \"Obj5\". Tab \"Scanning\"");
    EXPECT_EQ(reportStatusText("Obj5", "Сканирование", Language::Russian),
              "Сформирован отчет по проекту \"Obj5\". Вкладка \"Сканирование\"");
}

// The expected RowRange is a start and a count, so rows 3–7 are {2, 5}.
struct RowsCase {
    const char* what;
    std::optional<Selection> selection;
    std::size_t results;
    std::optional<Answer> answer; // the question is asked only with an answer
    RowRange expected;
};

TEST(ReportRows, WholeTableOrTheSelectedBlock) {
    const RowsCase cases[] = {
        {"one row selected: no question, whole table", Selection{4, 4}, 10, {}, {0, 10}},
        {"nothing selected", std::nullopt, 10, {}, {0, 10}},
        {"rows 3-7, Yes: exactly those five", Selection{2, 6}, 10, Answer::Yes, {2, 5}},
        {"rows 3-7 selected upwards, Yes", Selection{6, 2}, 10, Answer::Yes, {2, 5}},
        {"rows 3-7, No: every row", Selection{2, 6}, 10, Answer::No, {0, 10}},
        {"a block reaching past the table is cut", Selection{8, 30}, 10, Answer::Yes, {8, 2}},
        {"an empty table: title and headings only", Selection{0, 0}, 0, {}, {0, 0}},
        {"one result", Selection{0, 0}, 1, {}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompt prompt;
        // Every case checks the prompt: a box that was not scripted fails, and done() fails if the
        // scripted question was never asked.
        if (c.answer) prompt.expect("Generate a report on the selected block?", *c.answer);
        EXPECT_EQ(chooseReportRows(c.selection, c.results, prompt, Language::English), c.expected);
        EXPECT_TRUE(prompt.done());
    }
}

} // namespace
} // namespace vardo::test
