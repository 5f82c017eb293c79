/*
 * Tests Profile, the INI settings reader and writer. Every write goes straight to the file, and
 * section and key names match regardless of case. Unreadable lines and values give defaults yet
 * survive a rewrite, and readFlag and readBool differ in what counts as true. Later tests pin down
 * how the file is replaced on write: a file that exists but cannot be read is left alone and
 * reported once, an occupied temporary name does not stop the write, permission bits are kept, and
 * a symlink stays a symlink.
 */
#include "app/Profile.h"
#include "app/SettingsKeys.h"

#include "TempDir.h"
#include "text/Language.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardo {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(Profile, WritesReachTheFileAtOnceAndReadBackInAnyCase) {
    TempDir dir;
    Profile p(dir.file("Vardo.ini"));
    EXPECT_TRUE(p.writeString("Screenshot", "AutoCopy", "Yes"));
    EXPECT_TRUE(p.writeInt("FormMain", "Width", 640));
    EXPECT_TRUE(p.writeBool("Config", "ReportAutoWidth", false));

    // Sections and keys appear in the order written, with no spaces around '=' and LF line ends. A
    // bool is written as 0.
    EXPECT_EQ(readFile(dir.file("Vardo.ini")),
              "[Screenshot]\nAutoCopy=Yes\n[FormMain]\nWidth=640\n[Config]\nReportAutoWidth=0\n");
    Profile other(dir.file("Vardo.ini"));
    // A second Profile on the same file reads the values back, with names in any case.
    EXPECT_EQ(other.readString("screenshot", "Autocopy", "N"), "Yes");
    EXPECT_TRUE(other.readFlag("SCREENSHOT", "AUTOCOPY", false));
    EXPECT_EQ(other.readInt("formmain", "width", 0), 640);
    EXPECT_FALSE(other.readBool("Config", "ReportAutoWidth", true));

    p.writeInt("formMAIN", "WIDTH", 700); // replaces the key, keeps its spelling
    EXPECT_EQ(readFile(dir.file("Vardo.ini")),
              "[Screenshot]\nAutoCopy=Yes\n[FormMain]\nWidth=700\n[Config]\nReportAutoWidth=0\n");
}

TEST(Profile, MissingFileOrKeyGivesTheDefault) {
    TempDir dir;
    Profile p(dir.file("none.ini"));
    EXPECT_EQ(p.readString("Config", "LangId", "First"), "First");
    EXPECT_EQ(p.readInt("Config", "Uses", 7), 7);
    EXPECT_TRUE(p.readBool("FormMain", "Border", true));
}

TEST(Profile, GarbageLinesAndValuesGiveDefaultsAndSurviveAWrite) {
    TempDir dir;
    // The garbage includes control bytes, a line without '=', an unclosed section, a non-number, a
    // number too large for int, an empty key and a ';' comment line.
    const std::string garbage =
        "\x01\x02junk without equals\n[FormMain\nWidth=wide\nHeight= 300 \n"
        "[FormMain]\nLeft=12abc\nTop=99999999999\n=novalue\n; note\n[Config]\nUses=-3\n";
    writeFile(dir.file("g.ini"), garbage);
    Profile p(dir.file("g.ini"));
    // 12abc is not wholly a number and 99999999999 is out of range, so both give the default,
    // while -3 is read.
    EXPECT_EQ(p.readInt("FormMain", "Left", 5), 5);
    EXPECT_EQ(p.readInt("FormMain", "Top", 5), 5);
    EXPECT_EQ(p.readInt("Config", "Uses", 0), -3);
    // "[FormMain" without its bracket is no section, so Width and Height of that line belong to nothing.
    EXPECT_EQ(p.readInt("FormMain", "Height", 400), 400);
    // A rewrite keeps the lines it does not understand, such as the comment.
    p.writeInt("Config", "Uses", 1);
    const std::string after = readFile(dir.file("g.ini"));
    EXPECT_NE(after.find("; note"), std::string::npos);
    EXPECT_NE(after.find("Uses=1"), std::string::npos);
}

TEST(Profile, SwitchesTestOnlyAnUpperCaseFirstY) {
    struct Case {
        const char* value;
        bool on;
    };
    // Only a value starting with an upper-case Y, after any leading spaces, is on: " Y" counts and
    // "yes" does not.
    const Case cases[] = {{"Y", true},  {"Yes", true}, {"yes", false},
                          {"N", false}, {"", false},   {" Y", true}};
    TempDir dir;
    Profile p(dir.file("f.ini"));
    for (const auto& c : cases) {
        p.writeString("Debug", "LogUSB", c.value);
        EXPECT_EQ(p.readFlag("Debug", "LogUSB", false), c.on) << '"' << c.value << '"';
    }
}

TEST(Profile, BooleanReaderTakesAnyNonZeroNumber) {
    TempDir dir;
    Profile p(dir.file("b.ini"));
    for (const auto& [value, yes] :
         {std::pair{"1", true}, {"0", false}, {"-5", true}, {"0x10", true}, {"yes", true}}) {
        p.writeString("Config", "ReportAddComments", value);
        // "yes" is not a number: the default (true here) applies.
        EXPECT_EQ(p.readBool("Config", "ReportAddComments", true), yes) << value;
    }
}

TEST(Profile, ALineBreakInAValueCannotSplitTheFile) {
    TempDir dir;
    Profile p(dir.file("n.ini"));
    // The line break must not open a new section when the file is read back.
    p.writeString("Projects", "ProjectFile1", "a\n[Evil]\nx=1");
    EXPECT_EQ(p.readString("Evil", "x", "none"), "none");
}

// A settings file that is there but cannot be read must not be replaced by one holding a single key.
TEST(Profile, AFileThatExistsButCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    // Three ways for the path to exist yet not be readable: a symlink to itself, a FIFO, and a
    // file with write-only permission.
    const Case cases[] = {
        {"symlink loop", [](const std::string& p) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); }},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"no read permission",
         [](const std::string& p) {
             writeFile(p, "[Config]\nUses=9\n");
             ::chmod(p.c_str(), 0200);
         }},
    };
    for (const auto& c : cases) {
        if (std::string(c.what) == "no read permission" && ::geteuid() == 0) continue; // root reads anyway
        TempDir dir;
        const std::string path = dir.file("Vardo.ini");
        c.make(path);
        // lstat looks at the entry itself rather than a link's target, so any replacement shows as
        // a new inode or mode.
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        std::vector<std::string> reports;
        setCurrentLanguage(Language::English);
        // The second constructor argument receives the reports.
        Profile p(path, [&](std::string_view text) { reports.emplace_back(text); });
        // Both writes fail and the read gives the default, yet the three calls make only one
        // report.
        EXPECT_FALSE(p.writeInt("Config", "Uses", 1)) << c.what;
        EXPECT_FALSE(p.writeString("Config", "LangId", "Eng")) << c.what;
        EXPECT_EQ(p.readInt("Config", "Uses", 5), 5) << c.what;
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what << ": told once";
        EXPECT_NE(reports[0].find("exists but cannot be read"), std::string::npos);
        EXPECT_NE(reports[0].find(path), std::string::npos);
    }
}

// Two running copies write the same settings file: each must write its own temporary file.
TEST(Profile, ATemporaryNameTakenByAnotherWriterDoesNotStopAWrite) {
    TempDir dir;
    const std::string path = dir.file("Vardo.ini");
    // Sets the permission bits to 0640 so the test can check that they survive the replacement.
    writeFile(path, "[Config]\nUses=1\n");
    ::chmod(path.c_str(), 0640);
    // A directory with the .tmp name occupies that temporary name, so the writer must use another.
    std::filesystem::create_directory(path + ".tmp");
    Profile p(path);
    EXPECT_TRUE(p.writeInt("Config", "Uses", 2));
    EXPECT_EQ(p.readInt("Config", "Uses", 0), 2);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permission bits";
    // Only the settings file and the blocking directory may remain.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

TEST(Profile, ASettingsFileBehindASymlinkStaysBehindIt) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("dotfiles"));
    writeFile(dir.file("dotfiles/vardo.ini"), "[Config]\nUses=1\n");
    // The link target is relative, resolved from the link's folder.
    ASSERT_EQ(::symlink("dotfiles/vardo.ini", dir.file("Vardo.ini").c_str()), 0);
    Profile p(dir.file("Vardo.ini"));
    // The write reaches the file behind the link, and the link itself remains.
    EXPECT_TRUE(p.writeInt("Config", "Uses", 2));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Vardo.ini")));
    EXPECT_EQ(readFile(dir.file("dotfiles/vardo.ini")), "[Config]\nUses=2\n");
}

} // namespace
} // namespace vardo
