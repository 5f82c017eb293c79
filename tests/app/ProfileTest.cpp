#include "app/Profile.h"
#include "app/SettingsKeys.h"

#include "TempDir.h"

#include <gtest/gtest.h>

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

    EXPECT_EQ(readFile(dir.file("Vardo.ini")),
              "[Screenshot]\nAutoCopy=Yes\n[FormMain]\nWidth=640\n[Config]\nReportAutoWidth=0\n");
    Profile other(dir.file("Vardo.ini"));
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
    const std::string garbage =
        "\x01\x02junk without equals\n[FormMain\nWidth=wide\nHeight= 300 \n"
        "[FormMain]\nLeft=12abc\nTop=99999999999\n=novalue\n; note\n[Config]\nUses=-3\n";
    writeFile(dir.file("g.ini"), garbage);
    Profile p(dir.file("g.ini"));
    EXPECT_EQ(p.readInt("FormMain", "Left", 5), 5);
    EXPECT_EQ(p.readInt("FormMain", "Top", 5), 5);
    EXPECT_EQ(p.readInt("Config", "Uses", 0), -3);
    // "[FormMain" without its bracket is no section, so Width and Height of that line belong to nothing.
    EXPECT_EQ(p.readInt("FormMain", "Height", 400), 400);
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
    p.writeString("Projects", "ProjectFile1", "a\n[Evil]\nx=1");
    EXPECT_EQ(p.readString("Evil", "x", "none"), "none");
}

} // namespace
} // namespace vardo
