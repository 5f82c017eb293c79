/*
 * Tests ProjectStore's undo journal. UndoSave writes the current state as a snapshot file, with
 * four texts: status after undo, status after redo, undo tooltip, redo tooltip. Snapshots are
 * numbered from 1 on the undo side, and Undo sets the current state aside on the redo side before
 * restoring the newest undo snapshot. Through a step helper and a tooltip reader, the tests check
 * the journal files, the modified mark, the view and waiting comments, and they check what happens
 * when a snapshot is damaged or cannot be written.
 */
#include "StoreFixture.h"

#include "project/SnapshotFile.h"
#include "project/StoreTexts.h"

#include <filesystem>

namespace vardo::test {
namespace {

using Numbers = std::vector<std::uint32_t>;

class Undo : public StoreTest {
protected:
    // Every test starts with an open, empty p.expl.
    void SetUp() override { newProject(); }

    // Records an undo step named `name`, then changes the project by adding H record `number`.
    void step(const std::string& name, std::uint32_t number) {
        // The snapshot is taken before the change, so undoing the step returns to the state
        // without this record.
        store.UndoSave("undone " + name, "redone " + name, "undo " + name, "redo " + name);
        store.CheckNewResult(makeRecord(ResultKind::H, number, number));
    }
    // Text 3 (the Undo tooltip) of a journal file, or "-" when it is missing.
    std::string hintOf(bool redo, int n) const {
        const auto t = readSnapshotTexts(store.snapshotPath(redo, n));
        return t ? (*t)[2] : "-";
    }
};

TEST_F(Undo, TwoStepsRotateThroughTheJournal) {
    step("A", 1); // S0 -> S1
    step("B", 2); // S1 -> S2
    // The newest step sits in slot 1: undo 1 holds S1 with B's texts, and undo 2 holds S0 with
    // A's.
    EXPECT_EQ(hintOf(false, 1), "undo B");
    EXPECT_EQ(hintOf(false, 2), "undo A");
    EXPECT_TRUE(view.undoEnabled);
    EXPECT_FALSE(view.redoEnabled);

    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(numbers(ResultKind::H), Numbers{1}) << "S1 restored";
    EXPECT_EQ(view.statuses.back(), "undone B");
    // Undo moves the rest down one slot, so A's step is now undo 1 and undo 2 is gone. B's texts
    // go to redo 0, and redo 1 holds S2.
    EXPECT_EQ(hintOf(false, 1), "undo A");
    EXPECT_EQ(hintOf(true, 0), "undo B");
    EXPECT_EQ(hintOf(true, 1), "") << "the snapshot of S2 carries empty texts";
    EXPECT_EQ(hintOf(false, 2), "-");
    EXPECT_TRUE(view.undoEnabled);
    EXPECT_TRUE(view.redoEnabled);

    ASSERT_TRUE(store.Redo());
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2})) << "S2 restored";
    EXPECT_EQ(view.statuses.back(), "redone B");
    // After the redo, the undo side is as it was before the undo; redo 0 carries empty texts and
    // redo 1 is gone, so nothing is left to redo.
    EXPECT_EQ(hintOf(false, 1), "undo B");
    EXPECT_EQ(hintOf(false, 2), "undo A");
    EXPECT_EQ(hintOf(true, 0), "");
    EXPECT_EQ(hintOf(true, 1), "-");
    EXPECT_FALSE(view.redoEnabled);
    expectArchiveMatchesMirror(ResultKind::H);
}

TEST_F(Undo, TenStepsAreKeptAndTheEleventhIsLost) {
    // Eleven steps, adding records 1 to 11.
    for (std::uint32_t i = 1; i <= 11; ++i)
        step("sort " + std::to_string(i), i);
    int undone = 0;
    while (store.canUndo()) {
        ASSERT_TRUE(store.Undo());
        ++undone;
    }
    // Only ten snapshots are kept. Ten undos lead to the state after step 1, with record 1 only;
    // the state before it was dropped.
    EXPECT_EQ(undone, 10);
    EXPECT_FALSE(view.undoEnabled);
    EXPECT_EQ(numbers(ResultKind::H), Numbers{1}) << "the state before the first step is out of reach";
    EXPECT_FALSE(store.Undo());
}

TEST_F(Undo, ANewStepEmptiesTheRedoSide) {
    step("A", 1);
    ASSERT_TRUE(store.Undo());
    ASSERT_TRUE(store.canRedo());
    step("B", 2);
    // Taking a step empties the whole redo side, slots 0 to 10.
    EXPECT_FALSE(store.canRedo());
    EXPECT_FALSE(view.redoEnabled);
    for (int n = 0; n <= 10; ++n)
        EXPECT_FALSE(fileExists(store.snapshotPath(true, n))) << n;
}

TEST_F(Undo, SavingDecidesWhichRestoredStateCountsAsChanged) {
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    step("A", 1);
    ASSERT_TRUE(store.Undo());
    EXPECT_FALSE(store.isModified()) << "back at the saved, empty state";
    store.CheckNewResult(makeRecord(ResultKind::D, 50)); // S0 with a change, no undo step
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    // The saved file now holds S0 plus D 50. S1 from the redo side differs from it, so it counts
    // as changed; the undo that follows returns to the state the redo set aside, which is the
    // saved one.
    ASSERT_TRUE(store.Redo());
    EXPECT_TRUE(store.isModified()) << "a redone state differs from the saved file";
    ASSERT_TRUE(store.Undo());
    EXPECT_FALSE(store.isModified()) << "undo back to the saved state";
}

TEST_F(Undo, TooltipsNameTheStepOrFallBackToTheMessages) {
    // With no step recorded, the tooltips fall back to general texts.
    EXPECT_EQ(store.GetUndoHint(), "Undo the last action");
    EXPECT_EQ(store.GetRedoHint(), "Redo");
    // Sort's texts come from undoTexts. Undo shows the after-undo text in the status line and then
    // offers the redo tooltip.
    const UndoTexts sort = undoTexts(UndoableOperation::Sort, Language::English);
    store.UndoSave(sort.afterUndo, sort.afterRedo, sort.undoTooltip, sort.redoTooltip);
    EXPECT_EQ(store.GetUndoHint(), "Cancel sorting");
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(store.GetRedoHint(), "Restore sorting");
    EXPECT_EQ(view.statuses.back(), "Sorting canceled");
}

TEST_F(Undo, TextsAreStoredInWindows1251AndCutTo255Bytes) {
    const std::string longText(300, 'x');
    store.UndoSave("Чтение из прибора отменено", "", longText, "");
    const std::string bytes = readFile(store.snapshotPath(false, 1));
    // Empty project: 24 + 4 bytes of header, no data, 68 bytes of view, then the texts.
    const std::string texts = bytes.substr(28 + 68);
    // A four-byte length comes before each text, and the first text's bytes follow it.
    EXPECT_EQ(texts.substr(0, 4), std::string("\x1A\0\0\0", 4));
    EXPECT_EQ(texts.substr(4, 6), "\xD7\xF2\xE5\xED\xE8\xE5");
    // 28 + 68 bytes, then the 26-character text at one byte per character, an empty text (its
    // length only), the long text cut to 255 bytes, and another empty text: 393 bytes in all.
    EXPECT_EQ(bytes.size(), 28u + 68 + (4 + 26) + 4 + (4 + 255) + 4);
    // The tooltip shows the cut text.
    EXPECT_EQ(store.GetUndoHint(), std::string(255, 'x'));
}

TEST_F(Undo, ASnapshotHoldsTheWholeProjectInItsLayout) {
    // Three scan points of number 9, one D record, a scan index, a comment and a view all go into
    // the snapshot. No H record is made, so no H data appears.
    for (std::uint8_t p = 0; p < 3; ++p)
        store.CheckNewResult(makeScanPoint(9, p));
    store.CheckNewResult(makeRecord(ResultKind::D, 4));
    store.ArchScanIndCreate();
    store.comments().write("Note", "Comment", "abc");
    viewState.current.selections[1] = {1, 2, 3, 4};
    viewState.current.page = 2;
    store.UndoSave("", "", "", "");

    const std::string snap = readFile(store.snapshotPath(false, 1));
    const std::string comment = readFile(store.commentPath());
    std::size_t pos = 0;
    // Returns the next n bytes and moves pos past them, so the takes below read the snapshot in
    // order.
    const auto take = [&](std::size_t n) { return snap.substr((pos += n) - n, n); };
    const std::string header = take(24);
    EXPECT_EQ(header.substr(0, 4), "1.00");
    EXPECT_EQ(header[4], static_cast<char>(comment.size()))
        << "the header announces the comment file as it is now";
    EXPECT_EQ(header[12], 1);
    EXPECT_EQ(header[16], 3);
    EXPECT_EQ(header[20], 1) << "the changed mark as in memory";
    EXPECT_EQ(take(4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(take(comment.size()), comment);
    // One 32-byte D record, three scan records (96 bytes), then the 16-byte scan index, each
    // matching its working file.
    EXPECT_EQ(take(32), readFile(store.archivePath(ResultKind::D)));
    EXPECT_EQ(take(96), readFile(store.archivePath(ResultKind::Scan)));
    EXPECT_EQ(take(16), readFile(store.scanIndexPath()));
    EXPECT_EQ(take(68), encodeSnapshotView(viewState.current));
    // The remaining 16 bytes are the four empty texts, with a four-byte length each.
    EXPECT_EQ(snap.size(), pos + 16);
}

TEST_F(Undo, TheViewComesBackWithTheState) {
    viewState.current.selections[0] = {0, 3, 5, 7};
    viewState.current.page = 1;
    step("A", 1);
    // Clearing the view shows that the values checked below come from the snapshot.
    viewState.current = {};
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(viewState.current.selections[0].bottom, 7);
    EXPECT_EQ(viewState.current.page, 1);
    EXPECT_GT(view.reloads, 0);
}

TEST_F(Undo, ADamagedSnapshotIsRefusedAndNothingChanges) {
    step("A", 1);
    step("B", 2);
    const std::string undo01 = store.snapshotPath(false, 1);
    const std::string intact = readFile(undo01);
    const std::string archive = readFile(store.archivePath(ResultKind::H));
    // Cuts inside the header, a little further in, and 20 bytes short of the end.
    const std::string cuts[] = {intact.substr(0, 20), intact.substr(0, 60),
                                intact.substr(0, intact.size() - 20)};
    for (const auto& cut : cuts) {
        writeFile(undo01, cut);
        prompt.expect("The undo file is damaged");
        EXPECT_FALSE(store.Undo()) << cut.size();
        EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2}));
        EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), archive);
        // A refused Undo writes no redo snapshot and does not shift the undo slots.
        EXPECT_FALSE(fileExists(store.snapshotPath(true, 0))) << "no half-made redo step";
        EXPECT_TRUE(fileExists(store.snapshotPath(false, 2))) << "the journal is not rotated";
    }
    // With the whole file back, the same Undo goes through.
    writeFile(undo01, intact);
    EXPECT_TRUE(store.Undo());
    EXPECT_EQ(numbers(ResultKind::H), Numbers{1});
}

TEST_F(Undo, WorkingFilesThatCannotBeCreatedStopTheRestore) {
    step("A", 1);
    // A directory in place of the D archive's ".new" working file keeps that file from being
    // created.
    std::filesystem::create_directories(store.archivePath(ResultKind::D) + ".new");
    prompt.expect("Can't create temporary file to work with project.\nContinuing is impossible.\n\nIt is "
                  "recommended");
    EXPECT_FALSE(store.Undo());
    // The state stays as it was, and the step can still be undone.
    EXPECT_EQ(numbers(ResultKind::H), Numbers{1});
    EXPECT_TRUE(store.canUndo());
}

TEST_F(Undo, OpeningCreatingAndClosingEmptyTheJournal) {
    step("A", 1);
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    // Opening, like creating, empties the journal, so the step taken before it is gone.
    ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    EXPECT_FALSE(store.canUndo());
    EXPECT_FALSE(view.undoEnabled);
    step("B", 2);
    // Closing empties the journal too.
    store.CloseProject();
    EXPECT_FALSE(store.canUndo());
}

TEST_F(Undo, SavingMarksEverySnapshotButRedo00Changed) {
    step("A", 1);
    step("B", 2);
    ASSERT_TRUE(store.Undo());
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    // Byte 20 of a snapshot is its changed mark.
    const auto modifiedByte = [&](bool redo, int n) { return readFile(store.snapshotPath(redo, n))[20]; };
    // Only redo 0, which holds the state just saved, counts as unchanged; every other state
    // differs from the saved file.
    EXPECT_EQ(modifiedByte(false, 1), 1);
    EXPECT_EQ(modifiedByte(true, 1), 1);
    EXPECT_EQ(modifiedByte(true, 0), 0);
}

} // namespace
} // namespace vardo::test

namespace vardo::test {
namespace {

TEST_F(Undo, AFailedSaveLeavesTheSnapshotsSayingChanged) {
    step("A", 1);
    step("B", 2);
    ASSERT_TRUE(store.Undo()); // Redo00 now holds the current state, changed and never saved
    ASSERT_TRUE(store.isModified());
    // A read-only project file makes the save fail, and answering Cancel ends it without saving.
    std::filesystem::permissions(dir.file("p.expl"), std::filesystem::perms::owner_read);
    prompt.expect("Can't save file", Answer::Cancel);
    ASSERT_FALSE(store.SaveProject(dir.file("p.expl")));
    ASSERT_TRUE(store.Redo());
    // Redo sets the current state aside and Undo brings it back, still carrying its changed mark.
    ASSERT_TRUE(store.Undo());
    EXPECT_TRUE(store.isModified()) << "nothing was saved, so the state must not count as saved";
}

} // namespace
} // namespace vardo::test

namespace vardo::test {
namespace {

TEST_F(Undo, AStateThatCannotBeWrittenForRedoRefusesTheUndo) {
    step("A", 1);
    step("B", 2);
    const std::string undo01 = readFile(store.snapshotPath(false, 1));
    prompt.expect("could not be saved");
    bool undone;
    {
        // While full is in scope, the snapshot of the current state cannot be written whole, so
        // Undo has nowhere to keep it for redo.
        FileSizeLimit full(undo01.size() - 1); // the snapshot of the current state cannot be whole
        undone = store.Undo();
    }
    EXPECT_FALSE(undone);
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2})) << "nothing restored";
    expectArchiveMatchesMirror(ResultKind::H);
    // The undo side is untouched: the same bytes in slot 1, A still in slot 2, and no redo 0.
    EXPECT_EQ(readFile(store.snapshotPath(false, 1)), undo01);
    EXPECT_EQ(hintOf(false, 2), "undo A");
    EXPECT_FALSE(fileExists(store.snapshotPath(true, 0)));
    EXPECT_FALSE(store.canRedo());

    // Once the scope ends, the same Undo works, and Redo returns to S2.
    ASSERT_TRUE(store.Undo()) << "with room again";
    ASSERT_TRUE(store.Redo());
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2}));
}

TEST_F(Undo, AStepThatCannotBeRecordedSaysSoAndKeepsTheOlderSteps) {
    step("A", 1);
    step("B", 2);
    ASSERT_TRUE(store.Undo());
    ASSERT_TRUE(store.canRedo());
    const std::string undo01 = readFile(store.snapshotPath(false, 1));
    prompt.expect("cannot be undone");
    bool recorded;
    {
        // The limit sits one byte below a full snapshot, so recording step C fails.
        FileSizeLimit full(undo01.size() - 1);
        recorded = store.UndoSave("undone C", "redone C", "undo C", "redo C");
    }
    EXPECT_FALSE(recorded);
    // A change after the failed step still clears the redo side.
    store.CheckNewResult(makeRecord(ResultKind::H, 3, 3));
    EXPECT_EQ(store.GetUndoHint(), "undo A") << "the older step is still the next one";
    EXPECT_FALSE(store.canRedo()) << "a change was made: the redo side no longer leads anywhere";
    EXPECT_FALSE(view.redoEnabled);
    // Slot 1 still holds A's snapshot, S0, so one undo empties H.
    ASSERT_TRUE(store.Undo());
    EXPECT_TRUE(numbers(ResultKind::H).empty()) << "back before step A";
}

// A comment typed but not yet written belongs to the state it was typed in.
TEST_F(Undo, WaitingCommentsAreWrittenBeforeAStepIsTakenOrRestored) {
    std::string waiting;
    // Stands for a comment edit waiting in the window: it reaches the comments only when the store
    // asks for a flush.
    view.onFlush = [&] {
        if (!waiting.empty()) store.comments().write(kNoteSection, kNoteKey, waiting);
        waiting.clear();
    };
    const auto note = [&] { return store.comments().read(kNoteSection, kNoteKey).value_or("?"); };
    // v1 is written at once, while v2 waits.
    store.comments().write(kNoteSection, kNoteKey, "v1");
    waiting = "v2";
    // UndoSave flushes first, so v2 becomes part of the S0 snapshot.
    step("A", 1);
    waiting = "v3"; // typed in the state after A
    // Undo flushes v3 into the current state before setting it aside for redo, then restores S0
    // with v2.
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(note(), "v2") << "the state before A, with the edit made before A";
    ASSERT_TRUE(store.Redo());
    EXPECT_EQ(note(), "v3") << "redo brings back the edit made after A";
    // One flush each for UndoSave, Undo and Redo.
    EXPECT_EQ(view.flushes, 3);
}

// An edit made after an undo is part of the state it was made in, and comes back with it.
TEST_F(Undo, CommentsWrittenAfterAnUndoOrRedoComeBackWithTheirState) {
    const auto note = [&] { return store.comments().read(kNoteSection, kNoteKey).value_or("?"); };
    // Writes the note and marks the project changed, as an edit in the window would.
    const auto edit = [&](const char* text) {
        store.comments().write(kNoteSection, kNoteKey, text);
        store.SetModified();
    };
    step("A", 1);
    step("B", 2);
    ASSERT_TRUE(store.Undo()); // at S1
    edit("in S1");
    ASSERT_TRUE(store.Undo()); // at S0
    edit("in S0");
    const int reloads = view.reloads;
    // Redo sets aside S0 with "in S0" and brings back S1 with "in S1", which the second Undo had
    // set aside.
    ASSERT_TRUE(store.Redo());
    EXPECT_EQ(note(), "in S1");
    EXPECT_EQ(view.reloads, reloads + 1) << "the view is told to show the restored comments";
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(note(), "in S0");
    ASSERT_TRUE(store.Redo());
    ASSERT_TRUE(store.Redo());
    // S2 was captured before any note was written, so the note reads empty there.
    EXPECT_EQ(note(), "");
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2}));
}

} // namespace
} // namespace vardo::test
