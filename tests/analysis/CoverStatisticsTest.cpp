/*
 * Holds coverStatistics against a plain computation over a sorted copy, for both the store-backed
 * form and the form that takes a list of values. Each case becomes an H archive opened in the
 * fixture. The expected values come from the selected rows that have a valid check word and a
 * finite value. The values form is given every valid value, NaN and infinities included, so it has
 * to skip non-finite values itself. Further tests pin down known results, failing records through
 * reorder, delete and undo, the D diameter counts and the scan runs.
 */
#include "analysis/CoverStatistics.h"

#include "AnalysisFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace vardo::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Reading {
    float h;
    // valid false gives the row's record a wrong check word.
    bool valid = true;
};

// The textbook computation over a sorted copy, to hold the fast one against.
struct Reference {
    std::size_t n = 0;
    double min = 0, max = 0, mean = 0, sd = 0, median = 0, belowShare = 0;
    std::size_t below = 0;
    std::optional<double> c5, c10;
};

// Divides by n − 1 (sample deviation), so callers pass at least two values.
double sampleSd(const std::vector<double>& v) {
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    double squares = 0;
    for (const double x : v)
        squares += (x - mean) * (x - mean);
    return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

// v is taken by value, so the sort does not touch the caller's list.
Reference reference(std::vector<double> v, double minCover) {
    Reference r;
    std::sort(v.begin(), v.end());
    r.n = v.size();
    if (r.n == 0) return r;
    r.min = v.front();
    r.max = v.back();
    r.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(r.n);
    r.sd = r.n > 1 ? sampleSd(v) : 0;
    // For {10, 20}, n = 2 gives (10 + 20) / 2 = 15; an odd n takes the middle value.
    r.median = r.n % 2 ? v[r.n / 2] : (v[r.n / 2 - 1] + v[r.n / 2]) / 2;
    // A NaN minimum fails > 0, so it sets nothing, just like a negative one.
    if (minCover > 0) {
        r.below = static_cast<std::size_t>(
            std::count_if(v.begin(), v.end(), [&](double x) { return x < minCover; }));
        r.belowShare = static_cast<double>(r.below) / static_cast<double>(r.n);
    }
    // The log fit needs at least 20 values, all positive (front is the smallest after the sort).
    // 1.6449 and 1.2816 are the standard normal 5% and 10% quantiles.
    if (r.n >= 20 && v.front() > 0) {
        std::vector<double> logs;
        for (const double x : v)
            logs.push_back(std::log(x));
        const double mu = std::accumulate(logs.begin(), logs.end(), 0.0) / static_cast<double>(r.n);
        const double sigma = sampleSd(logs);
        r.c5 = std::exp(mu - 1.6449 * sigma);
        r.c10 = std::exp(mu - 1.2816 * sigma);
    }
    return r;
}

void expectClose(double actual, double expected, const std::string& what) {
    // The tolerance is relative above 1 and absolute (1e-9) below it.
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

void expectMatches(const CoverStatistics& s, const Reference& r, const std::string& name) {
    ASSERT_EQ(s.n, r.n) << name;
    EXPECT_EQ(s.below, r.below) << name;
    expectClose(s.belowShare, r.belowShare, name + ": share");
    EXPECT_EQ(s.c5.has_value(), r.c5.has_value()) << name;
    EXPECT_EQ(s.c10.has_value(), r.c10.has_value()) << name;
    if (s.c5 && r.c5) expectClose(*s.c5, *r.c5, name + ": c5");
    if (s.c10 && r.c10) expectClose(*s.c10, *r.c10, name + ": c10");
    // With no values, only the counts and the absent c5/c10 are compared.
    if (r.n == 0) return;
    expectClose(s.min, r.min, name + ": min");
    expectClose(s.max, r.max, name + ": max");
    expectClose(s.mean, r.mean, name + ": mean");
    expectClose(s.median, r.median, name + ": median");
    if (r.n > 1) expectClose(s.sd, r.sd, name + ": sd");
}

std::vector<Reading> spread(int count, float from, float step) {
    std::vector<Reading> out;
    for (int i = 0; i < count; ++i)
        out.push_back({from + step * static_cast<float>((i * 7) % count)}); // not in order
    return out;
}

// The fold expression appends each further list to a, in order.
template <typename... More> std::vector<Reading> joined(std::vector<Reading> a, More... more) {
    (a.insert(a.end(), more.begin(), more.end()), ...);
    return a;
}

using AnalysisStatistics = AnalysisTest;

TEST_F(AnalysisStatistics, MatchTheReferenceComputation) {
    struct Case {
        const char* name;
        std::vector<Reading> rows;
        int first = 0, last = -1;
        double minCover = 0;
    };
    const auto twenty = spread(20, 18.5f, 1.7f);
    // The cases cover 19 against 20 values for the fit, zero or negative values that block it,
    // non-finite and failing rows, selections clamped or empty (5 to 4), and minimums that are
    // negative or NaN.
    const Case cases[] = {
        {"empty table", {}},
        {"n = 1", {{25.3f}}, 0, -1, 30},
        {"n = 2, even median", {{10}, {20}}, 0, -1, 15},
        {"even n across zero", {{-2}, {-0.0f}, {0}, {5}, {-7}, {3.25f}}, 0, -1, 1},
        {"n = 19: no characteristic cover", spread(19, 20, 1.5f), 0, -1, 25},
        {"n = 20: characteristic cover", twenty, 0, -1, 25},
        {"a value of 0: no log-normal fit", joined(spread(19, 20, 1), std::vector<Reading>{{0}}), 0, -1, 25},
        {"a negative value: counted, no fit", joined(twenty, std::vector<Reading>{{-3.5f}}), 0, -1, 25},
        {"NaN and Inf are not counted", joined(twenty, std::vector<Reading>{{kNaN}, {kInf}, {-kInf}}), 0, -1,
         25},
        {"a wrong check word is not counted", joined(twenty, std::vector<Reading>{{1000, false}}), 0, -1, 25},
        {"a selection", twenty, 2, 6, 25},
        {"a selection to beyond the end", twenty, 15, 1000, 25},
        {"a selection of nothing", twenty, 5, 4, 25},
        {"c_min not a length: not set", twenty, 0, -1, -5},
        {"c_min NaN: not set", twenty, 0, -1, std::nan("")},
        {"every value equal", std::vector<Reading>(20, {30}), 0, -1, 30},
        {"a long list across zero, even n", spread(5000, -20, 0.013f), 0, -1, 25},
        {"a long list crowded in one bucket, odd n",
         joined(std::vector<Reading>(3000, {30}), spread(1097, 29.9f, 0.0002f)), 0, -1, 30},
        {"a long selection", spread(6000, 10, 0.01f), 100, 5200, 25},
    };
    for (const auto& c : cases) {
        std::vector<ResultRecord> records;
        for (const auto& r : c.rows)
            records.push_back(
                reading(ResultKind::H, static_cast<std::uint32_t>(records.size() + 1), r.h, r.valid));
        open(records, {}, {});
        std::vector<double> counted;
        std::vector<float> selected;
        // A last of −1 means the final row; first is clamped to 0, and a last beyond the rows is
        // cut to the table.
        const int last = c.last < 0 ? static_cast<int>(c.rows.size()) - 1 : c.last;
        for (int i = std::max(0, c.first); i <= last && i < static_cast<int>(c.rows.size()); ++i) {
            const Reading& r = c.rows[static_cast<std::size_t>(i)];
            // selected keeps NaN and infinities, so the values form has to drop them itself.
            if (r.valid) selected.push_back(r.h);
            if (r.valid && std::isfinite(r.h)) counted.push_back(r.h);
        }
        const Reference ref = reference(counted, c.minCover);
        const CoverStatistics s = coverStatistics(store, ResultKind::H, c.first, c.last, c.minCover);
        expectMatches(s, ref, c.name);
        expectMatches(coverStatistics(selected, c.minCover), ref, std::string(c.name) + " (values)");
        // The minimum reported back is 0 whenever the one given is not positive, NaN included.
        EXPECT_EQ(s.minCover, c.minCover > 0 ? c.minCover : 0) << c.name;
        // An H table never fills diameters or runs.
        EXPECT_TRUE(s.diameters.empty() && s.runs.empty()) << c.name;
    }
}

TEST_F(AnalysisStatistics, AWrongCheckWordStaysUncountedThroughSortDeleteAndUndo) {
    open(
        {reading(ResultKind::H, 1, 10), reading(ResultKind::H, 2, 500, false), reading(ResultKind::H, 3, 30)},
        {}, {});
    auto counted = [&] { return coverStatistics(store, ResultKind::H, 0, -1, 0).n; };
    EXPECT_EQ(counted(), 2u);
    // The reorder moves the records to the order 30, 500 (failing), 10.
    const std::int32_t reversed[] = {2, 1, 0};
    ASSERT_EQ(store.ReorderResults(ResultKind::H, reversed), ArchiveCode::Done);
    EXPECT_EQ(counted(), 2u);
    // Saving an undo point before the delete lets Undo bring the deleted record back.
    ASSERT_TRUE(store.UndoSave("a", "b", "c", "d"));
    ASSERT_EQ(store.DeleteResults(ResultKind::H, 2, 2), ArchiveCode::Done);
    // No failing record is left, which shows the deleted one was the 500.
    EXPECT_EQ(store.failingRecords(ResultKind::H), 0u);
    EXPECT_EQ(counted(), 2u);
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(store.records(ResultKind::H).size(), 3u);
    EXPECT_EQ(counted(), 2u) << "the restored record still fails its check";
    // A max of 30 shows the restored 500 is still left out.
    EXPECT_DOUBLE_EQ(coverStatistics(store, ResultKind::H, 0, -1, 0).max, 30);
}

TEST(CoverStatistics, KnownValues) {
    // For {10, 20}, sd = sqrt((25 + 25) / 1) = sqrt(50); one value is below 15, a share of 0.5.
    const CoverStatistics two = coverStatistics(std::vector<float>{10, 20}, 15);
    EXPECT_DOUBLE_EQ(two.median, 15);
    EXPECT_DOUBLE_EQ(two.sd, std::sqrt(50.0));
    EXPECT_EQ(two.below, 1u);
    EXPECT_DOUBLE_EQ(two.belowShare, 0.5);

    // No spread: the characteristic cover is the value itself.
    const CoverStatistics same = coverStatistics(std::vector<float>(20, 30), 0);
    ASSERT_TRUE(same.c5 && same.c10);
    EXPECT_NEAR(*same.c5, 30, 1e-9);
    EXPECT_NEAR(*same.c10, 30, 1e-9);
    EXPECT_EQ(same.sd, 0);
}

TEST_F(AnalysisStatistics, DiametersCountTheCountedResults) {
    // XOR with 1 always spoils the check word when valid is false.
    auto withDiameter = [](std::uint32_t n, std::uint16_t d, float h, bool valid = true) {
        ResultRecord r = reading(ResultKind::D, n, h);
        r.Diameter = d;
        sealRecord(r);
        if (!valid) r.CheckWord ^= 1;
        return r;
    };
    open({},
         {withDiameter(1, 12, 20), withDiameter(2, 10, 21), withDiameter(3, 12, 22),
          withDiameter(4, 16, 23, false), withDiameter(5, 20, kNaN)},
         {});
    const CoverStatistics s = coverStatistics(store, ResultKind::D, 0, -1, 0);
    // Record 4 fails its check and record 5 is NaN, so only the diameters 12, 10 and 12 are
    // counted.
    EXPECT_EQ(s.n, 3u);
    EXPECT_EQ(s.diameters, (std::map<int, std::size_t>{{10, 1}, {12, 2}}));
    // Row index 1 alone is the second record, diameter 10.
    EXPECT_EQ(coverStatistics(store, ResultKind::D, 1, 1, 0).diameters,
              (std::map<int, std::size_t>{{10, 1}}));
}

TEST_F(AnalysisStatistics, ScanRunsGiveTheirPointsAndTheirOwnNumbers) {
    auto point = [](std::uint32_t run, std::uint8_t p, float h, bool valid = true) {
        ResultRecord r = makeScanPoint(run, p, static_cast<std::uint8_t>(run));
        r.Thickness = h;
        sealRecord(r);
        if (!valid) r.CheckWord ^= 1;
        return r;
    };
    open({}, {},
         {point(7, 1, 30), point(7, 2, 31), point(7, 3, kNaN), point(8, 1, 20), point(8, 2, 999, false),
          point(8, 3, 23), point(9, 1, kInf)});
    ASSERT_EQ(store.scanRunCount(), 3u);

    const CoverStatistics all = coverStatistics(store, ResultKind::Scan, 0, -1, 25);
    // The counted points are 30, 31, 20 and 23, so n is 4; against 25, the values 20 and 23 are
    // below.
    EXPECT_EQ(all.n, 4u);
    EXPECT_DOUBLE_EQ(all.max, 31);
    EXPECT_EQ(all.below, 2u);
    ASSERT_EQ(all.runs.size(), 3u);
    EXPECT_EQ(all.runs[0].number, 7u);
    EXPECT_EQ(all.runs[0].n, 2u);
    EXPECT_DOUBLE_EQ(all.runs[0].mean, 30.5);
    EXPECT_EQ(all.runs[1].n, 2u);
    EXPECT_DOUBLE_EQ(all.runs[1].min, 20);
    EXPECT_DOUBLE_EQ(all.runs[1].max, 23);
    EXPECT_EQ(all.runs[2].number, 9u);
    // Run 9's only point is infinite, so it is listed with n 0.
    EXPECT_EQ(all.runs[2].n, 0u) << "a run without a counted point is still listed";

    // For scan, index 1 selects the second run, run 8: its points 20 and 23 give a median of 21.5.
    const CoverStatistics second = coverStatistics(store, ResultKind::Scan, 1, 1, 0);
    EXPECT_EQ(second.n, 2u);
    EXPECT_DOUBLE_EQ(second.median, 21.5);
    ASSERT_EQ(second.runs.size(), 1u);
    EXPECT_EQ(second.runs[0].number, 8u);
}

} // namespace
} // namespace vardo::test
