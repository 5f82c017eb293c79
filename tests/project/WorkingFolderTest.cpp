/*
 * Checks where the project store puts its working folder and which files it refuses to touch
 * there. Each test builds a ProjectStore over a temp tree through storeIn, then drives
 * CreateTempDir or CreateProject and inspects the folders on disk. Working folders are named
 * parent + "Vardo_N". Stale ones are faked with makeOld, and planted links point at a victim file
 * whose text must survive. Message boxes are scripted in advance, and TearDown fails the test if
 * any expected box was not shown.
 */
#include "StoreFixture.h"

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace vardo::test {
namespace {

namespace fs = std::filesystem;

// Backdates both access and modification time to the given number of whole days plus one minute
// before now, so makeOld(p, 8) sits 8 days and 60 seconds back, clearly past a day boundary rather
// than on it. utime follows links, so a link's own times need lutimes instead.
void makeOld(const std::string& path, int days) {
    struct utimbuf t;
    t.actime = t.modtime = ::time(nullptr) - days * 86400 - 60;
    ::utime(path.c_str(), &t);
}

// symlink_status reads the link itself, so a path that is a symlink reports the link's permissions
// rather than its target's.
fs::perms permsOf(const std::string& path) {
    return fs::symlink_status(path).permissions();
}

// The working folders of one user, and what someone else may have planted among them.
class WorkingFolders : public ::testing::Test {
protected:
    // The expected box texts below are English, so the language is fixed before any store is made.
    WorkingFolders() { setCurrentLanguage(Language::English); }
    void TearDown() override { EXPECT_TRUE(prompt.done()) << "a scripted message box was not shown"; }

    // The three paths are the parent for working folders, a fallback parent and the program
    // folder; TheProgramFolderIsNeverTheParent shows how the last two interact.
    std::unique_ptr<ProjectStore> storeIn(const std::string& parent) {
        return std::make_unique<ProjectStore>(prompt, view, vs,
                                              StoreConfig{parent, dir.file("fallback/"), dir.file("prog/")});
    }
    // The trailing slash matters: tests append "Vardo_N" directly to it.
    std::string parent() const { return dir.file("state/Vardo/"); }
    // Someone's file that the program must never touch.
    std::string victim(const std::string& name = "victim") {
        fs::create_directories(dir.file("someone"));
        writeFile(dir.file("someone/" + name), "someone's data");
        return dir.file("someone/" + name);
    }

    TempDir dir;
    ScriptedPrompt prompt;
    RecordingView view;
    FakeViewState vs;
};

TEST_F(WorkingFolders, TheParentIsMadePrivateWhereMissing) {
    auto store = storeIn(parent());
    ASSERT_TRUE(store->CreateTempDir());
    EXPECT_EQ(store->workingFolder(), parent() + "Vardo_0");
    // The parent, created by the store here, and the working folder inside it both get owner-only
    // rwx, with no group or other bits.
    EXPECT_EQ(permsOf(dir.file("state/Vardo")), fs::perms::owner_all);
    EXPECT_EQ(permsOf(store->workingFolder()), fs::perms::owner_all);
}

TEST_F(WorkingFolders, AnUnsafeParentIsRefusedAndNoProjectOpens) {
    struct Case {
        const char* what;
        void (*make)(const TempDir& dir, const std::string& parent);
    };
    // Each case leaves state/Vardo in a form the store must refuse: a link (even one to a 0700
    // folder), mode bits open to group or others, a foreign owner, or a plain file.
    const Case cases[] = {
        {"a symlink to a private folder",
         [](const TempDir& dir, const std::string& parent) {
             fs::create_directories(dir.file("elsewhere"));
             fs::permissions(dir.file("elsewhere"), fs::perms::owner_all);
             fs::create_directories(dir.file("state"));
             fs::create_directory_symlink(dir.file("elsewhere"), parent);
         }},
        {"writable by everyone",
         [](const TempDir&, const std::string& parent) {
             fs::create_directories(parent);
             fs::permissions(parent, fs::perms::all);
         }},
        {"writable by the group",
         [](const TempDir&, const std::string& parent) {
             fs::create_directories(parent);
             fs::permissions(parent, fs::perms::owner_all | fs::perms::group_all);
         }},
        {"someone else's",
         [](const TempDir&, const std::string& parent) {
             fs::create_directories(parent);
             fs::permissions(parent, fs::perms::owner_all);
             // chown needs root, and the loop checks for root before running this case; a failing
             // ASSERT here returns only from this lambda.
             ASSERT_EQ(::chown(parent.c_str(), 65534, 65534), 0);
         }},
        {"a file",
         [](const TempDir& dir, const std::string& parent) {
             fs::create_directories(dir.file("state"));
             writeFile(parent, "x");
         }},
    };
    for (const auto& c : cases) {
        if (std::string(c.what) == "someone else's" && ::geteuid() != 0) continue; // only root can arrange it
        // A fresh TempDir and a separate ScriptedPrompt for each case keep one case's leftovers
        // and boxes out of the next; the fixture's own prompt expects nothing.
        TempDir caseDir;
        const std::string parent = caseDir.file("state/Vardo");
        c.make(caseDir, parent);
        ScriptedPrompt boxes;
        // The fallback and program paths are empty here, and every case still expects no working
        // folder at all.
        ProjectStore store(boxes, view, vs, StoreConfig{parent + "/", "", ""});
        boxes.expect("The folder for working files is not safe, so no project is opened");
        EXPECT_FALSE(store.CreateProject(caseDir.file("p.expl"))) << c.what;
        EXPECT_FALSE(store.isOpen()) << c.what;
        EXPECT_TRUE(store.workingFolder().empty()) << c.what;
        EXPECT_FALSE(fs::exists(caseDir.file("p.expl"))) << c.what;
        // The link case must not have created a working folder inside the link's target.
        EXPECT_FALSE(fs::exists(caseDir.file("elsewhere/Vardo_0"))) << c.what;
        EXPECT_TRUE(boxes.done()) << c.what;
    }
}

TEST_F(WorkingFolders, AParentThatCannotBeMadeEndsWithNoWorkingFolder) {
    writeFile(dir.file("file"), "x");
    auto store = storeIn(dir.file("file/Vardo/"));
    // The parent lies under a regular file, so it cannot be created. The first box is answered
    // Cancel, and only then does the store show the second, final box; the chained expects fix
    // that order.
    prompt.expect("Can't create folder \"" + dir.file("file/Vardo") + "\"", Answer::Cancel)
        .expect("Can't create temp folder.\nContinuing is impossible.");
    EXPECT_FALSE(store->CreateProject(dir.file("p.expl")));
    EXPECT_TRUE(store->workingFolder().empty());
}

TEST_F(WorkingFolders, TheProgramFolderIsNeverTheParent) {
    fs::create_directories(dir.file("prog"));
    // The parent equals the program folder, so the store takes the fallback parent instead, and
    // RemoveTempDir deletes that folder again.
    auto store = storeIn(dir.file("prog/"));
    ASSERT_TRUE(store->CreateTempDir());
    EXPECT_EQ(store->workingFolder(), dir.file("fallback/Vardo_0"));
    store->RemoveTempDir();
    EXPECT_FALSE(folderExists(dir.file("fallback/Vardo_0")));
}

TEST_F(WorkingFolders, StaleFoldersAreClearedAndFreshOnesKept) {
    // Folder 0: everything older than a week. Folder 1: one recent file.
    fs::create_directories(parent() + "Vardo_0");
    writeFile(parent() + "Vardo_0/TmpArchH.arch", "old");
    makeOld(parent() + "Vardo_0/TmpArchH.arch", 8);
    makeOld(parent() + "Vardo_0", 8);
    fs::create_directories(parent() + "Vardo_1");
    writeFile(parent() + "Vardo_1/TmpArchH.arch", "new");

    // Vardo_0 is entirely stale, so it is cleared and made anew. Vardo_1 holds a file with a
    // current time and stays intact, even though the first store does not use it.
    auto first = storeIn(parent());
    ASSERT_TRUE(first->CreateTempDir());
    EXPECT_EQ(first->workingFolder(), parent() + "Vardo_0");
    EXPECT_FALSE(fileExists(parent() + "Vardo_0/TmpArchH.arch")) << "a fresh folder, not the old one";
    EXPECT_TRUE(fileExists(parent() + "Vardo_1/TmpArchH.arch"));

    // A second copy of the program gets a folder of its own and leaves the first one's alone.
    makeOld(parent() + "Vardo_0", 30);
    // Vardo_0 was backdated again but belongs to the live first store, so the second store skips
    // it and the still-fresh Vardo_1, and lands on Vardo_2.
    auto second = storeIn(parent());
    ASSERT_TRUE(second->CreateTempDir());
    EXPECT_EQ(second->workingFolder(), parent() + "Vardo_2");
    EXPECT_TRUE(folderExists(parent() + "Vardo_0"));
}

// The clean-up of stale folders must not delete someone's files through a link.
TEST_F(WorkingFolders, TheCleanUpNeverFollowsASymlink) {
    // The victim file and its folder are backdated so that, if the clean-up followed Vardo_0 into
    // them, they would look stale.
    const std::string target = victim();
    makeOld(target, 30);
    makeOld(dir.file("someone"), 30);
    fs::create_directories(parent());
    fs::create_directory_symlink(dir.file("someone"), parent() + "Vardo_0");
    // A stale folder of the user's own with a link among its old files.
    fs::create_directories(parent() + "Vardo_1");
    writeFile(parent() + "Vardo_1/TmpArchD.arch", "old");
    makeOld(parent() + "Vardo_1/TmpArchD.arch", 30);
    fs::create_symlink(target, parent() + "Vardo_1/TmpArchH.arch");
    // lutimes sets the link's own times, where utime would have changed the victim's times through
    // the link. Each timeval is seconds then microseconds, thirty days back.
    struct timeval old[2] = {{::time(nullptr) - 30 * 86400, 0}, {::time(nullptr) - 30 * 86400, 0}};
    ::lutimes((parent() + "Vardo_1/TmpArchH.arch").c_str(), old);
    makeOld(parent() + "Vardo_1", 30);

    auto store = storeIn(parent());
    ASSERT_TRUE(store->CreateTempDir());
    EXPECT_EQ(readFile(target), "someone's data");
    EXPECT_TRUE(fs::is_symlink(parent() + "Vardo_0"));
    EXPECT_TRUE(fs::is_symlink(parent() + "Vardo_1/TmpArchH.arch")) << "only regular files are removed";
    EXPECT_FALSE(fs::exists(parent() + "Vardo_1/TmpArchD.arch"));
    EXPECT_EQ(store->workingFolder(), parent() + "Vardo_2") << "neither folder is taken over";
}

// With every name taken, the program never works in a folder it did not make.
TEST_F(WorkingFolders, AThousandPlantedFoldersAreNeverShared) {
    const std::string target = victim();
    fs::create_directories(parent());
    // Every name from Vardo_0 to Vardo_999 is taken by a folder of links named like working files,
    // all pointing at the victim. None is backdated, so none looks stale.
    for (int n = 0; n < 1000; ++n) {
        const std::string folder = parent() + "Vardo_" + std::to_string(n);
        fs::create_directory(folder);
        for (const char* name : {"TmpComment.arch", "TmpArchH.arch", "TmpArchD.arch", "TmpArchScan.arch",
                                 "TmpArchScanInd.arch", "Undo01", "Redo00"})
            fs::create_symlink(target, folder + "/" + name);
    }
    auto store = storeIn(parent());
    // The store gives up and names the count in its message rather than reusing a planted folder.
    prompt.expect("No working folder is free (all 1000 are in use), so no project is opened");
    EXPECT_FALSE(store->CreateProject(dir.file("p.expl")));
    EXPECT_FALSE(store->isOpen());
    EXPECT_EQ(readFile(target), "someone's data");

    // One of them goes stale and holds only old files of its own: it is cleared and made anew.
    const std::string stale = parent() + "Vardo_500";
    // Vardo_500 is rebuilt as a real folder holding only a file older than a week, the one kind of
    // folder the store may clear and take.
    fs::remove_all(stale);
    fs::create_directory(stale);
    writeFile(stale + "/TmpArchH.arch", "old");
    makeOld(stale + "/TmpArchH.arch", 8);
    makeOld(stale, 8);
    ASSERT_TRUE(store->CreateProject(dir.file("p.expl")));
    EXPECT_EQ(store->workingFolder(), stale);
    // Writing a result, an undo step and the project exercises the working files inside the
    // reclaimed folder; the victim must still be unchanged afterwards.
    store->CheckNewResult(makeRecord(ResultKind::H, 1));
    store->UndoSave("", "", "", "");
    EXPECT_TRUE(store->SaveProject(dir.file("p.expl")));
    EXPECT_EQ(readFile(target), "someone's data");
}

// Inside its own folder the program creates every working file anew, never through a link found there.
TEST_F(WorkingFolders, WorkingFilesAreNeverWrittenThroughALink) {
    const std::string target = victim();
    auto store = storeIn(parent());
    ASSERT_TRUE(store->CreateProject(dir.file("p.expl")));
    const std::string wf = store->workingFolder();
    // Links named like the temp, snapshot and undo files the store writes next are planted inside
    // its own folder; the store must create these files anew instead of writing through the links.
    for (const char* name : {"TmpComment.arch.new", "TmpArchH.arch.new", "TmpArchScanInd.arch.new", "Undo01",
                             "Snapshot.new", "Redo00"})
        fs::create_symlink(target, wf + "/" + name);
    ASSERT_TRUE(store->OpenProject(fixture("golden.expl")));
    ASSERT_TRUE(store->UndoSave("", "", "", ""));
    store->CheckNewResult(makeRecord(ResultKind::H, 1));
    // Undo drops the result added after UndoSave, so the count checked below is the H table as it
    // stood before CheckNewResult.
    ASSERT_TRUE(store->Undo());
    EXPECT_EQ(readFile(target), "someone's data");
    EXPECT_EQ(store->records(ResultKind::H).size(), 2u);
}

} // namespace
} // namespace vardo::test
