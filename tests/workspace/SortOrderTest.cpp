/*
 * Checks sortPermutation and sortScanPermutation. They return the new order of row indices after
 * sorting a block of a record mirror by one key. The file also checks the mapping from table
 * columns to keys and the texts reported after a sort. Records are built from a Row with shared
 * defaults, so each case differs only in the fields it sets. Results are whole permutations:
 * indices outside the block keep their places, equal keys keep their order whichever way the block
 * is sorted, and NaN thickness goes last in both directions.
 */
#include "workspace/SortOrder.h"

#include "RecordFactory.h"

#include <gtest/gtest.h>
#include <limits>

namespace vardo {
namespace {

using Order = std::vector<std::int32_t>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A record that differs from the default only where a case says so.
struct Row {
    // Two rows that set no field therefore compare equal on every key.
    std::uint8_t day = 1, month = 1, year = 24, hour = 10, minute = 0, second = 0;
    std::uint32_t number = 1;
    std::uint16_t diameter = 10;
    float thickness = 20.0f;
    std::uint8_t rebar = 0;
};

ResultRecord record(const Row& row) {
    ResultRecord r = test::makeRecord(ResultKind::H, row.number);
    r.Day = row.day;
    r.Month = row.month;
    r.Year = row.year;
    r.Hour = row.hour;
    r.Minute = row.minute;
    r.Second = row.second;
    r.Diameter = row.diameter;
    r.Thickness = row.thickness;
    r.RebarType = row.rebar;
    sealRecord(r);
    return r;
}

RecordMirror mirror(const std::vector<Row>& rows) {
    RecordMirror m;
    for (const Row& row : rows)
        m.push_back(record(row));
    return m;
}

Order sortAll(const std::vector<Row>& rows, SortKey key, bool descending = false,
              Language lang = Language::English) {
    // Sorts the whole list, from the first index to the last.
    return sortPermutation(mirror(rows), 0, static_cast<int>(rows.size()) - 1, key, descending, lang);
}

Row date(std::uint8_t d, std::uint8_t m, std::uint8_t y, std::uint8_t hour = 10, std::uint8_t minute = 0) {
    // Designated initialisers set only the named fields, and the rest keep the Row defaults, so
    // every date row keeps number 1.
    return Row{.day = d, .month = m, .year = y, .hour = hour, .minute = minute};
}
Row number(std::uint32_t n) {
    return Row{.number = n};
}
Row thickness(float h) {
    return Row{.thickness = h};
}
Row rebar(std::uint8_t code) {
    return Row{.rebar = code};
}

TEST(SortOrder, ComparisonRules) {
    struct Case {
        const char* what;
        SortKey key;
        bool descending;
        Language lang;
        std::vector<Row> rows;
        Order order;
    };
    // order[i] is the index in rows of the record placed at position i. In the first case,
    // 31.12.23 (index 1) comes first, then 1.1.24, 2.1.24 and 1.2.24, giving 1 0 2 3.
    const Language en = Language::English, ru = Language::Russian;
    // Year 100 follows 99 and hour 200 follows 30, so the fields compare as numbers. 0x80000000
    // and 0xFFFFFFFF follow 5, so numbers compare unsigned. In the -0 case, 0 and -0 keep their
    // order behind -0.1.
    const Case cases[] = {
        {"year before month before day",
         SortKey::DateTime,
         false,
         en,
         {date(1, 1, 24), date(31, 12, 23), date(2, 1, 24), date(1, 2, 24)},
         {1, 0, 2, 3}},
        {"equal dates by time",
         SortKey::DateTime,
         false,
         en,
         {date(5, 3, 24, 11, 0), date(5, 3, 24, 9, 30), date(5, 3, 24, 9, 7)},
         {2, 1, 0}},
        {"two-digit fields as numbers, not as texts",
         SortKey::DateTime,
         false,
         en,
         {date(1, 1, 100), date(1, 1, 99), date(1, 1, 24, 200), date(1, 1, 24, 30)},
         {3, 2, 1, 0}},
        {"date-time descending",
         SortKey::DateTime,
         true,
         en,
         {date(31, 12, 23), date(1, 1, 24), date(1, 1, 24, 11)},
         {2, 1, 0}},
        {"numbers as numbers, 100 after 99",
         SortKey::DateTimeNumber,
         false,
         en,
         {number(100), number(99), number(7)},
         {2, 1, 0}},
        {"date and time before the number",
         SortKey::DateTimeNumber,
         false,
         en,
         {Row{.year = 25, .number = 1}, Row{.year = 24, .number = 500}},
         {1, 0}},
        {"numbers as unsigned 32-bit",
         SortKey::Number,
         false,
         en,
         {number(0xFFFFFFFFu), number(0x80000000u), number(5)},
         {2, 1, 0}},
        {"diameter",
         SortKey::Diameter,
         true,
         en,
         {Row{.diameter = 8}, Row{.diameter = 40}, Row{.diameter = 12}},
         {1, 2, 0}},
        {"thickness as numbers",
         SortKey::Thickness,
         false,
         en,
         {thickness(10.0f), thickness(9.5f), thickness(-1.0f)},
         {2, 1, 0}},
        {"NaN after everything, Inf and huge values in their numeric place",
         SortKey::Thickness,
         false,
         en,
         {thickness(kNaN), thickness(kInf), thickness(1e20f), thickness(200.0f), thickness(-kInf)},
         {4, 3, 2, 1, 0}},
        {"NaN last also descending",
         SortKey::Thickness,
         true,
         en,
         {thickness(kNaN), thickness(5.0f), thickness(kInf), thickness(-kNaN)},
         {2, 1, 0, 3}},
        {"-0 and 0 are equal",
         SortKey::Thickness,
         false,
         en,
         {thickness(0.0f), thickness(-0.0f), thickness(-0.1f)},
         {2, 0, 1}},
        {"rebar by English names: Lock Rod Rope Wire",
         SortKey::Rebar,
         false,
         en,
         {rebar(0), rebar(1), rebar(2), rebar(3)},
         {3, 0, 2, 1}},
        {"rebar by Russian names: Канаты Проволока Пряди Стержни",
         SortKey::Rebar,
         false,
         ru,
         {rebar(0), rebar(1), rebar(2), rebar(3)},
         {2, 1, 3, 0}},
        {"a bar type without a name shows an empty cell and sorts first",
         SortKey::Rebar,
         false,
         en,
         {rebar(0), rebar(9)},
         {1, 0}},
    };
    // NaN thickness goes last even when descending: Inf, 5, NaN, -NaN. Rebar sorts by the name
    // shown in the chosen language, so codes 0 to 3 order as 3 0 2 1 in English and 2 1 3 0 in
    // Russian, and code 9, which has no name, comes first.
    for (const auto& c : cases)
        EXPECT_EQ(sortAll(c.rows, c.key, c.descending, c.lang), c.order) << c.what;
}

TEST(SortOrder, EqualKeysKeepTheirOrderInBothDirections) {
    // B, B', A: the exchange sort of old gave A, B', B.
    const std::vector<Row> rows = {Row{.number = 2, .diameter = 20}, Row{.number = 3, .diameter = 20},
                                   Row{.number = 1, .diameter = 10}, Row{.number = 4, .diameter = 20}};
    // Diameters are 20, 20, 10, 20. Ascending puts index 2 first. Descending keeps 0, 1, 3 in
    // their order rather than reversing them, so descending is not ascending read backwards.
    EXPECT_EQ(sortAll(rows, SortKey::Diameter), (Order{2, 0, 1, 3}));
    EXPECT_EQ(sortAll(rows, SortKey::Diameter, true), (Order{0, 1, 3, 2}));
    const std::vector<Row> nans = {thickness(kNaN), thickness(1.0f), thickness(kNaN)};
    // The two NaNs keep their order, 0 before 2, behind 1.0.
    EXPECT_EQ(sortAll(nans, SortKey::Thickness, true), (Order{1, 0, 2}));
}

TEST(SortOrder, OnlyTheBlockMoves) {
    const RecordMirror m = mirror({number(9), number(8), number(7), number(6), number(5), number(4)});
    const Language en = Language::English;
    // Indices 2 to 4 hold 7, 6, 5. Sorted, they become 5, 6, 7, which are indices 4, 3, 2, and the
    // rest stay put.
    EXPECT_EQ(sortPermutation(m, 2, 4, SortKey::Number, false, en), (Order{0, 1, 4, 3, 2, 5}));
    // Cut to the table; fewer than two rows sort nothing.
    EXPECT_EQ(sortPermutation(m, 4, 99, SortKey::Number, false, en), (Order{0, 1, 2, 3, 5, 4}));
    // -5..1 is cut to 0..1, which swaps 9 and 8, just as 4..99 above was cut to 4..5.
    EXPECT_EQ(sortPermutation(m, -5, 1, SortKey::Number, false, en), (Order{1, 0, 2, 3, 4, 5}));
    // A single row, a backwards range and ranges wholly past either end all leave the identity
    // order.
    for (const auto& [first, last] : {std::pair{3, 3}, {4, 2}, {6, 9}, {-3, -1}})
        EXPECT_EQ(sortPermutation(m, first, last, SortKey::Number, false, en), (Order{0, 1, 2, 3, 4, 5}))
            << first << ".." << last;
    // An empty mirror gives an empty permutation, not one of length six.
    EXPECT_TRUE(sortPermutation(RecordMirror{}, 0, 5, SortKey::Number, false, en).empty());
}

TEST(SortOrder, ScanRunsSortByTheirFirstPoint) {
    RecordMirror points;
    for (const std::uint32_t n : {30u, 30u, 10u, 20u, 20u, 20u})
        points.push_back(record(number(n)));
    points.push_back(record(Row{.number = 5, .thickness = kNaN}));
    // Runs are found through their byte offsets. 6400 lies past the seven points, so run 3 has no
    // first point to compare.
    const std::vector<ScanIndexEntry> runs = {
        {30, 0, 2, 0}, {10, 64, 1, 0}, {20, 96, 3, 0}, {99, 6400, 1, 0}, {5, 192, 1, 0}};
    const Language en = Language::English;
    // Ascending by number gives runs 5, 10, 20 and 30, which are indices 4 1 2 0, and then the run
    // with no first point.
    EXPECT_EQ(sortScanPermutation(points, runs, 0, 4, SortKey::Number, false, en), (Order{4, 1, 2, 0, 3}))
        << "a run whose first point lies beyond the archive sorts last";
    // Descending over runs 0..2 gives 30, 20, 10, which are indices 0 2 1, and runs 3 and 4
    // outside the block stay put.
    EXPECT_EQ(sortScanPermutation(points, runs, 0, 2, SortKey::Number, true, en), (Order{0, 2, 1, 3, 4}));
}

TEST(SortOrder, ColumnsAndTheirTexts) {
    struct Case {
        ResultKind kind;
        int column;
        SortKey key;
        const char* text;
    };
    // Columns 0 and 1 both map to DateTime. In Scan rows, columns 3 and 4 carry the diameter and
    // rebar. Columns past the known ones map to DateTimeNumber.
    const Case cases[] = {
        {ResultKind::H, 0, SortKey::DateTime, "The table is sorted by the column \"Date-Time\""},
        {ResultKind::H, 1, SortKey::DateTime, "The table is sorted by the column \"Date-Time\""},
        {ResultKind::D, 2, SortKey::Number, "The table is sorted by the column \"Number\""},
        {ResultKind::H, 3, SortKey::Diameter, "The table is sorted by the column \"D, mm\""},
        {ResultKind::H, 4, SortKey::Thickness, "The table is sorted by the column \"H, mm\""},
        {ResultKind::H, 5, SortKey::Rebar, "The table is sorted by the column \"Rebar\""},
        {ResultKind::Scan, 4, SortKey::Rebar, "The table is sorted by the column \"Rebar\""},
        {ResultKind::Scan, 5, SortKey::DateTimeNumber,
         "The block is sorted by the columns \"Date-Time-Number\""},
        {ResultKind::H, 6, SortKey::DateTimeNumber,
         "The block is sorted by the columns \"Date-Time-Number\""},
        {ResultKind::H, 7, SortKey::DateTimeNumber,
         "The block is sorted by the columns \"Date-Time-Number\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sortKeyOfColumn(c.kind, c.column), c.key) << c.column;
        // With the flag false, the known columns read "The table is sorted by the column".
        // DateTimeNumber always reads "The block is sorted by the columns", whatever the flag.
        EXPECT_EQ(sortResultText(false, c.kind, c.column, Language::English), c.text) << c.column;
    }
    // With the flag true, the Russian text uses the block wording and names a single column.
    EXPECT_EQ(sortResultText(true, ResultKind::D, 0, Language::Russian),
              "Блок отсортирован по столбцу \"Дата-Время\"");
    EXPECT_EQ(sortResultText(true, ResultKind::Scan, 3, Language::Russian),
              "Блок отсортирован по столбцу \"D, мм\"");
    EXPECT_EQ(sortProgressText(true, Language::English), "Block sorting...");
    EXPECT_EQ(sortProgressText(false, Language::Russian), "Сортировка таблицы...");
}

} // namespace
} // namespace vardo
