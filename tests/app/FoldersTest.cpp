/*
 * Tests the start-up folder helpers. They create a folder path with its parents, or ask through a
 * prompt to retry or cancel when it cannot be made. They pick a data folder from a list of
 * candidates and move an old settings file into it. They also move projects from an old folder to
 * a new one and rewrite the recent-project entries in a Profile. ScriptedPrompt plays the user,
 * answering prompts whose text contains what each expect names, and done() reports whether all of
 * them were used.
 */
#include "app/Folders.h"

#include "ScriptedPrompt.h"
#include "TempDir.h"
#include "io/File.h"
#include "text/Language.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vardo {
namespace {

using test::ScriptedPrompt;
using test::TempDir;
using test::writeFile;

TEST(Folders, CreatesMissingParents) {
    TempDir dir;
    ScriptedPrompt prompt;
    EXPECT_TRUE(CheckAndCreateFolder(dir.file("a/b/c/"), prompt));
    EXPECT_TRUE(folderExists(dir.file("a/b/c")));
}

TEST(Folders, AFolderThatCannotBeMadeAsksUntilCancel) {
    TempDir dir;
    writeFile(dir.file("plain"), "x"); // a file where a folder should be
    ScriptedPrompt prompt;
    // The first answer is Retry, so the same failure is asked again. The second answer, Cancel,
    // makes the call return false.
    prompt.expect("Can't create folder " + dir.file("plain/sub"), Answer::Retry)
        .expect("Can't create folder ", Answer::Cancel);
    // The expected texts are English, so the language is set before the call.
    setCurrentLanguage(Language::English);
    EXPECT_FALSE(CheckAndCreateFolder(dir.file("plain/sub"), prompt));
    EXPECT_TRUE(prompt.done());
}

TEST(Folders, DataFolderFallsBackAndAdoptsTheOldSettingsFile) {
    TempDir dir;
    writeFile(dir.file("blocked"), "x");
    writeFile(dir.file("Vardo.ini"), "[Config]\nUses=5\n");
    ScriptedPrompt prompt;
    // Two prompts naming the blocked path are both cancelled before the second candidate is used.
    prompt.expect("blocked", Answer::Cancel).expect("blocked", Answer::Cancel);
    // Candidates are tried in order. The first lies under a plain file, so it cannot be created.
    const std::string data =
        CheckAndCreateMyDoc(prompt, {dir.file("blocked/Tornalab/Vardo/"), dir.file("share/Tornalab/Vardo/")},
                            dir.file("Vardo.ini"));
    EXPECT_EQ(data, dir.file("share/Tornalab/Vardo/"));
    EXPECT_TRUE(folderExists(data + "Projects"));
    // The old settings file arrives unchanged in the chosen folder, and its old path is gone.
    EXPECT_EQ(test::readFile(data + "Vardo.ini"), "[Config]\nUses=5\n");
    EXPECT_FALSE(fileExists(dir.file("Vardo.ini")));
}

TEST(Folders, AnOldSettingsFileGivesWayToACurrentOne) {
    TempDir dir;
    ScriptedPrompt prompt;
    const std::string data = dir.file("docs/");
    std::filesystem::create_directories(data);
    writeFile(data + "Vardo.ini", "current");
    writeFile(dir.file("old.ini"), "old");
    // When the data folder already has a settings file, that file is kept and the old one no
    // longer exists.
    CheckAndCreateMyDoc(prompt, {data, dir.file("fallback/")}, dir.file("old.ini"));
    EXPECT_EQ(test::readFile(data + "Vardo.ini"), "current");
    EXPECT_FALSE(fileExists(dir.file("old.ini")));
}

TEST(Folders, ACurrentSettingsFileThatCannotBeReadIsNotReplacedByTheOldOne) {
    TempDir dir;
    ScriptedPrompt prompt;
    const std::string data = dir.file("docs/");
    std::filesystem::create_directories(data);
    // A FIFO at the settings path exists but is not a regular file to read, so neither file may be
    // touched.
    ASSERT_EQ(::mkfifo((data + "Vardo.ini").c_str(), 0600), 0);
    writeFile(dir.file("old.ini"), "old");
    CheckAndCreateMyDoc(prompt, {data, dir.file("fallback/")}, dir.file("old.ini"));
    EXPECT_EQ(std::filesystem::status(data + "Vardo.ini").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(test::readFile(dir.file("old.ini")), "old") << "nor is the old one given up";
}

TEST(Folders, OldProjectsMoveOnceAndTheRecentListFollows) {
    TempDir dir;
    ScriptedPrompt prompt;
    const std::string oldDir = dir.file("Old/Data/");
    const std::string newDir = dir.file("Projects/");
    std::filesystem::create_directories(oldDir);
    std::filesystem::create_directories(newDir);
    writeFile(oldDir + "a.expl", "a");
    writeFile(oldDir + "same.expl", "old");
    writeFile(newDir + "same.expl", "new");

    Profile profile(dir.file("Vardo.ini"));
    // Case differs from the real folder: still rewritten.
    profile.writeString("Projects", "ProjectFile1", dir.file("OLD/DATA/same.expl"));
    profile.writeString("Projects", "ProjectFile2", dir.file("elsewhere/b.expl"));
    profile.writeString("Projects", "ProjectFile3", oldDir + "a.expl");
    // Different case and no trailing slash; it is expected to become newDir, with its slash.
    profile.writeString("Projects", "LastProjectDir", dir.file("old/data"));

    // Files move from oldDir to newDir unless the name is taken there. Entries pointing into the
    // old folder are rewritten, and others are kept.
    CheckOldProjDir(profile, prompt, oldDir, newDir);

    EXPECT_TRUE(fileExists(newDir + "a.expl"));
    EXPECT_EQ(test::readFile(newDir + "same.expl"), "new");
    EXPECT_TRUE(fileExists(oldDir + "same.expl")) << "a file that would overwrite stays behind";
    EXPECT_TRUE(folderExists(oldDir)) << "not everything moved, so the old folder stays";
    EXPECT_EQ(profile.readString("Projects", "ProjectFile1", ""), newDir + "same.expl");
    EXPECT_EQ(profile.readString("Projects", "ProjectFile2", ""), dir.file("elsewhere/b.expl"));
    EXPECT_EQ(profile.readString("Projects", "ProjectFile3", ""), newDir + "a.expl");
    EXPECT_EQ(profile.readString("Projects", "LastProjectDir", ""), newDir);
}

TEST(Folders, AFullyMovedOldFolderIsRemoved) {
    TempDir dir;
    ScriptedPrompt prompt;
    const std::string oldDir = dir.file("Old/");
    std::filesystem::create_directories(oldDir);
    std::filesystem::create_directories(dir.file("New"));
    writeFile(oldDir + "p.expl", "p");
    Profile profile(dir.file("Vardo.ini"));
    // Every file moved, so the old folder is deleted.
    CheckOldProjDir(profile, prompt, oldDir, dir.file("New"));
    EXPECT_FALSE(folderExists(oldDir));
    EXPECT_TRUE(fileExists(dir.file("New/p.expl")));
}

} // namespace
} // namespace vardo
