/*
 * Checks sortTable on a live project store. It reorders an archive's records by a key over a block
 * of table rows and rewrites the archive file. It then updates the mirror, the header count and
 * the modified flag, and for scan archives the run index. Each test starts from a new project.
 * fillH and fillScan add records through CheckNewResult, and fillScan then rebuilds the run index
 * with ArchScanIndCreate. A failed rewrite must leave the file, the rows and the modified flag as
 * they were.
 */
#include "workspace/TableSort.h"

#include "../project/StoreFixture.h"

#include <filesystem>

namespace vardo::test {
namespace {

using Numbers = std::vector<std::uint32_t>;

class TableSort : public StoreTest {
protected:
    void SetUp() override { newProject(); }
    // H records numbered as given, in that order.
    void fillH(const Numbers& numbers) {
        for (const std::uint32_t n : numbers)
            store.CheckNewResult(makeRecord(ResultKind::H, n, n));
    }
    // Scan runs (number, points, hour), merged in this order.
    void fillScan(const std::vector<std::tuple<std::uint32_t, int, std::uint8_t>>& runs) {
        // Point numbers run on across all runs, 0, 1, 2 and so on, so after a sort they show where
        // each record came from.
        std::uint8_t point = 0;
        for (const auto& [number, points, hour] : runs)
            for (int p = 0; p < points; ++p)
                store.CheckNewResult(makeScanPoint(number, point++, hour));
        // The index is rebuilt once, after the last point has been added.
        store.ArchScanIndCreate();
    }
    std::vector<std::uint8_t> pointNumbers() const {
        std::vector<std::uint8_t> out;
        const auto& m = store.records(ResultKind::Scan);
        for (std::size_t i = 0; i < m.size(); ++i)
            out.push_back(m[i].PointNumber);
        return out;
    }
    ArchiveCode sortByNumber(ResultKind kind, int first, int last, bool descending = false) {
        return sortTable(store, kind, first, last, SortKey::Number, descending, Language::English);
    }
};

TEST_F(TableSort, ABlockSortKeepsTheRecordsOutsideItInTheirArchivePositions) {
    fillH({8, 7, 6, 5, 4, 3, 2, 1});
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    // Table rows 3-6.
    EXPECT_EQ(sortByNumber(ResultKind::H, 2, 5), ArchiveCode::Done);
    // Table rows 2..5 held 6, 5, 4, 3 and become 3, 4, 5, 6. The 8 and 7 before them and the 2 and
    // 1 after them keep their archive positions.
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{8, 7, 3, 4, 5, 6, 2, 1}));
    EXPECT_EQ(store.header().CountH, 8u);
    EXPECT_TRUE(store.isModified());
    expectArchiveMatchesMirror(ResultKind::H);
}

TEST_F(TableSort, NothingToSortChangesNothing) {
    fillH({1, 2, 3, 9});
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    const std::string before = readFile(store.archivePath(ResultKind::H));
    // 1 2 3 9 is already in order. So a whole range, a single row, a range cut to one row and a
    // range past the end all report Done, and neither the file nor the modified flag changes.
    const std::pair<int, int> ranges[] = {{0, 3}, {2, 2}, {3, 9}, {5, 9}};
    for (const auto& [first, last] : ranges)
        EXPECT_EQ(sortByNumber(ResultKind::H, first, last), ArchiveCode::Done) << first << ".." << last;
    EXPECT_FALSE(store.isModified());
    EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), before);
}

TEST_F(TableSort, ScanRunsMoveWholeWithTheirPoints) {
    fillScan({{30, 2, 10}, {10, 3, 10}, {20, 1, 10}});
    EXPECT_EQ(sortByNumber(ResultKind::Scan, 0, 2), ArchiveCode::Done);
    // Runs 30 (points 0-1), 10 (points 2-4) and 20 (point 5) become 10, 20, 30. Each run's points
    // move together in their own order, so the third run now starts 4 records in and holds 2
    // points.
    EXPECT_EQ(numbers(ResultKind::Scan), (Numbers{10, 10, 10, 20, 30, 30}));
    EXPECT_EQ(pointNumbers(), (std::vector<std::uint8_t>{2, 3, 4, 5, 0, 1}));
    ASSERT_EQ(store.scanRunCount(), 3u);
    EXPECT_EQ(store.scanRuns()[2].Offset, 4 * kRecordSize);
    EXPECT_EQ(store.scanRuns()[2].Count, 2u);
    expectArchiveMatchesMirror(ResultKind::Scan);
    // The index file holds exactly one entry per run.
    EXPECT_EQ(readFile(store.scanIndexPath()).size(), 3 * sizeof(ScanIndexEntry));
}

// Runs 5 and 5' share number, date and hour; the sort makes them neighbours and the archive's grouping
// rule reads them as one run from then on.
TEST_F(TableSort, TwoRunsOfOneNumberDateAndHourThatBecomeNeighboursAreOneRun) {
    // The runs are 5 at 10 h (points 0-1), 6 (point 2), 5 at 10 h (points 3-5) and 5 at 11 h
    // (point 6). The stable sort by number puts the three runs of 5 first in their old order. The
    // two 10 h runs merge into one run of 5 points, the 11 h run starts 5 records in, and run 6
    // comes last.
    fillScan({{5, 2, 10}, {6, 1, 10}, {5, 3, 10}, {5, 1, 11}});
    ASSERT_EQ(store.scanRunCount(), 4u);
    EXPECT_EQ(sortByNumber(ResultKind::Scan, 0, 3), ArchiveCode::Done);
    EXPECT_EQ(numbers(ResultKind::Scan), (Numbers{5, 5, 5, 5, 5, 5, 6}));
    EXPECT_EQ(pointNumbers(), (std::vector<std::uint8_t>{0, 1, 3, 4, 5, 6, 2}));
    EXPECT_EQ(store.header().CountScan, 7u);
    ASSERT_EQ(store.scanRunCount(), 3u) << "the run measured at 11 h stays apart";
    EXPECT_EQ(store.scanRuns()[0].Count, 5u);
    EXPECT_EQ(store.scanRuns()[1].Offset, 5 * kRecordSize);
    EXPECT_EQ(store.scanRuns()[2].Number, 6u);
    expectArchiveMatchesMirror(ResultKind::Scan);
}

TEST_F(TableSort, AFailedRewriteLeavesTheArchiveAndTheRows) {
    fillH({3, 1, 2});
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    const std::string before = readFile(store.archivePath(ResultKind::H));
    ArchiveCode code;
    {
        // The limit lasts only through the inner block, so the reads and checks after it run
        // without it.
        FileSizeLimit full(40);
        code = sortByNumber(ResultKind::H, 0, 2);
    }
    EXPECT_EQ(code, ArchiveCode::WriteFailed);
    // The mirror, the archive file and the modified flag all stay as they were before the sort.
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{3, 1, 2}));
    EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), before);
    EXPECT_FALSE(store.isModified());

    // The archive's place taken by a folder: the rename is refused, the user cancels.
    const std::string archive = store.archivePath(ResultKind::H);
    // A non-empty folder at the archive's path makes the rename of the rewritten archive fail. The
    // scripted prompt expects the rename question and answers Cancel, which gives ReplaceFailed.
    std::filesystem::remove(archive);
    std::filesystem::create_directories(archive + "/x");
    prompt.expect("Can not rename file", Answer::Cancel);
    EXPECT_EQ(sortByNumber(ResultKind::H, 0, 2), ArchiveCode::ReplaceFailed);
    // The rows also stay in their old order after the refused rename.
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{3, 1, 2}));
}

} // namespace
} // namespace vardo::test
