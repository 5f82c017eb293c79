/*
 * Tests the project file through the store: creating, opening, saving, closing and deleting it,
 * and the question about unsaved changes. A new file is a 24-byte header of "1.00" and twenty zero
 * bytes, and the expected sizes grow by 32 bytes per record. Working .arch files live in the
 * store's working folder while a project is open. The failure cases check that a refused open
 * leaves the previous project as it was, and that a refused save leaves the old file's bytes and
 * the changed mark.
 */
#include "StoreFixture.h"

#include "io/File.h"

#include <filesystem>
#include <sys/stat.h>

namespace vardo::test {
namespace {

namespace fs = std::filesystem;

using ProjectFile = StoreTest;

TEST_F(ProjectFile, TheGoldenFileOpensWithItsRecordsRunsAndComments) {
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    EXPECT_EQ(store.projectFile(), fixture("golden.expl"));
    EXPECT_EQ(numbers(ResultKind::H), (std::vector<std::uint32_t>{123, 124}));
    EXPECT_TRUE(numbers(ResultKind::D).empty());
    EXPECT_EQ(numbers(ResultKind::Scan), (std::vector<std::uint32_t>{7, 7, 7, 8, 8}));
    // Scan points 7, 7, 7, 8, 8 form two runs, and the run index is 32 bytes.
    EXPECT_EQ(store.scanRunCount(), 2u);
    EXPECT_EQ(readFile(store.scanIndexPath()).size(), 32u);
    EXPECT_FLOAT_EQ(store.records(ResultKind::H)[0].Thickness, 35.5f);
    EXPECT_TRUE(isValidRecord(store.records(ResultKind::Scan)[4]))
        << "the fixture's check words are computed independently";
    EXPECT_EQ(store.comments().read("Note", "Comment"), "Мост\r\nпролёт 2");
    EXPECT_EQ(store.comments().read("CommentH", store.GetCommentName(ResultKind::H, 0)), "у опоры");
    EXPECT_EQ(store.GetCommentName(ResultKind::Scan, 1), "N030201040600000008");
    // Rows count from 0, so with two scan runs index 2 lies past the end and has no comment name.
    EXPECT_EQ(store.GetCommentName(ResultKind::Scan, 2), "");
    EXPECT_FALSE(store.isModified());

    const ReadCounters& c = store.counters();
    EXPECT_EQ(c.ReadH, 2u);
    EXPECT_EQ(c.AddedH, 2u);
    EXPECT_EQ(c.ScanRunsRead, 2u);
    EXPECT_EQ(c.AddedScanRuns, c.ScanPointsRead);
    EXPECT_EQ(c.MatchedH + c.MatchedD + c.MatchedScanRuns, 0u);
}

TEST_F(ProjectFile, SavingReproducesTheFileByteForByte) {
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    ASSERT_TRUE(store.SaveProject(dir.file("copy.expl")));
    EXPECT_EQ(readFile(dir.file("copy.expl")), readFile(fixture("golden.expl")))
        << "reserved header bytes are carried over";
    // Saving twice gives the same bytes, so nothing in the header changes from one save to the
    // next.
    ASSERT_TRUE(store.SaveProject(dir.file("copy2.expl")));
    EXPECT_EQ(readFile(dir.file("copy2.expl")), readFile(dir.file("copy.expl")));
    EXPECT_FALSE(fileExists(dir.file("copy.expl.tmp")));
}

TEST_F(ProjectFile, ANewProjectIsTwentyFourBytesAndOpensEmpty) {
    newProject();
    // The file is only the header, "1.00" and twenty zero bytes, with no records, and every
    // working file starts empty.
    EXPECT_EQ(readFile(dir.file("p.expl")), std::string("1.00") + std::string(20, '\0'));
    for (const char* name :
         {"TmpComment.arch", "TmpArchH.arch", "TmpArchD.arch", "TmpArchScan.arch", "TmpArchScanInd.arch"})
        EXPECT_EQ(fileSize(store.workingFolder() + "/" + name), 0u) << name;
    ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    EXPECT_TRUE(store.records(ResultKind::H).empty());
    EXPECT_EQ(store.scanRunCount(), 0u);
}

TEST_F(ProjectFile, SavingClearsTheChangedMarkAndWritesVersion100) {
    ASSERT_TRUE(store.OpenProject(fixture("version.expl")));
    store.CheckNewResult(makeRecord(ResultKind::D, 9));
    ASSERT_TRUE(store.isModified());
    ASSERT_TRUE(store.SaveProject(dir.file("v.expl")));
    const std::string bytes = readFile(dir.file("v.expl"));
    EXPECT_EQ(bytes.substr(0, 4), "1.00");
    EXPECT_EQ(bytes[20], 0);
    // The header reads 1.00 with byte 20 zero. The size holds the fixture's record plus the new D
    // record, at 32 bytes each.
    EXPECT_EQ(bytes.size(), 24u + 2 * 32);
    EXPECT_FALSE(store.isModified());
}

TEST_F(ProjectFile, ADamagedFileIsRefusedAndTheOpenProjectStaysUntouched) {
    const char* damaged[] = {"truncated.expl", "padded.expl", "tiny.expl", "garbage.expl", "overflow.expl"};
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    store.CheckNewResult(makeRecord(ResultKind::D, 77));
    const std::string archiveBefore = readFile(store.archivePath(ResultKind::H));
    // Each damaged fixture is refused with the same message. The open project keeps its file name,
    // its changed mark, its unsaved D record 77 and its H archive bytes.
    for (const char* name : damaged) {
        prompt.expect("Project file is damaged.");
        EXPECT_FALSE(store.OpenProject(fixture(name))) << name;
        EXPECT_EQ(store.projectFile(), fixture("golden.expl")) << name;
        EXPECT_TRUE(store.isModified()) << name;
        EXPECT_EQ(numbers(ResultKind::D), std::vector<std::uint32_t>{77}) << name;
        EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), archiveBefore) << name;
        EXPECT_TRUE(fs::directory_iterator(store.workingFolder()) != fs::directory_iterator());
    }
    // Only .arch files remain in the working folder, so no partly read file from a refused open is
    // left behind.
    for (const auto& e : fs::directory_iterator(store.workingFolder()))
        EXPECT_EQ(e.path().extension(), ".arch") << "no staged file is left behind: " << e.path();
}

TEST_F(ProjectFile, AMissingFileIsReportedAsUnreadable) {
    prompt.expect("Can't open project file.");
    EXPECT_FALSE(store.OpenProject(dir.file("nothing.expl")));
    EXPECT_FALSE(store.isOpen());
}

TEST_F(ProjectFile, AFailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    const std::string golden = readFile(fixture("golden.expl"));
    writeFile(dir.file("mine.expl"), golden);
    // SaveProjectAs points the project at mine.expl, which already holds the fixture's bytes. The
    // added record makes the new file longer than the limit, so the write stops part way and the
    // old bytes must remain.
    ASSERT_TRUE(store.SaveProjectAs(dir.file("mine.expl")));
    store.CheckNewResult(makeRecord(ResultKind::H, 500));
    prompt.expect("Can't save file \"" + dir.file("mine.expl") + "\"");
    bool saved;
    {
        FileSizeLimit full(golden.size()); // the disk fills up half way through
        saved = store.SaveProject(dir.file("mine.expl"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(dir.file("mine.expl")), golden);
    EXPECT_TRUE(store.isModified());
}

TEST_F(ProjectFile, AReadOnlyProjectIsRefusedNotReplaced) {
    newProject();
    store.CheckNewResult(makeRecord(ResultKind::H, 1));
    fs::permissions(dir.file("p.expl"), fs::perms::owner_read | fs::perms::group_read);
    // Retry asks again and fails again, so the second prompt ends it with Cancel. The file keeps
    // its 24 bytes and the project stays changed.
    prompt
        .expect("Can't save file \"" + dir.file("p.expl") +
                    "\"\nThe file is read-only.\nRetry write attempt?",
                Answer::Retry)
        .expect("read-only", Answer::Cancel);
    EXPECT_FALSE(store.SaveProject(dir.file("p.expl")));
    EXPECT_EQ(fileSize(dir.file("p.expl")), 24u);
    EXPECT_TRUE(store.isModified());
}

TEST_F(ProjectFile, SavingKeepsTheFilesPermissionBitsAndSavesThroughASymlink) {
    newProject();
    fs::create_directories(dir.file("real"));
    ASSERT_TRUE(store.SaveProjectAs(dir.file("real/site.expl")));
    fs::permissions(dir.file("real/site.expl"), fs::perms::owner_read | fs::perms::owner_write);
    // The link target is relative and is resolved from the link's folder. Saving through the link
    // must write the real file, add 32 bytes for the record, keep the owner-only permissions and
    // leave the link itself a link.
    fs::create_symlink("real/site.expl", dir.file("link.expl"));
    ASSERT_TRUE(store.OpenProject(dir.file("link.expl")));
    store.CheckNewResult(makeRecord(ResultKind::H, 1));
    ASSERT_TRUE(store.SaveProject(dir.file("link.expl")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.expl"))) << "the link stays a link";
    EXPECT_EQ(fileSize(dir.file("real/site.expl")), 24u + 32);
    EXPECT_EQ(fs::status(dir.file("real/site.expl")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProjectFile, CheckModifyAsksOnlyWhenThereAreChanges) {
    // With no project open, and with an unchanged one, the answer is No and no question is asked.
    EXPECT_EQ(store.CheckModifyProject(), Answer::No);
    newProject();
    EXPECT_EQ(store.CheckModifyProject(), Answer::No);
    store.CheckNewResult(makeRecord(ResultKind::H, 1));

    prompt.expect("Data has changed\nDo you want to save changes?", Answer::Cancel);
    EXPECT_EQ(store.CheckModifyProject(), Answer::Cancel);
    // Cancel and No both leave the changed mark set, so each later call asks again. One flush came
    // before each of the two questions.
    prompt.expect("Data has changed", Answer::No);
    EXPECT_EQ(store.CheckModifyProject(), Answer::No);
    EXPECT_EQ(view.flushes, 2) << "a waiting comment is written before the question";
    prompt.expect("Data has changed", Answer::Yes);
    // Yes saves the one record, 24 + 32 bytes, and clears the mark.
    EXPECT_EQ(store.CheckModifyProject(), Answer::Yes);
    EXPECT_EQ(fileSize(dir.file("p.expl")), 24u + 32);
    EXPECT_FALSE(store.isModified());
}

TEST_F(ProjectFile, AYesWhoseSaveFailsAnswersCancelSoNothingIsDiscarded) {
    fs::create_directories(dir.file("gone"));
    ASSERT_TRUE(store.CreateProject(dir.file("gone/p.expl")));
    store.CheckNewResult(makeRecord(ResultKind::H, 1));
    // Removing the folder makes the save behind Yes fail. Cancel on the save error turns the
    // answer into Cancel, so the changed mark stays.
    fs::remove_all(dir.file("gone"));
    prompt.expect("Data has changed", Answer::Yes).expect("Can't save file", Answer::Cancel);
    EXPECT_EQ(store.CheckModifyProject(), Answer::Cancel);
    EXPECT_TRUE(store.isModified());
}

TEST_F(ProjectFile, CreatingOverAnExistingFileNeedsAYes) {
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    fs::copy_file(fixture("golden.expl"), dir.file("keep.expl"));
    prompt.expect("File exists. Overwrite?", Answer::No);
    // No leaves the existing file, the open project and its two H records alone. Yes replaces the
    // file with an empty 24-byte project.
    EXPECT_FALSE(store.CreateProject(dir.file("keep.expl")));
    EXPECT_EQ(readFile(dir.file("keep.expl")), readFile(fixture("golden.expl")));
    EXPECT_EQ(store.projectFile(), fixture("golden.expl"));
    EXPECT_EQ(store.records(ResultKind::H).size(), 2u);

    prompt.expect("File exists. Overwrite?", Answer::Yes);
    EXPECT_TRUE(store.CreateProject(dir.file("keep.expl")));
    EXPECT_EQ(fileSize(dir.file("keep.expl")), 24u);
    EXPECT_TRUE(store.records(ResultKind::H).empty());
}

TEST_F(ProjectFile, CloseAndDeleteLeaveNoProjectOpen) {
    newProject();
    store.CheckNewResult(makeRecord(ResultKind::H, 1));
    EXPECT_TRUE(store.CloseProject());
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.CheckNewResult(makeRecord(ResultKind::H, 2)), MergeOutcome::NoProject);
    EXPECT_EQ(store.CheckModifyProject(), Answer::No);

    // p.expl exists from newProject, so it can be opened again. DeleteProject then removes it and
    // empties the working folder.
    ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    store.DeleteProject();
    EXPECT_FALSE(fileExists(dir.file("p.expl")));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(fs::is_empty(store.workingFolder()));
}

// A FIFO would block the reader until someone writes to it; a device may act on being opened.
TEST_F(ProjectFile, AnythingButARegularFileIsRefusedBeforeOpening) {
    ASSERT_EQ(::mkfifo(dir.file("fifo.expl").c_str(), 0600), 0);
    fs::create_directories(dir.file("folder.expl"));
    ASSERT_TRUE(store.OpenProject(fixture("golden.expl")));
    // A FIFO, a character device and a folder are each refused with the not-a-regular-file
    // message, and the open project stays open.
    for (const std::string path :
         {dir.file("fifo.expl"), std::string("/dev/null"), dir.file("folder.expl")}) {
        prompt.expect("Can't open project file.\nContinuing is impossible.\n\"" + path +
                      "\"\nIt is not a regular file.");
        EXPECT_FALSE(store.OpenProject(path)) << path;
        EXPECT_EQ(store.projectFile(), fixture("golden.expl")) << "the open project stays";
    }
    prompt.expect("Can't save file \"" + dir.file("fifo.expl") + "\"\nIt is not a regular file.");
    // Creating over the FIFO is refused the same way, and the FIFO is neither replaced nor taken
    // as the project file.
    EXPECT_FALSE(store.CreateProject(dir.file("fifo.expl")));
    EXPECT_EQ(fs::status(dir.file("fifo.expl")).type(), fs::file_type::fifo) << "not replaced by a project";
    EXPECT_EQ(store.projectFile(), fixture("golden.expl"));
}

TEST(NewProjectName, TakesTheFirstFreeNumber) {
    TempDir dir;
    // Numbers start at 0 and the first free one wins, so with 0 and 2 taken the name is
    // NewProject1. A trailing slash on the folder gives the same path form.
    EXPECT_EQ(ProjectStore::GetNewProjName(dir.path()), dir.file("NewProject0.expl"));
    writeFile(dir.file("NewProject0.expl"), "");
    writeFile(dir.file("NewProject2.expl"), "");
    EXPECT_EQ(ProjectStore::GetNewProjName(dir.path() + "/"), dir.file("NewProject1.expl"));
}

} // namespace
} // namespace vardo::test
