// Project commands never lose what the user had: refusals leave the screen as it was, another project is
// replaced only when the user says so.
#include "GuiFixture.h"

#include "app/Titles.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>

namespace vardo::test {
namespace {

// Returns the display text of one cell as the table's model gives it.
QString cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

// Every test starts from a saved project and checks that refused or cancelled commands leave all
// of it in place.
class ProjectSafety : public GuiTest {
protected:
    // A saved project "kept" with three H results, a description and a result comment, on screen.
    void openKeptProject() {
        // Three H results are read into kept.expl, a description and a comment for row 1 are
        // typed, and the project is saved, so nothing is left unsaved.
        settle();
        open("variant=1;h=3;d=0;runs=0");
        ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
        nextFile = QString::fromStdString(dir.file("kept"));
        window->device().AGaugeReadExecute();
        ASSERT_EQ(window->store().projectFile(), dir.file("kept.expl"));
        window->memo(0)->setPlainText("the real description");
        window->grid(ResultKind::H)->selectRow(1);
        window->memo(1)->setPlainText("second bar");
        window->project().ASaveExecute();
        ASSERT_FALSE(window->store().isModified());
    }
    // Checks the project path, the title, the H rows, the description, the current row and its
    // comment. `prompt.done()` adds that every scripted question was asked.
    void expectScreenUnchanged() {
        EXPECT_EQ(window->store().projectFile(), dir.file("kept.expl"));
        EXPECT_EQ(window->windowTitle(), "VARDO - kept");
        EXPECT_EQ(window->grid(ResultKind::H)->model()->rowCount(), 3);
        EXPECT_EQ(cell(window->grid(ResultKind::H), 0, 2), "01");
        EXPECT_EQ(window->memo(0)->toPlainText(), "the real description");
        EXPECT_EQ(window->grid(ResultKind::H)->currentIndex().row(), 1);
        EXPECT_EQ(window->memo(1)->toPlainText(), "second bar");
        EXPECT_TRUE(prompt.done());
    }
};

TEST_F(ProjectSafety, SaveAsOverAnotherProjectAsksAndNoKeepsIt) {
    openKeptProject();
    // other.expl holds arbitrary bytes that must survive a No answer.
    writeFile(dir.file("other.expl"), "someone else's project");
    nextFile = QString::fromStdString(dir.file("other.expl"));
    prompt.expect("File exists. Overwrite?", Answer::No);
    // No keeps other.expl as it was and keeps kept.expl as the open project.
    window->project().ASaveAsExecute();
    EXPECT_EQ(readFile(dir.file("other.expl")), "someone else's project");
    EXPECT_EQ(window->store().projectFile(), dir.file("kept.expl"));

    prompt.expect("File exists. Overwrite?", Answer::Yes);
    // Yes replaces the file's contents and switches the open project to other.expl.
    window->project().ASaveAsExecute();
    EXPECT_EQ(window->store().projectFile(), dir.file("other.expl"));
    EXPECT_NE(readFile(dir.file("other.expl")), "someone else's project");
    EXPECT_TRUE(prompt.done());
}

TEST_F(ProjectSafety, TheNameAskedAfterAReadAlsoAsksBeforeReplacing) {
    settle();
    open("variant=1;h=2;d=0;runs=0");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    writeFile(dir.file("taken.expl"), "keep me");
    nextFile = QString::fromStdString(dir.file("taken.expl"));
    prompt.expect("File exists. Overwrite?", Answer::No);
    // The name is asked after a read too, and No at the overwrite question leaves taken.expl as it
    // was.
    window->device().AGaugeReadExecute();
    EXPECT_EQ(readFile(dir.file("taken.expl")), "keep me");
    EXPECT_TRUE(prompt.done());
}

TEST_F(ProjectSafety, ARefusedOpenLeavesTheProjectOnScreen) {
    openKeptProject();
    writeFile(dir.file("bad.expl"), "not a project");
    prompt.expect("Project file is damaged.");
    nextFile = QString::fromStdString(dir.file("bad.expl"));
    // The damaged file is refused, and everything from `openKeptProject` must still be on screen.
    window->project().AOpenExecute();
    expectScreenUnchanged();
}

TEST_F(ProjectSafety, ACancelledOrRefusedNewLeavesTheProjectOnScreen) {
    openKeptProject();
    // An empty `nextFile` acts as a cancelled name dialog.
    nextFile = {};
    window->project().ANewFileExecute(); // the name dialog cancelled
    expectScreenUnchanged();

    writeFile(dir.file("exists.expl"), "x");
    nextFile = QString::fromStdString(dir.file("exists.expl"));
    prompt.expect("File exists. Overwrite?", Answer::No);
    // Refusing to overwrite an existing file cancels the new project the same way.
    window->project().ANewFileExecute();
    expectScreenUnchanged();
}

TEST_F(ProjectSafety, WithoutAProjectNothingCanBeSavedClosedDeletedOrTyped) {
    settle();
    options.startDevice = false;
    open();
    // With no project open, none of Save, Save as, Close or Delete may be enabled, and the
    // description box is read-only.
    for (const char* name : {"ASave", "ASaveAs", "AClose", "ADeleteProject"})
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    EXPECT_TRUE(window->memo(0)->isReadOnly());
    nextFile = QString::fromStdString(dir.file("p"));
    window->project().ANewFileExecute();
    for (const char* name : {"ASave", "ASaveAs", "AClose", "ADeleteProject"})
        EXPECT_TRUE(window->action(name)->isEnabled()) << name;
    EXPECT_FALSE(window->memo(0)->isReadOnly());
    // Closing returns to the no-project state: Save is disabled and the description is read-only
    // again.
    window->project().ACloseExecute();
    EXPECT_FALSE(window->action("ASave")->isEnabled());
    EXPECT_TRUE(window->memo(0)->isReadOnly());
}

} // namespace
} // namespace vardo::test
