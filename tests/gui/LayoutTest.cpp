// The window's layout comes back as it was left, also for pages not looked at in a session.
#include "GuiFixture.h"

#include "Appearance.h"
#include "StatusHistory.h"

#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace vardo::test {
namespace {

// Stored window size and position, the H tab as open tab, the statistics panel off and splitter
// sizes for the H, D and Scan pages.
const char* const kLayout = "[Config]\nLangId=Eng\nClockSynchro=N\n"
                            "[frmStatus]\nHeight=100\n[FormMain]\nWidth=600\nHeight=400\nLeft=40\nTop="
                            "30\nOpenTab=H\nStatisticsPanel=0\n"
                            "HeightStringGridH=150\nHeightStringGridD=170\nHeightMemoCommentScan=120\n"
                            "WidthStringGridScan=260\n";

// Only the H page is shown. The D and Scan sizes, never laid out in this session, must still be
// written back with the values read.
TEST_F(GuiTest, SizesOfPagesNotShownAreSavedAsTheyWereRead) {
    settle(kLayout);
    options.startDevice = false;
    open();
    window->show();
    ASSERT_TRUE(waitFor([&] { return window->grid(ResultKind::H)->isVisible(); }));
    EXPECT_EQ(window->grid(ResultKind::H)->height(), 150) << "the splitter position is restored";
    // Closing writes the settings, which are read back from the window's profile afterwards.
    window->close();
    Profile& s = window->settings();
    EXPECT_EQ(s.readInt("FormMain", "HeightStringGridH", 0), 150);
    EXPECT_EQ(s.readInt("FormMain", "HeightStringGridD", 0), 170);
    EXPECT_EQ(s.readInt("FormMain", "HeightMemoCommentScan", 0), 120);
    EXPECT_EQ(s.readInt("FormMain", "WidthStringGridScan", 0), 260);
    // Left and Top are written back unchanged, so opening and closing does not shift the window.
    EXPECT_EQ(s.readInt("FormMain", "Left", 0), 40) << "the position does not creep";
    EXPECT_EQ(s.readInt("FormMain", "Top", 0), 30);
}

TEST_F(GuiTest, TheScanPageGetsItsStoredSplitWhenFirstShown) {
    settle(kLayout);
    options.startDevice = false;
    open();
    window->show();
    window->pages()->setCurrentIndex(3);
    ASSERT_TRUE(waitFor([&] { return window->memo(3)->isVisible(); }));
    // The stored Scan sizes (120 and 260) are applied the first time that page is shown, not at
    // start-up.
    EXPECT_EQ(window->memo(3)->height(), 120);
    EXPECT_EQ(window->grid(ResultKind::Scan)->width(), 260);
}

TEST_F(GuiTest, TheStatusHistoryDocksAndFollowsTheMainWindow) {
    settle(kLayout);
    options.startDevice = false;
    open();
    window->show();
    gui::StatusHistory* history = window->statusWindow();
    history->showBeside();
    // `showBeside` must leave the history docked, which is any dockState other than 0.
    ASSERT_NE(history->dockState(), 0);
    const QRect main = window->frameGeometry();
    // Once framed, it snaps with its real frame.
    waitFor([&] { return history->frameGeometry().width() == main.width(); }, 2000);
    EXPECT_EQ(history->frameGeometry().left(), main.left());
    EXPECT_EQ(history->frameGeometry().width(), main.width());
    const bool below = history->dockState() == 141;
    // When dockState is 141 the history's top edge must touch the main window's bottom. In any
    // other docked state its bottom edge must touch the main window's top.
    EXPECT_EQ(below ? history->frameGeometry().top() : history->frameGeometry().bottom() + 1,
              below ? main.bottom() + 1 : main.top());
    const QPoint before = history->pos();
    window->move(window->pos() + QPoint(25, 10));
    waitFor([&] { return history->pos() != before; }, 1000);
    // Moving the main window by (25, 10) must move the docked history by the same offset.
    EXPECT_EQ(history->pos(), before + QPoint(25, 10)) << "a docked history moves with the main window";
    history->hideUndocked();
    EXPECT_EQ(history->dockState(), 0);
}

} // namespace
} // namespace vardo::test

namespace vardo::test {
namespace {

// Disabled text differs from enabled text and from its background in every appearance.
TEST(Appearance, DisabledItemsLookDisabledInEveryLook) {
    // Every appearance is applied in turn and its palette checked. Disabled button text must
    // differ from enabled text and be more than 40 lightness steps from the disabled button
    // background.
    for (const QString& name : gui::appearanceNames()) {
        ASSERT_TRUE(gui::applyAppearance(*qApp, gui::storedAppearanceName(name)));
        const QPalette p = qApp->palette();
        const QColor on = p.color(QPalette::Active, QPalette::ButtonText);
        const QColor off = p.color(QPalette::Disabled, QPalette::ButtonText);
        const QColor back = p.color(QPalette::Disabled, QPalette::Button);
        EXPECT_NE(on, off) << name.toStdString();
        EXPECT_GT(std::abs(off.lightness() - back.lightness()), 40) << name.toStdString() << ": readable";
    }
    // `qApp` is shared by every test in this binary, so the appearance is set again with an empty
    // name before leaving.
    gui::applyAppearance(*qApp, QString());
}

} // namespace
} // namespace vardo::test
