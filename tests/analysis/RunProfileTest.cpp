/*
 * Checks runProfile, which lists every point of one scan run, by run index, and marks whether each
 * point counts as a reading. Points that are listed but not counted are kept in their place, and
 * an index outside the runs gives an empty list.
 */
#include "analysis/RunProfile.h"

#include "AnalysisFixture.h"

#include <cmath>
#include <limits>

namespace vardo::test {
namespace {

using AnalysisRunProfile = AnalysisTest;

TEST_F(AnalysisRunProfile, EveryPointOfTheRunMarkedWhetherItCounts) {
    std::vector<ResultRecord> scan;
    // Builds 20 points of run 4.
    for (std::uint8_t p = 1; p <= 20; ++p) // longer than the 15 rows the detail table lists
        scan.push_back(makeScanPoint(4, p, 9));
    scan[2].Thickness = std::numeric_limits<float>::quiet_NaN();
    // Resealing after setting NaN keeps the check word valid, so only the value itself stops the
    // point from counting.
    sealRecord(scan[2]);
    // Flipping one bit spoils the check word of point 6.
    scan[5].CheckWord ^= 1;
    // A second run with one point makes run index 2 the first one past the end.
    scan.push_back(makeScanPoint(5, 1, 11));
    open({}, {}, scan);
    ASSERT_EQ(store.scanRunCount(), 2u);

    const auto profile = runProfile(store, 0);
    ASSERT_EQ(profile.size(), 20u);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        EXPECT_EQ(profile[i].point, i + 1);
        EXPECT_EQ(profile[i].counted, i != 2 && i != 5) << i;
    }
    EXPECT_EQ(profile[0].h, static_cast<double>(scan[0].Thickness));
    EXPECT_EQ(runProfile(store, 1).size(), 1u);
    EXPECT_TRUE(runProfile(store, 2).empty());
    EXPECT_TRUE(runProfile(store, -1).empty());
}

} // namespace
} // namespace vardo::test
