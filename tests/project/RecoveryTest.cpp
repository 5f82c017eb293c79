// Unsaved work survives a crash: a later start finds what a killed copy left and offers it back.
#include "StoreFixture.h"

#include "CrashedEditing.h"
#include "project/SessionFile.h"

#include <filesystem>

namespace vardo::test {
namespace {

namespace fs = std::filesystem;
using Numbers = std::vector<std::uint32_t>;

class Recovery : public StoreTest {
protected:
    // The same folders as the fixture's store, so every copy made here shares tmp/ and sees the
    // others' working folders.
    StoreConfig config() const {
        return StoreConfig{dir.file("tmp/"), dir.file("fallback/"), dir.file("prog/")};
    }
    // A copy that made project name.expl, merged `h` H results and was killed before it saved.
    void killedWhileEditing(const std::string& name, std::vector<std::uint32_t> h) {
        ASSERT_TRUE(editThenKill(config(), [&](ProjectStore& s) {
            s.CreateProject(dir.file(name + ".expl"));
            for (const auto n : h)
                s.CheckNewResult(makeRecord(ResultKind::H, n));
            // Building the scan index before the kill puts it into the working folder too.
            s.ArchScanIndCreate();
        }));
    }
    // Lists every folder in tmp/, the store's own included, sorted so that lists compare equal
    // whatever the directory order.
    std::vector<std::string> workingFolders() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.file("tmp")))
            out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The leftover whose session names project name.expl.
    std::string folderOf(const std::string& name) const {
        for (const auto& folder : workingFolders()) {
            // The store's own folder is skipped, and a folder whose session does not decode is
            // passed over; an empty result means no such leftover exists.
            if (folder == store.workingFolder()) continue;
            const auto s = decodeSession(readFile(folder + "/" + kSessionFileName));
            if (s && s->projectFile == dir.file(name + ".expl")) return folder;
        }
        return {};
    }
    // Rewrites only the changed time in the named leftover's session, which sets the order in
    // which leftovers are offered.
    void setChanged(const std::string& name, std::int64_t when) {
        const std::string path = folderOf(name) + "/" + kSessionFileName;
        auto s = decodeSession(readFile(path));
        ASSERT_TRUE(s) << name;
        s->changed = when;
        writeFile(path, encodeSession(*s));
    }
    std::string comment(const std::string& section, const std::string& key) const {
        // The fallback keeps a comment that cannot be read apart from one that reads as empty.
        return store.comments().read(section, key).value_or("(unreadable)");
    }
};

TEST_F(Recovery, AKilledCopysReadDeletionAndCommentsComeBackAtTheNextStart) {
    const std::string project = dir.file("site.expl");
    ASSERT_TRUE(editThenKill(config(), [&](ProjectStore& s) { SiteEdits::apply(s, project); }));
    // Only the header reached the project file, so everything checked below has to come from the
    // killed copy's working folder.
    ASSERT_EQ(readFile(project).size(), kProjectHeaderSize) << "nothing was saved";

    // The box starts with the project name, then the time of the change; only this prefix is
    // matched.
    prompt.expect("Unsaved changes to project \"site\" from ", Answer::Yes);
    ASSERT_TRUE(store.OfferRecovery());
    EXPECT_EQ(store.projectFile(), project);
    EXPECT_TRUE(store.isModified());
    EXPECT_FALSE(store.isReadOnly()) << "the killed copy's lock went with it";
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 3, 4}));
    EXPECT_EQ(numbers(ResultKind::D), (Numbers{10, 11}));
    EXPECT_EQ(store.records(ResultKind::Scan).size(), 5u);
    EXPECT_EQ(store.scanRunCount(), 2u);
    EXPECT_EQ(comment(kNoteSection, kNoteKey), SiteEdits::kDescription);
    EXPECT_EQ(comment(kCommentSections[0], CommentKey(makeRecord(ResultKind::H, 3))), SiteEdits::kComment);
    // Recovered archive files must agree byte for byte with the records in memory.
    for (const auto kind : {ResultKind::H, ResultKind::D, ResultKind::Scan})
        expectArchiveMatchesMirror(kind);
    EXPECT_GE(view.reloads, 1);
    // Recovery removes the leftover folder, leaving only this store's own.
    EXPECT_EQ(workingFolders(), std::vector<std::string>{store.workingFolder()}) << "the leftover is gone";

    // The undo journal came along: the deletion and then the read can be taken back.
    EXPECT_TRUE(view.undoEnabled);
    // The journal's newest step is the deletion: undoing it brings record 2 back, and redoing
    // removes it again.
    EXPECT_EQ(store.GetUndoHint(), "Undo deleting rows");
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2, 3, 4}));
    ASSERT_TRUE(store.Redo());
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 3, 4}));
    EXPECT_EQ(comment(kNoteSection, kNoteKey), SiteEdits::kDescription);

    // Saved where it came from; a start after that finds nothing to offer.
    ASSERT_TRUE(store.SaveProject(store.projectFile()));
    const std::string comments = readFile(store.commentPath());
    // Saved size is the header, then the comment file, then 32 bytes per record. Here 3 H, 2 D and
    // 5 scan records add 320 bytes.
    EXPECT_EQ(readFile(project).size(), kProjectHeaderSize + comments.size() + 32 * (3 + 2 + 5));
    ScriptedPrompt quiet;
    // A fresh store with no scripted boxes: any offer would be an unexpected box.
    ProjectStore next(quiet, view, viewState, config());
    EXPECT_FALSE(next.OfferRecovery());
    EXPECT_TRUE(quiet.done());
}

TEST_F(Recovery, OnlyUnsavedWorkOfCopiesThatAreGoneIsOffered) {
    // Still running, with unsaved changes: its folder is its own.
    ScriptedPrompt runningPrompt;
    // This copy stays alive with an unsaved change, so its working folder must never be offered.
    ProjectStore running(runningPrompt, view, viewState, config());
    ASSERT_TRUE(running.CreateProject(dir.file("running.expl")));
    running.CheckNewResult(makeRecord(ResultKind::H, 1));
    // Killed after a save, and after a close: nothing was lost.
    ASSERT_TRUE(editThenKill(config(), [&](ProjectStore& s) {
        s.CreateProject(dir.file("saved.expl"));
        s.CheckNewResult(makeRecord(ResultKind::H, 1));
        s.SaveProject(dir.file("saved.expl"));
    }));
    ASSERT_TRUE(editThenKill(config(), [&](ProjectStore& s) {
        s.CreateProject(dir.file("closed.expl"));
        s.CheckNewResult(makeRecord(ResultKind::H, 1));
        s.CloseProject();
    }));
    killedWhileEditing("lost", {7});

    // Only "lost" is offered. Answering No leaves nothing open and keeps its folder.
    prompt.expect("Unsaved changes to project \"lost\"", Answer::No);
    EXPECT_FALSE(store.OfferRecovery());
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(folderOf("lost").empty()) << "No keeps it";

    // Asked again at the next start, until the clean-up of stale folders takes it.
    ScriptedPrompt nextPrompt;
    // A later start asks about the same leftover again. running's prompts are checked too,
    // confirming it was never asked.
    ProjectStore next(nextPrompt, view, viewState, config());
    nextPrompt.expect("Unsaved changes to project \"lost\"", Answer::No);
    EXPECT_FALSE(next.OfferRecovery());
    EXPECT_TRUE(nextPrompt.done());
    EXPECT_TRUE(runningPrompt.done());
}

TEST_F(Recovery, LeftoversComeNewestFirstAndDamagedOnesAreReportedAndLeftAlone) {
    killedWhileEditing("old", {1, 2});
    killedWhileEditing("newer", {3});
    killedWhileEditing("broken", {4});
    const std::int64_t now = std::time(nullptr);
    // These times make broken the newest, then newer, then old from two days back.
    setChanged("old", now - 2 * 86400);
    setChanged("newer", now - 3600);
    setChanged("broken", now - 60);
    const std::string broken = folderOf("broken");
    // Removing the D archive damages broken's leftover while its session still decodes.
    fs::remove(broken + "/TmpArchD.arch");
    const std::string garbled = dir.file("tmp/Vardo_50");
    fs::create_directory(garbled);
    // A session with no changed or reserved fields and an empty project cannot be decoded.
    writeFile(garbled + "/" + kSessionFileName, "modified=1\nproject=");

    // The garbled folder is reported first. Offers then run newest first: broken is accepted but
    // turns out damaged and is reported; newer is declined; old is accepted and recovered, which
    // ends the round. Old's box shows its changed time in English.
    prompt.expect("The unsaved changes in the folder \"" + garbled + "\" are damaged")
        .expect("Unsaved changes to project \"broken\"", Answer::Yes)
        .expect("The unsaved changes in the folder \"" + broken + "\" are damaged and cannot be recovered")
        .expect("Unsaved changes to project \"newer\"", Answer::No)
        .expect("Unsaved changes to project \"old\" from " +
                    dateTimeText(now - 2 * 86400, Language::English) + " were found. Recover them?",
                Answer::Yes);
    ASSERT_TRUE(store.OfferRecovery());
    EXPECT_EQ(store.projectFile(), dir.file("old.expl"));
    EXPECT_EQ(numbers(ResultKind::H), (Numbers{1, 2}));
    // Damaged leftovers stay on disk as they were, and the declined one stays too; only the
    // recovered one is removed.
    EXPECT_TRUE(fileExists(garbled + "/" + kSessionFileName));
    EXPECT_TRUE(fileExists(broken + "/TmpArchH.arch"));
    EXPECT_FALSE(folderOf("newer").empty());
    EXPECT_TRUE(folderOf("old").empty());
}

// While a project is open, its working folder says which project it is and whether it has unsaved changes.
TEST_F(Recovery, TheSessionFileFollowsTheOpenProject) {
    // Reads and decodes the working folder's session file anew at each call.
    auto current = [&] { return decodeSession(readFile(store.workingFolder() + "/" + kSessionFileName)); };
    newProject();
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->projectFile, dir.file("p.expl"));
    EXPECT_FALSE(current()->modified);
    store.CheckNewResult(makeRecord(ResultKind::H, 1));
    EXPECT_TRUE(current()->modified);
    // changed is in seconds; up to two seconds may pass between the change and this check.
    EXPECT_LE(std::time(nullptr) - current()->changed, 2);
    ASSERT_TRUE(store.SaveProjectAs(dir.file("q.expl")));
    EXPECT_EQ(current()->projectFile, dir.file("q.expl"));
    EXPECT_FALSE(current()->modified);
    // Empty texts are accepted. This step lets Undo return to the state just saved.
    ASSERT_TRUE(store.UndoSave("", "", "", ""));
    store.CheckNewResult(makeRecord(ResultKind::H, 2));
    ASSERT_TRUE(store.Undo());
    EXPECT_FALSE(current()->modified) << "back at the saved state";
    store.CloseProject();
    // Closing removes the session file, so the folder no longer names a project.
    EXPECT_FALSE(fs::exists(store.workingFolder() + "/" + kSessionFileName));
}

TEST(SessionFile, OnlyAWholeRecordIsRead) {
    SessionRecord s;
    // A path with a line break and an '=' must survive encoding intact.
    s.projectFile = "/home/ann/a\nb=c.expl";
    s.modified = true;
    s.changed = 1700000000;
    s.reserved = {0xab, 0, 7};
    const std::string text = encodeSession(s);
    const auto back = decodeSession(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->projectFile, s.projectFile);
    EXPECT_EQ(back->changed, s.changed);
    EXPECT_EQ(back->reserved, s.reserved);
    // Each damaged text must be refused: empty text, text cut before the project line, modified 2
    // (substr(10) drops the ten-character "modified=1", so only that value changes), a negative
    // time, a non-hex reserved digit, and a relative project path.
    const std::vector<std::string> damaged = {
        "",
        text.substr(0, text.find("project=")),
        "modified=2" + text.substr(10),
        "modified=1\nchanged=-5\nreserved=000000\nproject=/a",
        "modified=1\nchanged=5\nreserved=00000g\nproject=/a",
        "modified=1\nchanged=5\nreserved=000000\nproject=relative.expl",
    };
    for (const auto& bad : damaged)
        EXPECT_FALSE(decodeSession(bad)) << bad;
}

} // namespace
} // namespace vardo::test
