/*
 * Tests how the store rewrites a result archive when rows are deleted by range or reordered by a
 * permutation: first for six H records, then for scan runs whose points move together. Each case
 * checks the returned ArchiveCode, the record numbers left in the store, the header count and
 * expectArchiveMatchesMirror. The failure cases put a symlink, a size limit or a folder in the
 * archive's way. They check that the records stay as they were and, where counted, that the
 * working folder ends with only its kFilesAtRest files.
 */
#include "StoreFixture.h"

#include <filesystem>

namespace vardo::test {
namespace {

using Rewrite = StoreTest;
using Numbers = std::vector<std::uint32_t>;
// The five working files and the session file of the open project.
constexpr long kFilesAtRest = 6;

// SetUp fills the table once, and tests that need a fresh table call fill again. Each call creates
// a new project file (h1.expl, h2.expl and so on), so CreateProject never meets an existing file
// and its overwrite question.
class RewriteH : public StoreTest {
protected:
    void SetUp() override { fill(); }
    // A fresh project of six H records.
    void fill() {
        ASSERT_TRUE(store.CreateProject(dir.file("h" + std::to_string(++projects_) + ".expl")));
        for (std::uint32_t i = 1; i <= 6; ++i)
            store.CheckNewResult(makeRecord(ResultKind::H, i, i));
    }

private:
    int projects_ = 0;
};

TEST_F(RewriteH, DeletingRowRanges) {
    struct Case {
        int first, last;
        ArchiveCode code;
        Numbers left;
    };
    // Rows count from 1, so 3..4 removes records 3 and 4. With six rows, 7..7 is still accepted
    // and removes nothing, while a range starting at 8, a range starting at 0 and a reversed range
    // are refused with ReadFailed.
    const Case cases[] = {
        {3, 4, ArchiveCode::Done, {1, 2, 5, 6}},
        {1, 6, ArchiveCode::Done, {}},
        {5, 99, ArchiveCode::Done, {1, 2, 3, 4}}, // rows past the end remove nothing more
        {7, 7, ArchiveCode::Done, {1, 2, 3, 4, 5, 6}},
        {8, 9, ArchiveCode::ReadFailed, {1, 2, 3, 4, 5, 6}},
        {4, 3, ArchiveCode::ReadFailed, {1, 2, 3, 4, 5, 6}}, // reversed: refused, nothing doubled
        {0, 2, ArchiveCode::ReadFailed, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        fill();
        EXPECT_EQ(store.DeleteResults(ResultKind::H, c.first, c.last), c.code) << c.first << ".." << c.last;
        EXPECT_EQ(numbers(ResultKind::H), c.left) << c.first << ".." << c.last;
        EXPECT_EQ(store.header().CountH, c.left.size());
        expectArchiveMatchesMirror(ResultKind::H);
    }
}

TEST_F(RewriteH, DeletingFromAnEmptyTable) {
    ASSERT_EQ(store.DeleteResults(ResultKind::H, 1, 6), ArchiveCode::Done);
    EXPECT_EQ(store.DeleteResults(ResultKind::H, 1, 1), ArchiveCode::Done);
    EXPECT_EQ(store.header().CountH, 0u);
    EXPECT_EQ(fileSize(store.archivePath(ResultKind::H)), 0u);
}

TEST_F(RewriteH, AnUnknownArchivePathIsRefused) {
    // A path that is none of the store's archives is refused with WrongArchive, while the H
    // archive's own path is accepted and row 1 goes.
    EXPECT_EQ(store.DeleteResults(dir.file("other.arch"), 1, 1), ArchiveCode::WrongArchive);
    EXPECT_EQ(store.DeleteResults(store.archivePath(ResultKind::H), 1, 1), ArchiveCode::Done);
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{2, 3, 4, 5, 6}));
}

TEST_F(RewriteH, ReorderingFollowsTheOrderAndMarksTheProjectChanged) {
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    // order[i] is the 0-based old position of the record placed at position i, so {5, 0, 1, 2, 4,
    // 3} turns 1..6 into 6, 1, 2, 3, 5, 4. Saving first clears the changed mark, and even the
    // identity order sets it again.
    const std::int32_t order[] = {5, 0, 1, 2, 4, 3};
    EXPECT_EQ(store.ReorderResults(ResultKind::H, order), ArchiveCode::Done);
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{6, 1, 2, 3, 5, 4}));
    EXPECT_TRUE(store.isModified());
    expectArchiveMatchesMirror(ResultKind::H);

    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    const std::int32_t identity[] = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(store.ReorderResults(ResultKind::H, identity), ArchiveCode::Done);
    EXPECT_TRUE(store.isModified());
}

TEST_F(RewriteH, AnOrderThatIsNoPermutationChangesNothing) {
    // These are too short, a duplicate, an index past the end and a negative index. None is a
    // permutation of 0..5, and none may change the order.
    const std::vector<std::vector<std::int32_t>> bad = {
        {0, 1, 2}, {0, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 6}, {-1, 1, 2, 3, 4, 5}};
    for (const auto& order : bad) {
        EXPECT_EQ(store.ReorderResults(ResultKind::H, order), ArchiveCode::ReadFailed);
        EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2, 3, 4, 5, 6}));
    }
}

// A working file is never written through a symlink found in its place.
TEST_F(RewriteH, ASymlinkInTheArchivesPlaceEndsWithCodeTwoAndItsTargetUntouched) {
    const std::string archive = store.archivePath(ResultKind::H);
    writeFile(dir.file("elsewhere"), "someone's file");
    std::filesystem::remove(archive);
    std::filesystem::create_symlink(dir.file("elsewhere"), archive);
    // Retry makes the store try once more and fail again, so a second prompt follows, and Cancel
    // ends the attempt with WriteFailed.
    prompt.expect("Can not open file \"" + archive + "\"", Answer::Retry)
        .expect("Can not open file", Answer::Cancel);
    EXPECT_EQ(store.DeleteResults(ResultKind::H, 1, 2), ArchiveCode::WriteFailed);
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(readFile(dir.file("elsewhere")), "someone's file");
    EXPECT_TRUE(std::filesystem::is_symlink(archive));
}

TEST_F(RewriteH, AFullDiskEndsWithCodeTwoAndKeepsTheArchive) {
    const std::string before = readFile(store.archivePath(ResultKind::H));
    ArchiveCode code;
    {
        // The size limit holds only inside the braces, so the later reads and the directory
        // listing run without it.
        FileSizeLimit full(100);
        code = store.ReorderResults(ResultKind::H, std::vector<std::int32_t>{5, 4, 3, 2, 1, 0});
    }
    EXPECT_EQ(code, ArchiveCode::WriteFailed);
    EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.workingFolder()), {}), kFilesAtRest)
        << "the temporary file is gone";
}

TEST_F(RewriteH, ARenameFailureNamesTheTemporaryFileFirstAndKeepsTheArchive) {
    const std::string archive = store.archivePath(ResultKind::H);
    const std::string original = readFile(archive);
    // An archive path that is a non-empty folder cannot be renamed over.
    std::filesystem::remove(archive);
    std::filesystem::create_directories(archive + "/x");
    // The first message starts with the archive path followed by a dot, which is the temporary
    // file's name, and only then names the archive it was meant to replace.
    prompt.expect("Can not rename file \"" + archive + ".", Answer::Retry)
        .expect("\" to \"" + archive + "\"", Answer::Cancel);
    EXPECT_EQ(store.DeleteResults(ResultKind::H, 1, 1), ArchiveCode::ReplaceFailed);
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.workingFolder()), {}), kFilesAtRest)
        << "the temporary file is gone";
}

class RewriteScan : public StoreTest {
protected:
    void SetUp() override {
        newProject();
        // Four runs of 2, 3, 1 and 2 points.
        const std::pair<std::uint32_t, int> runs[] = {{11, 2}, {12, 3}, {13, 1}, {14, 2}};
        for (const auto& [number, points] : runs)
            for (int p = 0; p < points; ++p)
                store.CheckNewResult(makeScanPoint(number, static_cast<std::uint8_t>(p)));
        store.ArchScanIndCreate();
        ASSERT_EQ(store.scanRunCount(), 4u);
    }
};

TEST_F(RewriteScan, DeletingRunsTakesAllTheirPoints) {
    // Rows 2..3 are runs 12 and 13, so their three points and one point go. Run 14 now starts
    // after run 11's two points, at offset 64.
    EXPECT_EQ(store.DeleteResults(ResultKind::Scan, 2, 3), ArchiveCode::Done);
    EXPECT_EQ(numbers(ResultKind::Scan), (Numbers{11, 11, 14, 14}));
    EXPECT_EQ(store.scanRunCount(), 2u);
    EXPECT_EQ(store.scanRuns()[1].Number, 14u);
    EXPECT_EQ(store.scanRuns()[1].Offset, 64u);
    EXPECT_EQ(store.header().CountScan, 4u);
    EXPECT_EQ(readFile(store.scanIndexPath()).size(), 32u);
    expectArchiveMatchesMirror(ResultKind::Scan);
    EXPECT_EQ(store.DeleteScanResults(2, 3), ArchiveCode::ReadFailed) << "row 3 no longer exists";
}

TEST_F(RewriteScan, ReorderingMovesWholeRuns) {
    // The order works on runs: {3, 1, 0, 2} puts runs 14, 12, 11 and 13 in that sequence, each
    // with all its points.
    const std::int32_t order[] = {3, 1, 0, 2};
    EXPECT_EQ(store.ReorderScanResults(order), ArchiveCode::Done);
    EXPECT_EQ(numbers(ResultKind::Scan), (Numbers{14, 14, 12, 12, 12, 11, 11, 13}));
    EXPECT_EQ(store.scanRunCount(), 4u);
    EXPECT_EQ(store.records(ResultKind::Scan)[2].PointNumber, 0) << "points keep their order inside a run";
    const std::int32_t short_[] = {0, 1, 2};
    EXPECT_EQ(store.ReorderScanResults(short_), ArchiveCode::ReadFailed);
}

} // namespace
} // namespace vardo::test
