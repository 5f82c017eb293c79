/*
 * Tests the texts the windows show and the small helpers behind them. These are title and version
 * strings in each language, the Russian agreement of the word for records, and the recent-projects
 * list kept in the profile. They also cover docking of the status window against the main window,
 * and screenshot file names and extensions. Each piece is checked by direct calls; only
 * RecentProjects and GenerateFileName touch files, inside a TempDir.
 */
#include "app/RecentProjects.h"
#include "app/StatusDocking.h"
#include "app/Titles.h"
#include "screen/ScreenshotFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

using test::TempDir;

// The title shows the project file name without its directory and its ".expl" ending, followed by
// " *" when changed. The version text appears in parentheses only when there is no project path.
TEST(Titles, ProjectNameAndChangedMark) {
    EXPECT_EQ(applicationTitle("/p/Bridge.expl", true, "v", Language::English), "VARDO - Bridge *");
    // Only the last ".expl" is removed, so "A.expl.expl" becomes "A.expl".
    EXPECT_EQ(applicationTitle("/p/A.expl.expl", false, "v", Language::English), "VARDO - A.expl");
    EXPECT_EQ(applicationTitle("/p/plain", false, "v", Language::Russian), "ВАРДО - plain");
    EXPECT_EQ(applicationTitle("", true, "0.1.0 from 2024/02/15", Language::English),
              "VARDO * (0.1.0 from 2024/02/15)");
}

// versionString parses a date of the form "Mmm d yyyy" and writes it as "15.02.2024" in Russian or
// "2024/02/15" in English. The day is not padded ("Feb  5" gives "5"). Unparseable text gives the
// version alone, and an unknown month name "Xyz" comes out as month 01.
TEST(Titles, VersionAndAboutDates) {
    EXPECT_EQ(versionString("2.0.1.31", "Feb 15 2024", Language::Russian), "2.0.1.31 от 15.02.2024");
    EXPECT_EQ(versionString("2.0.1.31", "Feb 15 2024", Language::English), "2.0.1.31 from 2024/02/15");
    EXPECT_EQ(versionString("2.0.1.31", "Feb  5 2024", Language::English), "2.0.1.31 from 2024/02/5");
    EXPECT_EQ(versionString("1.0", "garbage", Language::English), "1.0");
    EXPECT_EQ(versionString("1.0", "Xyz 1 2024", Language::Russian), "1.0 от 1.01.2024");
    EXPECT_EQ(aboutDateText("Feb 15 2024", Language::English), ", 2024/Feb/15");
    EXPECT_EQ(aboutDateText("Feb 15 2024", Language::Russian), " от 15 февраля 2024 г.");
}

TEST(Titles, RecordsWordAgreesWithTheNumber) {
    const std::pair<unsigned long, const char*> cases[] = {
        {1, "1 запись"},      {3, "3 записи"},    {11, "11 записей"}, {21, "21 запись"},
        {112, "112 записей"}, {55, "55 записей"}, {0, "0 записей"},   {104, "104 записи"}};
    // 1 and 21 take "запись", 3 and 104 take "записи", and 0, 11, 55 and 112 take "записей",
    // although 11 ends in 1 and 112 ends in 2.
    for (const auto& [n, text] : cases)
        EXPECT_EQ(RecordsWord(n, Language::Russian), text) << n;
    EXPECT_EQ(RecordsWord(1, Language::English), "1 records");
}

// The list holds eight entries, newest first, and is stored in the profile. After nine opens, /p9
// down to /p2 remain.
TEST(RecentProjects, MovesToTheTopAndPacks) {
    TempDir dir;
    Profile p(dir.file("Vardo.ini"));
    RecentProjects recent(p);
    for (int i = 1; i <= 9; ++i)
        recent.NewLastOpened("/p" + std::to_string(i) + ".expl");
    auto e = recent.FillLastOpened();
    EXPECT_EQ(e[0], "/p9.expl");
    EXPECT_EQ(e[7], "/p2.expl") << "the ninth pushes the oldest out";
    // Starting from p9, p8, p7, p6, p5, p4, p3, p2, re-opening /p5 gives p5, p9, p8, p7, p6, p4,
    // p3, p2. Entries above its old place shift down one, and p4 keeps the sixth place.
    e = recent.NewLastOpened("/p5.expl"); // at position 5
    EXPECT_EQ(e[0], "/p5.expl");
    EXPECT_EQ(e[4], "/p6.expl");
    EXPECT_EQ(e[5], "/p4.expl") << "positions after the old place stay";
    // Deleting p8 packs the list to p5, p9, p7, p6, p4, p3, p2, so the freed last slot becomes
    // empty text.
    e = recent.DelLastOpened("/p8.expl");
    EXPECT_EQ(e[2], "/p7.expl");
    EXPECT_EQ(e[7], "");
    // The '&' is dropped from the stored path: "/a&b.expl" is written to ProjectFile1 as
    // "/ab.expl".
    recent.NewLastOpened("/a&b.expl");
    EXPECT_EQ(p.readString("Projects", "ProjectFile1", ""), "/ab.expl");
    recent.clear();
    EXPECT_EQ(recent.FillLastOpened()[0], "");
}

TEST(StatusDocking, SidesAndAlignedEdges) {
    // WinRect fields are left, top, width and height, so the main window spans x 100 to 600 and y
    // 100 to 500. A state of 0 means the status window is not docked.
    const WinRect main{100, 100, 500, 400};
    struct Case {
        WinRect status;
        int state;
    };
    const Case cases[] = {
        {{100, 500, 500, 200}, 141},  // below, both edges aligned
        {{100, -100, 500, 195}, 140}, // above (bottom 95 near 100)
        {{300, 505, 200, 100}, 129},  // below, no edge aligned
        {{605, 100, 200, 400}, 143},  // right, top and bottom aligned
        {{0, 0, 50, 50}, 0},          // nowhere near
        {{100, 500, 500, 200}, 141},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkDockedState(c.status, main), c.state);
    // With the docked state, a window lying just below the main window is moved to left 100 and
    // top 500, which is the main window's bottom edge.
    const WinRect snapped = snapStatusWindow(141, {120, 530, 300, 200}, main);
    EXPECT_EQ(snapped.left, 100);
    EXPECT_EQ(snapped.top, 500);
    EXPECT_EQ(snapped.width, 500) << "both edges aligned takes the main window's width";
    // State 0 leaves the rectangle as given.
    EXPECT_EQ(snapStatusWindow(0, {1, 2, 3, 4}, main).left, 1);
}

TEST(ScreenshotFiles, NamesAndExtensions) {
    TempDir dir;
    const std::string folder = dir.path() + "/";
    test::writeFile(folder + "Screenshot000000.png", "");
    test::writeFile(folder + "Screenshot000001.png", "");
    // Files 000000 and 000001 already exist, so the generated name uses 000002 with six digits.
    EXPECT_EQ(GenerateFileName(folder, "Screenshot", ".png"), folder + "Screenshot000002.png");
    // A ".txt" ending is kept and the image extension appended, while ".bmp" is replaced. A dot
    // inside a directory name is not taken as an extension.
    EXPECT_EQ(withImageExtension("a.txt", ".png"), "a.txt.png");
    EXPECT_EQ(withImageExtension("a.bmp", ".png"), "a.png");
    EXPECT_EQ(withImageExtension("/x.y/shot", ".jpg"), "/x.y/shot.jpg");
    EXPECT_EQ(fileTypeIndex(".JPG"), 1) << "the comparison is exact";
    EXPECT_EQ(fileTypeIndex(".jpg"), 2);
    // An extension with no match gives index 0.
    EXPECT_EQ(fileTypeIndex(".bmpx"), 0);
}

} // namespace
} // namespace vardo
