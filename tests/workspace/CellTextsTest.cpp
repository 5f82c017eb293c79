/*
 * Pins down the text of a float thickness used for table cells and clipboard copies. The value is
 * shown with one decimal, rounded half away from zero, and with no negative zero. Huge values take
 * an exponent form, and NaN and the infinities take fixed words. The same formatter is then
 * checked through rowCells for one record, and through tableClipboardText over a real project
 * store, so the cell text and the copied text agree. oneDecimal applies the same rule to doubles.
 */
#include "workspace/CellTexts.h"

#include "project/ProjectStore.h"

#include "RecordFactory.h"
#include "ScriptedPrompt.h"
#include "TempDir.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vardo {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CellTexts, EveryFloatGetsAText) {
    struct Case {
        float value;
        const char* text;
    };
    // Values are rounded as written, not as stored. For example, 1.05f is held as 1.04999995, and
    // a plain one-decimal print of that would give 1.0, while the case expects 1.1.
    const Case cases[] = {
        {12.36f, "12.4"},
        {12.34f, "12.3"},
        {12.35f, "12.4"}, // stored as 12.3500004
        {1.05f, "1.1"},   // stored as 1.04999995: rounded as the instrument meant it, not as stored
        {12.25f, "12.3"}, // exactly half: away from zero
        {-12.25f, "-12.3"},
        {9.95f, "10.0"},
        {0.04f, "0.0"},
        {-0.04f, "0.0"}, // no "-0.0"
        {-0.0f, "0.0"},
        {0.0f, "0.0"},
        {1e-45f, "0.0"}, // denormals
        {-1e-40f, "0.0"},
        {FLT_MIN, "0.0"},
        {1e9f, "1000000000.0"},
        {-123456.78f, "-123456.8"},
        {1e20f, "1e+20"},
        {-1e20f, "-1e+20"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {kInf, "Inf"},
        {-kInf, "-Inf"},
    };
    // Every case uses '.' as the separator; the comma is checked in the next test.
    for (const auto& c : cases)
        EXPECT_EQ(thicknessText(c.value, '.'), c.text) << c.value;
}

TEST(CellTexts, TheRegionalSeparatorIsUsedInBothForms) {
    // The separator also replaces the point in the exponent form, so 1.5e20 gives 1,5e+20. 1e20
    // has no fractional part, so no separator appears in it.
    EXPECT_EQ(thicknessText(12.36f, ','), "12,4");
    EXPECT_EQ(thicknessText(1.5e20f, ','), "1,5e+20");
    EXPECT_EQ(thicknessText(1e20f, ','), "1e+20");
}

// The same text reaches the table cells and the clipboard (and with it `vardo-cli export`).
TEST(CellTexts, RowsWithExtremeThicknessesAreMadeWithoutFailing) {
    // The thickness is set before sealRecord, so the record is sealed holding the value under
    // test.
    for (const float value : {1e20f, -1e20f, std::numeric_limits<float>::quiet_NaN(), kInf, -kInf}) {
        ResultRecord r = test::makeRecord(ResultKind::H, 7, 3);
        r.Thickness = value;
        sealRecord(r);
        const auto cells = rowCells(ResultKind::H, r, '.', Language::English);
        // An H row has six cells. Cell 4 is the thickness text and cell 2 is the number padded to
        // two digits, so 7 gives 07.
        ASSERT_EQ(cells.size(), 6u);
        EXPECT_EQ(cells[4], thicknessText(value, '.'));
        EXPECT_EQ(cells[2], "07");
    }
}

TEST(CellTexts, TheClipboardCopyShowsExtremeThicknesses) {
    test::TempDir dir;
    test::ScriptedPrompt prompt;
    ProjectView view;
    ViewState viewState;
    // Both StoreConfig folders are the temporary folder with a trailing slash, so the store's
    // working files lie inside it.
    ProjectStore store(prompt, view, viewState, StoreConfig{dir.path() + "/", dir.path() + "/", ""});
    ASSERT_TRUE(store.CreateProject(dir.file("p.expl")));
    std::uint32_t number = 1;
    // The records are numbered 1 to 3 in order. 2.25f is exactly a half, so it rounds away from
    // zero, giving 2,3 with the comma separator.
    for (const float value : {1e20f, -kInf, 2.25f}) {
        ResultRecord r = test::makeRecord(ResultKind::D, number++);
        r.Thickness = value;
        sealRecord(r);
        store.CheckNewResult(r);
    }
    const std::string text = tableClipboardText(store, ResultKind::D, ',', Language::English);
    // Searching with a tab on both sides makes each match a whole cell rather than part of a
    // longer one.
    EXPECT_NE(text.find("\t1e+20\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\t-Inf\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\t2,3\t"), std::string::npos) << text;
    store.RemoveTempDir();
}

TEST(CellTexts, PercentagesRoundLikeThickness) {
    // 66.65 rounds up to 66,7, half away from zero as for thickness. NaN and huge doubles take the
    // same word and exponent form as floats.
    EXPECT_EQ(oneDecimal(33.333333, '.'), "33.3");
    EXPECT_EQ(oneDecimal(66.65, ','), "66,7");
    EXPECT_EQ(oneDecimal(std::nan(""), '.'), "NaN");
    EXPECT_EQ(oneDecimal(1e300, '.'), "1e+300");
}

} // namespace
} // namespace vardo
