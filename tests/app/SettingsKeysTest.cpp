/*
 * Tests the table of profile settings and the readers built on it. Each section and key pair must
 * appear once with its default, and readers fall back to that default when the profile holds no
 * value. Stored integers are clamped to limits that depend on the screen or on the window, and the
 * main window geometry is derived from these clamped values. Each test gets a fresh TempDir, so
 * its profile starts with no file and every first read sees the table default. Start-page text is
 * mapped to an enum by its first character.
 */
#include "app/SettingsKeys.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vardo {
namespace {

using test::TempDir;

// The screen that screen-bound limits are measured against: a stored Width of 5000 becomes 1920
// and a Height of 2000 becomes 1080.
constexpr ScreenSize kScreen{1920, 1080};

TEST(SettingsKeys, TableHoldsEveryKeyOnceWithItsDefault) {
    // The count pins the table size, so adding or removing a key must change this number as well.
    EXPECT_EQ(settingsTable().size(), 61u);
    for (const auto& k : settingsTable()) {
        int same = 0;
        // Each entry must match itself and no other entry, so a repeated section and key pair
        // gives a count of 2.
        for (const auto& o : settingsTable())
            same += (o.section == k.section && o.key == k.key);
        EXPECT_EQ(same, 1) << k.section << "/" << k.key;
    }
    // Lookup ignores case: "screenshot" and "PENCOLOR" find the same entry that readSettingInt
    // reads below as "Screenshot" and "PenColor".
    EXPECT_EQ(findSetting("screenshot", "PENCOLOR")->def, "2436127");
    EXPECT_EQ(findSetting("Config", "LangId")->def, "First");
    EXPECT_EQ(findSetting("FormMain", "WidthStringGridScanDetail_1")->limit, SettingLimit::HalfWidth);
    // An unknown key gives a null pointer here, while readSetting throws std::logic_error for the
    // same kind of key.
    EXPECT_EQ(findSetting("FormMain", "NoSuchKey"), nullptr);
}

TEST(SettingsKeys, ReadersTakeTheirDefaultsFromTheTable) {
    TempDir dir;
    // The file is named but never written, so each reader below returns the table default.
    Profile p(dir.file("Vardo.ini"));
    EXPECT_EQ(readSetting(p, "Config", "LangId"), "First");
    EXPECT_EQ(readSetting(p, "Screenshot", "FileType"), ".png");
    EXPECT_EQ(readSettingInt(p, "Screenshot", "PenColor"), 2436127);
    EXPECT_EQ(readSettingInt(p, "frmStatus", "Height"), 400);
    EXPECT_TRUE(readSettingBool(p, "Config", "ReportAutoWidth"));
    EXPECT_FALSE(readSettingBool(p, "Config", "ReportAddComments"));
    EXPECT_TRUE(readSettingFlag(p, "Config", "ClockSynchro"));
    EXPECT_FALSE(readSettingFlag(p, "Debug", "LogUSB"));

    // Writes go to the same Profile, so the reads after them see the stored text instead of the
    // defaults.
    p.writeString("Debug", "LogUSB", "Yes");
    p.writeString("Config", "ReportAutoWidth", "0");
    p.writeString("Projects", "ProjectFile3", "/p/x.expl");
    EXPECT_TRUE(readSettingFlag(p, "debug", "LOGUSB")) << "sections and keys in any case";
    // readSettingBool takes the stored "0" as false, and readSettingFlag above takes "Yes" as
    // true.
    EXPECT_FALSE(readSettingBool(p, "Config", "ReportAutoWidth"));
    EXPECT_EQ(readSetting(p, "Projects", "ProjectFile3"), "/p/x.expl");
    EXPECT_THROW(readSetting(p, "Config", "NoSuchKey"), std::logic_error) << "every key read is in the table";
}

TEST(SettingsKeys, MissingFileGivesACentredDefaultWindow) {
    TempDir dir;
    Profile p(dir.file("Vardo.ini"));
    // With nothing stored, the window is 500 by 400 and centred: left = (1920 - 500) / 2 = 710 and
    // top = (1080 - 400) / 2 = 340.
    const auto g = readMainWindowGeometry(p, kScreen);
    EXPECT_EQ(g.width, 500);
    EXPECT_EQ(g.height, 400);
    EXPECT_EQ(g.left, (1920 - 500) / 2);
    EXPECT_EQ(g.top, (1080 - 400) / 2);
    EXPECT_FALSE(g.maximized);
    // A column width read with nothing stored and a 500 by 400 window yields 50.
    EXPECT_EQ(readLimitedInt(p, *findSetting("FormMain", "WidthStringGridH_3"), kScreen, 500, 400), 50);
}

TEST(SettingsKeys, StoredValuesAreLimited) {
    struct Case {
        const char* key;
        int stored;
        int expected;
    };
    // W = 1000, H = 800 for the limits that depend on the window.
    const Case cases[] = {
        {"HeightStringGridH", -7, 0},
        {"WidthStringGridH_2", 100000, 500},
        {"HeightMemoCommentScan", 400, 400},
        {"HeightMemoCommentScan", 401, 400},
        {"WidthStringGridScan", 30, 30},
        {"Width", 5000, 1920},
        {"Height", 2000, 1080},
    };
    // Each case gets its own directory, so no stored value carries over. With W = 1000: -7 is
    // raised to 0, and 100000 on a half-width key becomes 500. 400 and 401 on
    // HeightMemoCommentScan both give 400, so the bound itself is allowed. 30 passes unchanged.
    for (const auto& c : cases) {
        TempDir dir;
        Profile p(dir.file("Vardo.ini"));
        p.writeInt("FormMain", c.key, c.stored);
        EXPECT_EQ(readLimitedInt(p, *findSetting("FormMain", c.key), kScreen, 1000, 800), c.expected)
            << c.key;
    }
}

// A width above the screen is clamped to 1920, which moves the stored left of 300 to 0. The
// negative top is raised to 0, and "1" is read as maximized.
TEST(SettingsKeys, AnOversizedWindowStartsAtTheLeftEdge) {
    TempDir dir;
    Profile p(dir.file("Vardo.ini"));
    p.writeInt("FormMain", "Width", 5000);
    p.writeInt("FormMain", "Left", 300);
    p.writeInt("FormMain", "Top", -40);
    p.writeString("FormMain", "Maximized", "1");
    const auto g = readMainWindowGeometry(p, kScreen);
    EXPECT_EQ(g.width, 1920);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.top, 0);
    EXPECT_TRUE(g.maximized);
}

// Matching is case-sensitive on the first character: "S" gives Scan and "H" gives H, while
// lower-case "h" and empty text fall through to Comment.
TEST(SettingsKeys, OpenTabIsDecidedByItsFirstCharacter) {
    EXPECT_EQ(startPageFromText("Scan"), StartPage::Scan);
    EXPECT_EQ(startPageFromText("S"), StartPage::Scan);
    EXPECT_EQ(startPageFromText("H"), StartPage::H);
    EXPECT_EQ(startPageFromText("h"), StartPage::Comment);
    EXPECT_EQ(startPageFromText("D"), StartPage::D);
    EXPECT_EQ(startPageFromText(""), StartPage::Comment);
    EXPECT_EQ(startPageText(StartPage::Scan), "Scan");
}

} // namespace
} // namespace vardo
