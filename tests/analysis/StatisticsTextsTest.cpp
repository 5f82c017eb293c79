/*
 * Checks statisticsLines, which turns a CoverStatistics into label and value pairs for display.
 * Values get one decimal with the chosen separator, c5 and c10 are judged against c_min, values
 * that could not be computed get an explanation, and D and Scan add lines of their own. Lines are
 * looked up by label, so a wrong label shows up as "(no line …)" in the failure.
 */
#include "analysis/StatisticsTexts.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Returns the value of the first line with that label, or a marker naming the missing label so
// that EXPECT_EQ prints what was absent.
std::string valueOf(const Lines& lines, const std::string& label) {
    for (const auto& [l, v] : lines)
        if (l == label) return v;
    return "(no line " + label + ")";
}

CoverStatistics sample() {
    CoverStatistics s;
    s.n = 25;
    s.min = static_cast<double>(1.05f); // shown as its table cell shows it
    s.max = 46;
    s.mean = 28.04;
    s.sd = 11.0397;
    s.median = 28;
    s.minCover = 20;
    s.below = 7;
    s.belowShare = 0.28;
    s.c5 = 21.26;
    s.c10 = 19.94;
    return s;
}

TEST(StatisticsTexts, OneDecimalMetOrNotAgainstCMin) {
    const Lines en = statisticsLines(sample(), ResultKind::H, '.', Language::English);
    EXPECT_EQ(valueOf(en, "Readings"), "25");
    EXPECT_EQ(valueOf(en, "Minimum, mm"), "1.1");
    EXPECT_EQ(valueOf(en, "Mean, mm"), "28.0");
    EXPECT_EQ(valueOf(en, "Standard deviation, mm"), "11.0");
    EXPECT_EQ(valueOf(en, "Minimum cover c_min, mm"), "20.0");
    // 7 of 25 readings below 20 is 28 %, shown with one decimal after the count.
    EXPECT_EQ(valueOf(en, "Below c_min"), "7 (28.0 %)");
    // c5 21.26 rounds to 21.3 and is at least c_min 20, so it is met. c10 19.94 is below 20, so it
    // is not met.
    EXPECT_EQ(valueOf(en, "c5 (log-normal), mm"), "21.3 — met");
    EXPECT_EQ(valueOf(en, "c10 (log-normal), mm"), "19.9 — not met");

    const Lines ru = statisticsLines(sample(), ResultKind::H, ',', Language::Russian);
    EXPECT_EQ(valueOf(ru, "Среднее, мм"), "28,0");
    EXPECT_EQ(valueOf(ru, "Ниже c_min"), "7 (28,0 %)");
    EXPECT_EQ(valueOf(ru, "c5 (логнормальное), мм"), "21,3 — выполнено");
    EXPECT_EQ(valueOf(ru, "c10 (логнормальное), мм"), "19,9 — не выполнено");
    // Both languages must give the same number of lines.
    EXPECT_EQ(en.size(), ru.size());
}

TEST(StatisticsTexts, WhatCannotBeComputedIsSaidSo) {
    CoverStatistics few = sample();
    // No c5 or c10 with fewer than 20 readings is explained as too few readings.
    few.n = 19;
    few.c5 = few.c10 = std::nullopt;
    EXPECT_EQ(valueOf(statisticsLines(few, ResultKind::H, '.', Language::English), "c5 (log-normal), mm"),
              "needs 20 readings");
    EXPECT_EQ(valueOf(statisticsLines(few, ResultKind::H, ',', Language::Russian), "c10 (логнормальное), мм"),
              "нужно 20 значений");
    CoverStatistics zero = sample();
    // The same missing values with 25 readings are explained by a value ≤ 0, so the text chosen
    // depends on n.
    zero.c5 = zero.c10 = std::nullopt; // 25 readings, one of them 0
    EXPECT_EQ(valueOf(statisticsLines(zero, ResultKind::H, '.', Language::English), "c5 (log-normal), mm"),
              "none: values ≤ 0");

    // A default CoverStatistics has n 0 and no c_min. The median shows a dash and the Below line
    // is left out.
    const Lines empty = statisticsLines(CoverStatistics{}, ResultKind::H, '.', Language::English);
    EXPECT_EQ(valueOf(empty, "Readings"), "0");
    EXPECT_EQ(valueOf(empty, "Median, mm"), "—");
    EXPECT_EQ(valueOf(empty, "Minimum cover c_min, mm"), "not set");
    EXPECT_EQ(valueOf(empty, "Below c_min"), "(no line Below c_min)") << "no c_min, no share";

    CoverStatistics huge = sample();
    huge.minCover = 1e300; // beyond any float: shown, not converted
    EXPECT_EQ(
        valueOf(statisticsLines(huge, ResultKind::H, '.', Language::English), "Minimum cover c_min, mm"),
        "1e+300");
}

TEST(StatisticsTexts, DiametersAndRunsHaveLinesOfTheirOwn) {
    CoverStatistics d;
    d.n = 3;
    // Each pair is a diameter and its count, and each becomes a line of its own.
    d.diameters = {{10, 1}, {12, 2}};
    const Lines dl = statisticsLines(d, ResultKind::D, '.', Language::English);
    EXPECT_EQ(valueOf(dl, "D = 12 mm"), "2");
    EXPECT_EQ(valueOf(dl, "D = 10 mm"), "1");

    CoverStatistics scan;
    scan.n = 2;
    // Each run is number, count, minimum, maximum and mean. Run 7 is shown as 07, and its mean
    // 30.75 rounds to 30,8. A run with no readings shows only its count.
    scan.runs = {{7, 2, 30, 31.5, 30.75}, {123, 0, 0, 0, 0}};
    const Lines sl = statisticsLines(scan, ResultKind::Scan, ',', Language::Russian);
    EXPECT_EQ(valueOf(sl, "Серия 07"), "n 2; 30,0 … 31,5; среднее 30,8");
    EXPECT_EQ(valueOf(sl, "Серия 123"), "n 0");
    // Run lines appear only for Scan.
    EXPECT_EQ(valueOf(statisticsLines(scan, ResultKind::H, '.', Language::English), "Run 07"),
              "(no line Run 07)");
}

} // namespace
} // namespace vardo
