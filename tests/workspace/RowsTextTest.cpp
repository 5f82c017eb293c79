/*
 * Checks the text and the HTML built from a range of table rows of an opened project. rowsText
 * joins the cells with tabs and ends each row with CR LF. tableClipboardText must equal rowsText
 * over the whole table. rowsHtml puts the same cells into a UTF-8 table under a header row. SetUp
 * writes three H records, one with a spoiled check word, and three scan points forming two runs,
 * then opens the file through the store, so each test reads the rows as the store presents them.
 */
#include "workspace/RowsText.h"

#include "workspace/CellTexts.h"

#include "../project/StoreFixture.h"
#include "ProjectBytes.h"

namespace vardo::test {
namespace {

// Every other field shown in an H row is fixed, so a row's text depends only on number, thickness
// and rebar code. sealRecord runs last, after every field is set.
ResultRecord hRecord(std::uint32_t number, float thickness, std::uint8_t rebar) {
    ResultRecord r = makeRecord(ResultKind::H, number);
    r.Day = 5;
    r.Month = 3;
    r.Year = 24;
    r.Hour = 9;
    r.Minute = 7;
    r.Second = 45;
    r.Diameter = 12;
    r.Thickness = thickness;
    r.RebarType = rebar;
    sealRecord(r);
    return r;
}

class RowsText : public StoreTest {
protected:
    void SetUp() override {
        // XOR with 0x5555 changes the sealed check word, so this record fails its check yet stays
        // in the table.
        ResultRecord damaged = hRecord(3, 7.0f, 2);
        damaged.CheckWord ^= 0x5555;
        writeProject(dir.file("p.expl"), {hRecord(1, 12.36f, 0), hRecord(2, 9.5f, 1), damaged}, {},
                     {makeScanPoint(7, 0), makeScanPoint(7, 1), makeScanPoint(8, 0)});
        ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    }
};

TEST_F(RowsText, RowsAreTabSeparatedLinesEndingCrLfInTableOrder) {
    // Rows 1 to 2 are 0-based and inclusive, so they are the second and third records. With the
    // comma separator, 9.5 prints as 9,5 and 7.0 as 7,0, and codes 1 and 2 print as Wire and Rope.
    EXPECT_EQ(rowsText(store, ResultKind::H, 1, 2, ',', Language::English),
              "05.03.24\t09:07:45\t02\t12\t9,5\tWire\r\n"
              "05.03.24\t09:07:45\t03\t12\t7,0\tRope\r\n")
        << "a record failing its check word is a row of the table, so it is copied too";
    const std::string whole = tableClipboardText(store, ResultKind::H, '.', Language::Russian);
    EXPECT_EQ(whole, rowsText(store, ResultKind::H, 0, 2, '.', Language::Russian));
    // Row 0 shows number 01, thickness 12.36 rounded to 12.4, and code 0 by its Russian name.
    EXPECT_EQ(whole.substr(0, whole.find('\r')), "05.03.24\t09:07:45\t01\t12\t12.4\tСтержни");
    // Three rows give three line feeds, one per CR LF.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 3);
}

TEST_F(RowsText, ScanRowsAreRunsOfFiveCells) {
    // Points 0 and 1 of number 7 form one run and point 0 of number 8 another, so the table has
    // two scan rows.
    ASSERT_EQ(store.scanRunCount(), 2u);
    const std::string text = rowsText(store, ResultKind::Scan, 0, 1, '.', Language::English);
    // Two rows of five cells give two line feeds and four tabs per row, eight in all. The second
    // line alone equals rowsText of row 1, so a row's text does not depend on the rows before it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 8);
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              rowsText(store, ResultKind::Scan, 1, 1, '.', Language::English));
    EXPECT_NE(text.find("\t08\t"), std::string::npos) << text;
}

TEST_F(RowsText, RangesAreCutToTheTable) {
    const std::string all = rowsText(store, ResultKind::H, 0, 2, '.', Language::English);
    // Ranges are cut to the table: -4..99 gives all three rows. A backwards range, a range
    // starting past the last row, and the empty D table each give an empty text.
    EXPECT_EQ(rowsText(store, ResultKind::H, -4, 99, '.', Language::English), all);
    EXPECT_EQ(rowsText(store, ResultKind::H, 2, 1, '.', Language::English), "");
    EXPECT_EQ(rowsText(store, ResultKind::H, 3, 5, '.', Language::English), "");
    EXPECT_EQ(rowsText(store, ResultKind::D, 0, 5, '.', Language::English), "");
}

TEST_F(RowsText, HtmlKeepsTheColumnsUnderTheirHeaders) {
    const std::string html = rowsHtml(store, ResultKind::H, 0, 1, ',', Language::Russian);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<tr><th>Дата</th><th>Время</th><th>Номер</th><th>D, мм</th><th>H, мм</th>"
                        "<th>Арматура</th></tr>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<tr><td>05.03.24</td><td>09:07:45</td><td>02</td><td>12</td><td>9,5</td>"
                        "<td>Проволока</td></tr>"),
              std::string::npos)
        << html;
    std::size_t rows = 0;
    // Searching again from one past each match counts each row start once.
    for (auto at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u) << "the header and two rows";
    // 24 is the length of the closing text, 9 bytes for the table end and 15 for the body and html
    // ends.
    EXPECT_EQ(html.substr(html.size() - 24), "</table>\n</body></html>\n");
    const std::string scan = rowsHtml(store, ResultKind::Scan, 0, 0, '.', Language::English);
    // Scan rows have five cells, and their header ends with the diameter and rebar columns.
    EXPECT_NE(scan.find("<th>D, mm</th><th>Rebar</th></tr>"), std::string::npos) << scan;
}

} // namespace
} // namespace vardo::test
