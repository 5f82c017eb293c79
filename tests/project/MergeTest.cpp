/*
 * Tests CheckNewResult, which merges records read from an instrument into the open project and
 * reports each one as ignored, matched, added or failed to append. After each merge the tests
 * check ReadCounters, the rows collected in view.rows and the archive files. Scan points are
 * counted by run, so a run of any number of points makes one row.
 */
#include "StoreFixture.h"

#include <filesystem>

namespace vardo::test {
namespace {

using Merge = StoreTest;

// Four H records, three D records, five points of run 20 and two of run 21 make fourteen records
// and nine rows.
std::vector<ResultRecord> instrumentArchive() {
    std::vector<ResultRecord> out;
    for (std::uint32_t i = 1; i <= 4; ++i)
        out.push_back(makeRecord(ResultKind::H, i, i));
    for (std::uint32_t i = 1; i <= 3; ++i)
        out.push_back(makeRecord(ResultKind::D, i, 100 + i));
    for (std::uint8_t p = 0; p < 5; ++p)
        out.push_back(makeScanPoint(20, p));
    for (std::uint8_t p = 0; p < 2; ++p)
        out.push_back(makeScanPoint(21, p));
    return out;
}

TEST_F(Merge, ReadingTheSameInstrumentTwiceAddsNothing) {
    newProject();
    merge(instrumentArchive());
    const ReadCounters first = store.counters();
    EXPECT_EQ(first.ReadH, 4u);
    EXPECT_EQ(first.AddedH, 4u);
    EXPECT_EQ(first.ReadD, 3u);
    EXPECT_EQ(first.AddedD, 3u);
    EXPECT_EQ(first.ScanPointsRead, 7u);
    EXPECT_EQ(first.ScanRunsRead, 2u);
    EXPECT_EQ(first.AddedScanRuns, 2u);
    EXPECT_EQ(first.MatchedH + first.MatchedD + first.MatchedScanRuns, 0u);
    EXPECT_EQ(view.rows.size(), 4u + 3 + 2);

    const std::string h = readFile(store.archivePath(ResultKind::H));
    const std::string scan = readFile(store.archivePath(ResultKind::Scan));
    // Counters and rows are cleared so the second read is counted on its own. It must match
    // everything and leave both archives the same byte for byte.
    store.clearCounters();
    view.rows.clear();
    merge(instrumentArchive());
    const ReadCounters second = store.counters();
    EXPECT_EQ(second.ReadH, 4u);
    EXPECT_EQ(second.MatchedH, 4u);
    EXPECT_EQ(second.MatchedD, 3u);
    EXPECT_EQ(second.ScanRunsRead, 2u);
    EXPECT_EQ(second.MatchedScanRuns, 2u);
    EXPECT_EQ(second.AddedH + second.AddedD + second.AddedScanRuns, 0u);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), h);
    EXPECT_EQ(readFile(store.archivePath(ResultKind::Scan)), scan);
    for (int k = 0; k < kResultKindCount; ++k)
        expectArchiveMatchesMirror(static_cast<ResultKind>(k));
}

TEST_F(Merge, AnyDifferentByteMakesANewResult) {
    newProject();
    ResultRecord a = makeRecord(ResultKind::H, 5, 1);
    ResultRecord thicker = a;
    thicker.Thickness += 0.1f;
    // Each changed copy is sealed again so it stays usable; as badWord in the next test shows, an
    // unsealed change is ignored. The final a matches the first, giving three records and one
    // match.
    sealRecord(thicker);
    ResultRecord reserved = a;
    reserved.Reserved13 ^= 1;
    sealRecord(reserved);
    merge({a, thicker, reserved, a});
    EXPECT_EQ(store.records(ResultKind::H).size(), 3u);
    EXPECT_EQ(store.counters().MatchedH, 1u);
}

TEST_F(Merge, UnusableRecordsAreNotCountedAnywhere) {
    newProject();
    ResultRecord zero = makeRecord(ResultKind::H, 1);
    zero.Number = 0;
    sealRecord(zero);
    ResultRecord allOnes = makeRecord(ResultKind::D, 1);
    allOnes.Number = 0xFFFFFFFF;
    sealRecord(allOnes);
    ResultRecord badWord = makeRecord(ResultKind::H, 2);
    badWord.CheckWord ^= 0x100;
    ResultRecord kind3 = makeRecord(ResultKind::H, 3);
    kind3.Kind = 3;
    sealRecord(kind3);
    // Number 0, number all ones, a check word changed without sealing and kind 3 are each ignored
    // before any counter or the changed mark moves.
    for (const auto& r : {zero, allOnes, badWord, kind3})
        EXPECT_EQ(store.CheckNewResult(r), MergeOutcome::Ignored);
    const ReadCounters c = store.counters();
    EXPECT_EQ(c.ReadH + c.ReadD + c.ScanPointsRead + c.ScanRunsRead, 0u);
    EXPECT_FALSE(store.isModified());
}

TEST_F(Merge, FivePointsOfANewRunMakeOneRow) {
    newProject();
    for (std::uint8_t p = 0; p < 5; ++p)
        store.CheckNewResult(makeScanPoint(31, p));
    EXPECT_EQ(store.counters().AddedScanRuns, 1u);
    EXPECT_EQ(store.counters().ScanRunsRead, 1u);
    EXPECT_EQ(store.counters().ScanPointsRead, 5u);
    EXPECT_EQ(store.records(ResultKind::Scan).size(), 5u);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0], std::make_pair(ResultKind::Scan, 31u));
}

TEST_F(Merge, ARunNumberedLikeThePreviousReadsLastPointGetsNoRowUntilReopened) {
    newProject();
    // The second point repeats run 40 and point 0 but is made with a different third argument.
    // Merging adds its record but no row and no run, and only rebuilding the index counts two
    // runs.
    store.CheckNewResult(makeScanPoint(40, 0, 9));
    store.clearCounters();
    view.rows.clear();
    store.CheckNewResult(makeScanPoint(40, 0, 15)); // another hour: another run, same number
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(store.counters().AddedScanRuns, 0u);
    EXPECT_EQ(store.counters().ScanRunsRead, 0u);
    EXPECT_EQ(store.records(ResultKind::Scan).size(), 2u);
    store.ArchScanIndCreate();
    EXPECT_EQ(store.scanRunCount(), 2u);
}

TEST_F(Merge, EveryAppendMarksTheProjectChangedOnce) {
    newProject();
    const int titlesBefore = view.titles;
    store.CheckNewResult(makeRecord(ResultKind::D, 1));
    EXPECT_TRUE(store.isModified());
    store.CheckNewResult(makeRecord(ResultKind::D, 2));
    // Two appends raise view.titles by one, not two, while CountD counts both.
    EXPECT_EQ(view.titles, titlesBefore + 1);
    EXPECT_EQ(store.header().CountD, 2u);
}

TEST_F(Merge, ARecordThatCannotBeWrittenIsReportedAndCounted) {
    newProject();
    store.CheckNewResult(makeRecord(ResultKind::H, 1));
    const std::string archive = store.archivePath(ResultKind::H);
    // After one good append the archive is replaced by a folder. The next record is reported as
    // AppendFailed, counted there, and neither stored nor counted as added.
    std::filesystem::remove(archive);
    std::filesystem::create_directories(archive); // not writable as a file
    EXPECT_EQ(store.CheckNewResult(makeRecord(ResultKind::H, 2)), MergeOutcome::AppendFailed);
    EXPECT_EQ(store.counters().AppendFailed, 1u);
    EXPECT_EQ(store.counters().AddedH, 1u);
    EXPECT_EQ(store.records(ResultKind::H).size(), 1u);
    ASSERT_FALSE(view.statuses.empty());
    EXPECT_EQ(view.statuses.back(), "Can't write the result to the archive \"" + archive + "\"");
}

TEST_F(Merge, TheDuplicateTestSeesRecordsOfAnOpenedProject) {
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    const ResultRecord first = store.records(ResultKind::H)[0];
    const ResultRecord lastPoint = store.records(ResultKind::Scan)[4];
    // Records loaded with the project take part in the duplicate test, including the last scan
    // point. A new record is added once and matched when it arrives a second time.
    EXPECT_EQ(store.CheckNewResult(first), MergeOutcome::Matched);
    EXPECT_EQ(store.CheckNewResult(lastPoint), MergeOutcome::Matched);
    EXPECT_EQ(store.CheckNewResult(makeRecord(ResultKind::H, 999)), MergeOutcome::Added);
    EXPECT_EQ(store.CheckNewResult(makeRecord(ResultKind::H, 999)), MergeOutcome::Matched);
    expectArchiveMatchesMirror(ResultKind::H);
}

} // namespace
} // namespace vardo::test
