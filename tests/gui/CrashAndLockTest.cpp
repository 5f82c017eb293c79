// The window offers back what a killed copy left unsaved, and looks at a project another copy holds
// without ever saving over it.
#include "GuiFixture.h"

#include "CrashedEditing.h"
#include "RecordFactory.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>

namespace vardo::test {
namespace {

// Returns the display text of one cell as the table's model gives it.
QString cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

using CopiesOfTheWindow = GuiTest;

TEST_F(CopiesOfTheWindow, AKilledCopysWorkIsOfferedAtStartAndSavedWhereItCameFrom) {
    const std::string project = dir.file("site.expl");
    // A separate store with the same configuration applies the site edits to `project` and is
    // killed before saving, leaving unsaved work for the next start.
    ASSERT_TRUE(editThenKill(options.storeConfig, [&](ProjectStore& s) { SiteEdits::apply(s, project); }));
    settle();
    // The recovery question is scripted with its opening words and answered Yes, so the window
    // takes back the killed copy's work.
    prompt.expect("Unsaved changes to project \"site\" from ", Answer::Yes);
    open();
    ASSERT_TRUE(prompt.done());
    EXPECT_EQ(window->store().projectFile(), project);
    // The recovered work counts as unsaved, so the title carries the " *" mark.
    EXPECT_EQ(window->windowTitle(), "VARDO - site *");
    EXPECT_NE(window->generalStatus().indexOf("Recovered unsaved changes to project \"site\""), -1);
    QTableView* h = window->grid(ResultKind::H);
    ASSERT_EQ(h->model()->rowCount(), 3);
    // Column 2 of the first two H rows must read "01" and "03".
    EXPECT_EQ(cell(h, 0, 2), "01");
    EXPECT_EQ(cell(h, 1, 2), "03");
    EXPECT_EQ(window->grid(ResultKind::D)->model()->rowCount(), 2);
    EXPECT_EQ(window->grid(ResultKind::Scan)->model()->rowCount(), 2);
    EXPECT_EQ(window->memo(0)->toPlainText(), SiteEdits::kDescription);
    h->selectRow(1);
    EXPECT_EQ(window->memo(1)->toPlainText(), SiteEdits::kComment);
    EXPECT_TRUE(window->action("AUndo")->isEnabled());

    // A project named on the command line does not push it away unasked.
    prompt.expect("Data has changed", Answer::Cancel);
    // Cancel at the changed-data question refuses the command-line open, which returns false, and
    // the recovered project stays the open one.
    EXPECT_FALSE(window->openFromCommandLine({QString::fromStdString(dir.file("other.expl"))}));
    EXPECT_EQ(window->store().projectFile(), project);

    // The save below writes the recovered project back to the path it came from.
    window->project().ASaveExecute();
    EXPECT_EQ(window->windowTitle(), "VARDO - site");
    const std::string comments = readFile(window->store().commentPath());
    // The saved length must equal the header, the bytes of the comment file and a fixed remainder.
    // A save that left out the recovered comments would be shorter.
    EXPECT_EQ(readFile(project).size(), kProjectHeaderSize + comments.size() + 32 * (3 + 2 + 5));
    EXPECT_TRUE(prompt.done());
}

TEST_F(CopiesOfTheWindow, AProjectHeldElsewhereOpensReadOnlyAndSaveOffersANewName) {
    // A second store, with its own folder under "other/", creates held.expl, adds one H record and
    // saves it. `saved` keeps its bytes to prove later that nothing wrote over them.
    DefaultAnswers quiet;
    ProjectView view;
    ViewState viewState;
    ProjectStore holder(quiet, view, viewState, StoreConfig{dir.file("other/"), "", ""});
    const std::string held = dir.file("held.expl");
    ASSERT_TRUE(holder.CreateProject(held));
    holder.CheckNewResult(makeRecord(ResultKind::H, 1));
    ASSERT_TRUE(holder.SaveProject(held));
    const std::string saved = readFile(held);

    settle();
    open("variant=1;h=2;d=0;runs=0");
    // Yes to the "open in another copy" question opens the project read-only rather than refusing
    // it.
    prompt.expect("Project \"held\" is open in another copy of the program (user ", Answer::Yes);
    ASSERT_TRUE(window->openFromCommandLine({QString::fromStdString(held)}));
    EXPECT_TRUE(window->store().isReadOnly());
    // Deleting is disabled while the project is read-only.
    EXPECT_FALSE(window->action("ADeleteProject")->isEnabled());

    // Read into like any project.
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    window->device().AGaugeReadExecute();
    // The one stored record plus the two read from the instrument give three rows.
    EXPECT_EQ(window->grid(ResultKind::H)->model()->rowCount(), 3);

    // The first save only asks, and No leaves held.expl byte for byte as it was and the title
    // still marked unsaved.
    prompt.expect("The project is open read-only", Answer::No);
    window->project().ASaveExecute();
    EXPECT_EQ(readFile(held), saved);
    EXPECT_EQ(window->windowTitle(), "VARDO - held *");

    // The second save, answered Yes, saves under a new name. The copy then stops being read-only,
    // can be deleted again, and held.expl is still untouched.
    prompt.expect("Save under another name?", Answer::Yes);
    nextFile = QString::fromStdString(dir.file("mine"));
    window->project().ASaveExecute();
    EXPECT_EQ(window->store().projectFile(), dir.file("mine.expl"));
    EXPECT_FALSE(window->store().isReadOnly());
    EXPECT_TRUE(window->action("ADeleteProject")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "VARDO - mine");
    EXPECT_EQ(readFile(held), saved);
    EXPECT_TRUE(prompt.done());
}

} // namespace
} // namespace vardo::test
