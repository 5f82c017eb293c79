/*
 * Drives the main window as a user would: first start with the language chooser, a full read into
 * a new project, the project commands with the recent-files list, damaged files, closing with
 * unsaved work, per-row comments and switching languages. Each test builds the window through the
 * fixture and calls actions directly. Questions and dialogs are answered by the scripted prompt,
 * `onModal` and `nextFile`. Results are checked through status text, window titles, grid contents
 * and the stored settings.
 */
#include "GuiFixture.h"

#include "app/Titles.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace vardo::test {
namespace {

// Returns the display text of one cell as the table's model gives it.
QString cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

// No settings file is written, so the language chooser is the one modal at start-up. `onModal`
// clicks its Russian button.
TEST_F(GuiTest, FirstStartAsksTheLanguageAndStoresTheDefaults) {
    options.startDevice = false;
    onModal = [](QDialog& d) {
        for (auto* b : d.findChildren<QRadioButton*>())
            if (b->text() == "Русский") b->click();
    };
    open();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0], "Язык (Language)");
    Profile& s = window->settings();
    EXPECT_EQ(s.readString("Config", "LangId", ""), "Rus");
    // The first start stores Russian and a use count of 1.
    EXPECT_EQ(s.readInt("Config", "Uses", 0), 1);
    EXPECT_TRUE(window->windowTitle().startsWith("ВАРДО ("));
    EXPECT_TRUE(window->windowTitle().contains(" от "));
    // With no stored layout the window opens at 500×400 on page 0.
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_TRUE(window->action("AClockSynchroAuto")->data().toBool());
    EXPECT_FALSE(window->action("AEEPROMRead")->isVisible());
    // The empty H table still shows one blank row with an empty first cell.
    EXPECT_EQ(window->grid(ResultKind::H)->model()->rowCount(), 1) << "an empty table shows one blank row";
    EXPECT_EQ(cell(window->grid(ResultKind::H), 0, 0), "");
    EXPECT_EQ(window->grid(ResultKind::H)->model()->headerData(4, Qt::Horizontal).toString(), "H, мм");
}

TEST_F(GuiTest, AReadEndToEndMakesANewProjectAndOffersToSaveIt) {
    settle();
    open("variant=1;h=12;d=5;runs=3");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    QString summary;
    onModal = [&](QDialog& d) {
        // The summary dialog's "count01" label holds the number of H results added by the read.
        if (auto* added = d.findChild<QLabel*>("count01")) summary = added->text();
    };
    nextFile = QString::fromStdString(dir.file("site7"));
    window->device().AGaugeReadExecute();
    // The simulator line asks for 12 H results, and the summary must report all of them.
    EXPECT_EQ(summary, "12") << "the summary shows the added H results";
    EXPECT_EQ(modals.size(), 1u);
    QTableView* h = window->grid(ResultKind::H);
    EXPECT_EQ(h->model()->rowCount(), 12);
    EXPECT_EQ(cell(h, 0, 2), "01");
    EXPECT_EQ(window->grid(ResultKind::Scan)->model()->rowCount(), 3);
    // The file dialog got "site7", and confirming the offered "site7.expl" saved the new project
    // there.
    EXPECT_EQ(window->store().projectFile(), dir.file("site7.expl")) << "Save as was offered, .expl added";
    EXPECT_TRUE(fileExists(dir.file("site7.expl")));
    EXPECT_EQ(window->windowTitle(), "VARDO - site7");
    EXPECT_TRUE(window->action("AUndo")->isEnabled());
    // Undo is enabled and its tooltip names the read as the step it undoes.
    EXPECT_EQ(window->action("AUndo")->toolTip(), "Undo reading from the instrument");

    // A second read adds nothing; the project is not marked changed.
    window->device().AGaugeReadExecute();
    // The second read brings the same 12 results. Each one matches an existing row, so the table
    // stays at 12 and the matched counter reads 12.
    EXPECT_EQ(h->model()->rowCount(), 12);
    EXPECT_EQ(window->store().counters().MatchedH, 12u);
}

TEST_F(GuiTest, ProjectCommandsAndTheRecentList) {
    settle();
    options.startDevice = false;
    open();
    nextFile = QString::fromStdString(dir.file("a"));
    window->project().ANewFileExecute();
    EXPECT_EQ(window->generalStatus(), "New project created \"a\"");
    EXPECT_EQ(window->windowTitle(), "VARDO - a");
    nextFile = QString::fromStdString(dir.file("b.expl"));
    // Save as copies the project to b.expl, and the recent list then has b.expl first and a.expl
    // second.
    window->project().ASaveAsExecute();
    EXPECT_EQ(window->generalStatus(), "Project \"a\" saved as \"b\"");
    const auto recent = RecentProjects(window->settings()).FillLastOpened();
    EXPECT_EQ(recent[0], dir.file("b.expl"));
    EXPECT_EQ(recent[1], dir.file("a.expl"));

    window->project().ACloseExecute();
    EXPECT_EQ(window->generalStatus(), "Project closed");
    // With no project open the title falls back to the bare program title.
    EXPECT_TRUE(window->windowTitle().startsWith("VARDO ("));

    nextFile = QString::fromStdString(dir.file("a.expl"));
    window->project().AOpenExecute();
    // The reopened project reports 0 records and moves back to the top of the recent list.
    EXPECT_EQ(window->generalStatus(), "Opened project \"a\" (0 records)");
    EXPECT_EQ(RecentProjects(window->settings()).FillLastOpened()[0], dir.file("a.expl"));

    prompt.expect("Delete project permanently?", Answer::Yes);
    // The deletion is confirmed with Yes. The file must be gone and b.expl back at the top of the
    // recent list.
    window->project().ADeleteProjectExecute();
    EXPECT_EQ(window->generalStatus(), "Project \"a\" deleted");
    EXPECT_FALSE(fileExists(dir.file("a.expl")));
    EXPECT_EQ(RecentProjects(window->settings()).FillLastOpened()[0], dir.file("b.expl"));
}

TEST_F(GuiTest, ADamagedProjectIsRefusedAndTheOpenOneKept) {
    settle();
    options.startDevice = false;
    open();
    nextFile = QString::fromStdString(dir.file("good"));
    window->project().ANewFileExecute();
    writeFile(dir.file("bad.expl"), "not a project");
    // A file with arbitrary text must raise the damaged-project message.
    prompt.expect("Project file is damaged.");
    nextFile = QString::fromStdString(dir.file("bad.expl"));
    window->project().AOpenExecute();
    // The refused open leaves good.expl as the open project.
    EXPECT_EQ(window->store().projectFile(), dir.file("good.expl"));
}

TEST_F(GuiTest, ClosingWithUnsavedChangesCanBeCancelled) {
    settle();
    options.startDevice = false;
    open();
    nextFile = QString::fromStdString(dir.file("c"));
    window->project().ANewFileExecute();
    window->memo(0)->setPlainText("changed");
    prompt.expect("Data has changed", Answer::Cancel);
    // Cancel at the changed-data question stops the close, which returns false, and the project
    // stays open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->store().isOpen());
    prompt.expect("Data has changed", Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->store().comments().read("Note", "Comment"), std::nullopt)
        << "the working folder is gone";
}

TEST_F(GuiTest, ACommentIsWrittenForTheRowItWasTypedIn) {
    settle();
    open("variant=1;h=3;d=0;runs=0");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    // With an empty `nextFile` the name dialog returns nothing during the read.
    nextFile = {};
    window->device().AGaugeReadExecute();
    QTableView* h = window->grid(ResultKind::H);
    window->pages()->setCurrentIndex(1);
    h->selectRow(1);
    window->memo(1)->setPlainText("first");
    // Typing a comment starts the delayed write and marks the project modified at once.
    EXPECT_TRUE(window->workspace().commentTimerRunning());
    EXPECT_TRUE(window->store().isModified());
    window->workspace().writeComments(); // the five seconds have passed
    EXPECT_FALSE(window->workspace().commentTimerRunning());
    EXPECT_EQ(window->store().comments().read("CommentH", window->store().GetCommentName(ResultKind::H, 1)),
              "first");
    window->memo(1)->setPlainText("a\nb");
    // Selecting another row writes the pending text at once, and for row 1 where it was typed, not
    // for the newly selected row 2.
    h->selectRow(2); // writes at once, for row 2
    EXPECT_FALSE(window->workspace().commentTimerRunning());
    const std::string key = window->store().GetCommentName(ResultKind::H, 1);
    // A newline is stored as CR LF and shown back as a plain newline when row 1 is selected again.
    EXPECT_EQ(window->store().comments().read("CommentH", key), "a\r\nb");
    // Row 2 has no comment, so the box is empty while it is selected.
    EXPECT_EQ(window->memo(1)->toPlainText(), "");
    h->selectRow(1);
    EXPECT_EQ(window->memo(1)->toPlainText(), "a\nb");
}

TEST_F(GuiTest, TheLanguageSwitchRecaptionsAtOnce) {
    settle();
    options.startDevice = false;
    open();
    // Switching language recaptions actions and tabs at once and stores the choice under
    // Config/LangId.
    window->applyLanguage(Language::Russian);
    EXPECT_EQ(window->action("AGaugeRead")->text(), "Считать");
    EXPECT_EQ(window->pages()->tabText(3), "Сканирование");
    EXPECT_EQ(window->settings().readString("Config", "LangId", ""), "Rus");
    window->applyLanguage(Language::English);
    EXPECT_EQ(window->action("AGaugeRead")->text(), "Read");
    EXPECT_EQ(window->settings().readString("Config", "LangId", ""), "Eng");
}

} // namespace
} // namespace vardo::test
