// The instrument's absence and failures are said, never silent, and every wait ends.
#include "GuiFixture.h"

#include "HelpWindow.h"
#include "ScreenshotWindow.h"
#include "StatusBar.h"
#include "StatusHistory.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBrowser>

namespace vardo::test {
namespace {

class InstrumentFaults : public GuiTest {
protected:
    // A missing instrument must show in three places: the general status text, the status history
    // window and a yellow link colour.
    void expectCheckConnection(const char* command) {
        EXPECT_EQ(window->generalStatus(), "Check Connection") << command;
        EXPECT_TRUE(window->statusWindow()->text().contains("Check Connection")) << command;
        EXPECT_EQ(window->status().colour(), LinkColour::Yellow) << command;
    }
};

TEST_F(InstrumentFaults, WithoutTheInstrumentEveryCommandSaysCheckConnection) {
    settle();
    open("present=0");
    // The wait result is ignored. The colour is then forced to grey, so a yellow colour afterwards
    // can only come from the read itself.
    waitFor([&] { return window->status().colour() == LinkColour::Yellow; }, 500);
    window->status().linkColour(LinkColour::Grey);
    window->device().AGaugeReadExecute();
    expectCheckConnection("read");
    // No project and no summary dialog may appear for a read that could not reach the instrument.
    EXPECT_FALSE(window->store().isOpen()) << "no project is made for a read that cannot run";
    EXPECT_TRUE(modals.empty()) << "no summary";

    window->status().setGeneral("");
    window->device().ASyncDateTimeExecute();
    // The clock sync reports on its own time, so the test waits for the status instead of checking
    // it at once.
    EXPECT_TRUE(waitFor([&] { return window->generalStatus() == "Check Connection"; }));

    window->status().setGeneral("");
    window->device().AScreenshotExecute();
    auto* shot = window->findChild<gui::ScreenshotWindow*>();
    ASSERT_NE(shot, nullptr);
    // The picture request is made through the button handler, as a click on the button would.
    shot->BtnGetPictureClick();
    expectCheckConnection("screenshot");
    EXPECT_TRUE(shot->picture().isNull()) << "nothing drawn without a completed read";
}

TEST_F(InstrumentFaults, WithoutTheUsbLibraryCommandsEndAtOnce) {
    settle();
    // The USB library path names a file that does not exist, so the device layer cannot load it.
    options.libusbPath = dir.file("no-such-libusb.so");
    open();
    QElapsedTimer t;
    t.start();
    window->device().AGaugeReadExecute();
    // The whole command must end within 5 seconds and leave the device idle, with the project
    // commands enabled again.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(window->device().busy());
    EXPECT_TRUE(window->action("AOpen")->isEnabled()) << "the project commands are back";
    EXPECT_FALSE(window->generalStatus().isEmpty());
}

TEST_F(InstrumentFaults, AnUnplugMidReadIsWarnedAndWhatCameStays) {
    settle();
    open("variant=1;h=30;d=0;runs=0;unplug=40");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    bool incomplete = false;
    // The summary dialog counts as incomplete when it has a child QLabel named "incomplete".
    onModal = [&](QDialog& d) { incomplete = d.findChild<QLabel*>("incomplete") != nullptr; };
    prompt.expect("The read did not complete", Answer::Ok);
    nextFile = QString::fromStdString(dir.file("partial"));
    window->device().AGaugeReadExecute();
    EXPECT_TRUE(prompt.done());
    EXPECT_TRUE(incomplete) << "the summary is marked incomplete";
    const int rows = window->grid(ResultKind::H)->model()->rowCount();
    EXPECT_GT(rows, 1) << "what was merged before the failure stays";
    // Rows between 2 and 29 mean the read stopped partway, yet the results merged before the stop
    // were kept.
    EXPECT_LT(rows, 30);
    EXPECT_FALSE(window->status().progressVisible());
    // Results did come in, so the name was asked and the project saved as partial.expl.
    EXPECT_EQ(window->store().projectFile(), dir.file("partial.expl")) << "results came: a name is asked";
}

TEST_F(InstrumentFaults, AReadThatBroughtNothingAsksNoName) {
    settle();
    open("variant=1;h=0;d=0;runs=0");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    nextFile = QString::fromStdString(dir.file("never"));
    // `lastInitial` is cleared so that any call of the file dialog during the read would leave it
    // non-empty.
    lastInitial.clear();
    window->device().AGaugeReadExecute();
    EXPECT_TRUE(lastInitial.isEmpty()) << "no file dialog";
    EXPECT_FALSE(window->store().isOpen());
    EXPECT_FALSE(fileExists(dir.file("never.expl")));
}

TEST_F(InstrumentFaults, AltRReadsAlsoOnARussianLayout) {
    settle();
    open("present=0");
    window->show();
    window->status().setGeneral("");
    // Alt with the Cyrillic letter and key code a Russian layout sends must still start a read.
    // The "Check Connection" status shows that the read ran.
    QKeyEvent press(QEvent::KeyPress, 0x041A, Qt::AltModifier, QString::fromUtf8("к"));
    QApplication::sendEvent(window->memo(0), &press);
    EXPECT_EQ(window->generalStatus(), "Check Connection");
    // The comment box stays empty, so the shortcut consumed the key instead of the letter being
    // typed.
    EXPECT_EQ(window->memo(0)->toPlainText(), "") << "nothing typed into the comment";
}

TEST_F(InstrumentFaults, KeysUsersExpect) {
    settle();
    options.startDevice = false;
    open();
    EXPECT_EQ(window->action("AUndo")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(window->action("ARedo")->shortcuts().contains(QKeySequence("Ctrl+Y")));
    EXPECT_TRUE(window->action("ARedo")->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
    EXPECT_EQ(window->action("ASaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(window->action("AClose")->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_EQ(window->action("AExit")->shortcut(), QKeySequence("Ctrl+Q"));
    // Tab in the H comment box moves focus instead of inserting a tab character.
    EXPECT_TRUE(window->memo(1)->tabChangesFocus());
}

TEST_F(InstrumentFaults, HelpOpensInTheProgramsOwnWindowAtTheSection) {
    settle();
    options.startDevice = false;
    std::filesystem::create_directories(dir.file("prog/help"));
    // The help page comes from `VARDO_HELP_DIR`, set at build time, and is copied into the program
    // folder's help directory, where the window looks for it.
    std::filesystem::copy_file(VARDO_HELP_DIR "/vardo_en.html", dir.file("prog/help/vardo_en.html"));
    open();
    window->pages()->setCurrentIndex(1);
    window->AHelpChmExecute();
    gui::HelpWindow* help = window->helpWindow();
    ASSERT_NE(help, nullptr);
    // Page 1 is open, so help must open at its "tables" section.
    EXPECT_EQ(help->currentSection(), "tables");
    EXPECT_TRUE(help->browser()->toPlainText().contains("Troubleshooting"));
}

} // namespace
} // namespace vardo::test
