/*
 * Covers the project's minimum cover. The value lives in an Analysis section of the project's
 * comment file and is read by ProjectStore. It changes through SetMinCover as an undoable step,
 * and a default from the settings applies when the project has no value of its own. The tests
 * check that the section survives saves byte for byte among other sections, that invalid lengths
 * and damaged stored text are refused, and that parseMinCover accepts a comma or a point while
 * minCoverText writes a point.
 */
#include "project/MinCover.h"
#include "analysis/MinCoverSetting.h"

#include "AnalysisFixture.h"
#include "project/CommentFile.h"

#include <cmath>
#include <limits>

namespace vardo::test {
namespace {

// A comment file as the Windows program writes it (Windows-1251, CR LF), with the minimum cover's
// section between two sections it has always had.
const std::string kNote = "[Note]\r\nComment=\xCC\xEE\xF1\xF2\x01\xEF\xF0\xEE\xEB\xB8\xF2 2\r\n";
// MinCover=30 is the value that the first and third tests expect back.
const std::string kSection = "[Analysis]\r\nMinCover=30\r\n";
// Builds a CommentH section whose single key is the comment key of the first reading, as asserted
// in the first test.
std::string resultComments(const std::string& text) {
    return "[CommentH]\r\nN240202090001000001=" + text + "\r\n";
}

using AnalysisMinCover = AnalysisTest;

TEST_F(AnalysisMinCover, AProjectWithTheSectionOpensAndSavesByteForByte) {
    const std::vector<ResultRecord> h = {reading(ResultKind::H, 1, 25), reading(ResultKind::H, 2, 35)};
    // The key is fixed, so resultComments can spell it out.
    ASSERT_EQ(CommentKey(h[0]), "N240202090001000001");
    // The fourth argument becomes the project's comment text, so the Analysis section sits between
    // Note and CommentH.
    open(h, {}, {}, kNote + kSection + resultComments("\xF3 \xEE\xEF\xEE\xF0\xFB"));
    // projectMinCover is the project's own value and minCover the one in effect; with a stored
    // value they agree.
    EXPECT_EQ(store.projectMinCover(), 30.0);
    EXPECT_EQ(store.minCover(), 30.0);
    // The readers of the other sections read what they always read.
    EXPECT_EQ(store.comments().read("Note", "Comment"), "Мост\r\nпролёт 2");
    EXPECT_EQ(store.comments().read("CommentH", CommentKey(h[0])), "у опоры");

    // Saving without changes must reproduce p.expl exactly.
    ASSERT_TRUE(store.SaveProject(dir.file("copy.expl")));
    EXPECT_EQ(readFile(dir.file("copy.expl")), readFile(dir.file("p.expl")));

    // An edit elsewhere in the file leaves the section where it was, byte for byte.
    ASSERT_TRUE(store.comments().write("CommentH", CommentKey(h[0]), "у стены"));
    ASSERT_TRUE(store.SaveProject(dir.file("edited.expl")));
    // The expected file is built from the same pieces with only the comment text changed, so any
    // move or rewrite of the Analysis section would show as a difference.
    writeProjectFile(dir.file("expected.expl"), h, {}, {},
                     kNote + kSection + resultComments("\xF3 \xF1\xF2\xE5\xED\xFB"));
    EXPECT_EQ(readFile(dir.file("edited.expl")), readFile(dir.file("expected.expl")));
}

TEST_F(AnalysisMinCover, ChangingItIsAnUndoableChangeThatTravelsWithTheProject) {
    open({reading(ResultKind::H, 1, 25)}, {}, {}, kNote);
    // The project opened without an Analysis section, so the default set here is what takes
    // effect.
    store.setMinCoverDefault(30);
    EXPECT_EQ(store.projectMinCover(), std::nullopt);
    EXPECT_EQ(store.minCover(), 30) << "the settings' default for a project without its own";

    // SetMinCover writes the comment file at once, appending the Analysis section after Note with
    // 22.5 written with a point.
    ASSERT_TRUE(store.SetMinCover(22.5));
    EXPECT_EQ(store.minCover(), 22.5);
    EXPECT_TRUE(store.isModified());
    EXPECT_EQ(readFile(store.commentPath()), kNote + "[Analysis]\r\nMinCover=22.5\r\n");
    EXPECT_EQ(store.GetUndoHint(), "Undo minimum cover change");

    // Undo restores the absence of a project value, not a stored copy of the default.
    ASSERT_TRUE(store.Undo());
    EXPECT_EQ(store.projectMinCover(), std::nullopt);
    EXPECT_EQ(store.minCover(), 30);
    EXPECT_EQ(store.GetRedoHint(), "Redo minimum cover change");
    ASSERT_TRUE(store.Redo());
    EXPECT_EQ(store.minCover(), 22.5);

    // 0 is kept as the project's own "no minimum", not replaced by the default.
    ASSERT_TRUE(store.SetMinCover(0));
    EXPECT_EQ(store.projectMinCover(), 0.0);
    EXPECT_EQ(store.minCover(), 0);
    // 25 is the value saved, which a second store opening the file must read back.
    ASSERT_TRUE(store.SetMinCover(25));
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    store.CloseProject();

    // A separate store opens the saved file, which shows that the value travels with the project.
    ProjectStore other(prompt, view, viewState,
                       StoreConfig{dir.file("tmp/"), dir.file("fallback/"), dir.file("prog/")});
    ASSERT_TRUE(other.OpenProject(dir.file("p.expl")));
    EXPECT_EQ(other.minCover(), 25);
    other.CloseProject();
    EXPECT_EQ(other.projectMinCover(), std::nullopt) << "no project, no value of its own";
}

TEST_F(AnalysisMinCover, WhatIsNotALengthChangesNothing) {
    open({reading(ResultKind::H, 1, 25)}, {}, {}, kNote + kSection);
    // Negative, NaN and infinite lengths are refused.
    for (const double mm : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(store.SetMinCover(mm)) << mm;
    // Setting the stored 30 again succeeds but adds no undo step, marks nothing modified and
    // leaves the file unchanged.
    EXPECT_TRUE(store.SetMinCover(30)) << "the same value";
    EXPECT_FALSE(store.canUndo()) << "no step for a change that is none";
    EXPECT_FALSE(store.isModified());
    EXPECT_EQ(readFile(store.commentPath()), kNote + kSection);

    store.CloseProject();
    EXPECT_FALSE(store.SetMinCover(20)) << "no project open";
}

TEST_F(AnalysisMinCover, ADamagedStoredValueIsNoValue) {
    store.setMinCoverDefault(12);
    // Each text is stored as the value. Anything that does not parse, including 1e999, which
    // overflows a double, gives the default 12, while a comma decimal and surrounding spaces are
    // accepted.
    const std::pair<const char*, double> cases[] = {
        {"abc", 12}, {"-5", 12},   {"nan", 12},    {"inf", 12},  {"1e999", 12},
        {"", 12},    {"25mm", 12}, {"22,5", 22.5}, {" 40 ", 40},
    };
    for (const auto& [text, minCover] : cases) {
        open({}, {}, {}, std::string("[Analysis]\r\nMinCover=") + text + "\r\n");
        EXPECT_EQ(store.minCover(), minCover) << text;
    }
}

TEST(MinCoverText, ParsedAndWrittenInvariantly) {
    EXPECT_EQ(parseMinCover("25"), 25.0);
    EXPECT_EQ(parseMinCover("22,5"), 22.5);
    // Negative zero is accepted and stored as +0, while any value below zero is refused.
    EXPECT_EQ(parseMinCover("-0"), 0.0);
    EXPECT_FALSE(std::signbit(*parseMinCover("-0")));
    EXPECT_EQ(parseMinCover("-0.1"), std::nullopt);
    // Two decimal commas make no number.
    EXPECT_EQ(parseMinCover("1,5,5"), std::nullopt);
    EXPECT_EQ(minCoverText(25), "25");
    EXPECT_EQ(minCoverText(22.5), "22.5");
    EXPECT_EQ(minCoverText(0.1), "0.1");
    // -0.0 is written as 0, with no sign.
    EXPECT_EQ(minCoverText(-0.0), "0");
}

TEST(MinCoverText, TheSettingsDefault) {
    TempDir dir;
    Profile settings(dir.file("Vardo.ini"));
    // Without the key the default is 0, the value kept elsewhere as "no minimum".
    EXPECT_EQ(minCoverSetting(settings), 0) << "not set";
    settings.writeString("Config", "MinCover", "30,5");
    EXPECT_EQ(minCoverSetting(settings), 30.5);
    // A negative setting gives 0, not the stored text.
    settings.writeString("Config", "MinCover", "-3");
    EXPECT_EQ(minCoverSetting(settings), 0);
}

} // namespace
} // namespace vardo::test
