/*
 * Checks how coverHistogram picks a bin width and a start for a set of cover values, and how it
 * counts them. The width is the smallest step that keeps the bins within kMaxHistogramBins, and in
 * every case the start is a multiple of the width. Non-finite values are skipped, and extreme
 * values neither inflate the bin count nor go uncounted. The last test uses the store overload,
 * which takes a range of table rows and counts only records that are readings.
 */
#include "analysis/Histogram.h"

#include "AnalysisFixture.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace vardo::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Histogram, TheSmallestBinWidthThatGivesAtMost40Bins) {
    struct Case {
        std::vector<float> values;
        double width, start;
        std::size_t bins;
    };
    // For example, 12.3 to 35.2 at width 1 starts at 12 and needs bins 12 to 35, which is 24. From
    // 0 to 40, width 1 would need 41 bins, so width 2 gives 21. From 10 to 410, width 20 starts at
    // 0 and ends in bin 20, which makes 21.
    const Case cases[] = {
        {{12.3f, 35.2f}, 1, 12, 24}, {{0, 39.9f}, 1, 0, 40},
        {{0, 40}, 2, 0, 21},         {{-5, 30}, 1, -5, 36},
        {{10, 150}, 5, 10, 29},      {{10, 400}, 10, 10, 40},
        {{10, 410}, 20, 0, 21}, // beyond 10 mm the same steps go on
        {{30, 30, 30}, 1, 30, 1},    {{30, kNaN, kInf, -kInf}, 1, 30, 1},
    };
    for (const auto& c : cases) {
        const Histogram h = coverHistogram(c.values);
        // 1 % size picks the second value, or the first for a one-value list, for the failure
        // message.
        EXPECT_EQ(h.binWidth, c.width) << c.values.front() << ".." << c.values[1 % c.values.size()];
        EXPECT_EQ(h.start, c.start) << c.values.front();
        EXPECT_EQ(h.counts.size(), c.bins) << c.values.front();
    }
}

TEST(Histogram, EveryFiniteValueLandsInItsBin) {
    std::vector<float> values;
    // Gives 500 values between 7.5 and 68.7 in steps of 0.1, visited out of order by stepping 37
    // modulo 613. The NaN appended after them must be ignored.
    for (int i = 0; i < 500; ++i)
        values.push_back(7.5f + static_cast<float>((i * 37) % 613) / 10.0f);
    values.push_back(kNaN);
    const Histogram h = coverHistogram(values);
    ASSERT_LE(h.counts.size(), kMaxHistogramBins);
    std::vector<std::size_t> expected(h.counts.size());
    for (const float v : values) {
        if (!std::isfinite(v)) continue;
        // Recomputes each bin with the same floor rule. ASSERT_LT checks that even the largest
        // value falls inside the last bin.
        const auto bin = static_cast<std::size_t>(std::floor((v - h.start) / h.binWidth));
        ASSERT_LT(bin, expected.size()) << v;
        ++expected[bin];
    }
    EXPECT_EQ(h.counts, expected);
}

TEST(Histogram, AWildReadingDoesNotMakeMillionsOfBins) {
    // Values of huge magnitude and both signs keep the bins within the limit, yet all four values
    // are still counted in some bin.
    const Histogram h = coverHistogram(std::vector<float>{5, 25, 1e20f, -3e38f});
    EXPECT_LE(h.counts.size(), kMaxHistogramBins);
    EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), std::size_t{0}), 4u);
}

TEST(Histogram, NothingCountedGivesNoBins) {
    // An empty list and a list holding only NaN give no bins at all.
    EXPECT_TRUE(coverHistogram(std::vector<float>{}).counts.empty());
    EXPECT_TRUE(coverHistogram(std::vector<float>{kNaN}).counts.empty());
}

using AnalysisHistogram = AnalysisTest;

TEST_F(AnalysisHistogram, TakesTheCountedRecordsOfTheRows) {
    // Reading 2, built with false, has a wrong check word and is left out. The values 10, 12 and
    // 30 then give width 1 from 10 and bins 10 to 30, which is 21.
    open({reading(ResultKind::H, 1, 10), reading(ResultKind::H, 2, 500, false), reading(ResultKind::H, 3, 12),
          reading(ResultKind::H, 4, 30)},
         {}, {});
    const Histogram all = coverHistogram(store, ResultKind::H, 0, -1);
    EXPECT_EQ(all.binWidth, 1);
    EXPECT_EQ(all.counts.size(), 21u) << "the record with a wrong check word is not a reading";
    // Rows 0 to 2 include the rejected record, so only 10 and 12 count: three bins holding 1, 0
    // and 1.
    const Histogram two = coverHistogram(store, ResultKind::H, 0, 2);
    EXPECT_EQ(two.counts, (std::vector<std::size_t>{1, 0, 1}));
}

} // namespace
} // namespace vardo::test
