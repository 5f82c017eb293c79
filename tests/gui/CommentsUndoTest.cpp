// Comments belong to the result they were typed for, through reads, reloads, undo and redo.
#include "GuiFixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>

namespace vardo::test {
namespace {

// Each test reads three simulated H results and then checks which row's key a typed comment ends
// up under.
class CommentsUndo : public GuiTest {
protected:
    // The default simulator line brings three H results and nothing else, and the helper asserts
    // that the H table has exactly three rows.
    void readOnce(const std::string& sim = "variant=1;h=3;d=0;runs=0") {
        settle();
        open(sim);
        ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
        nextFile = QString::fromStdString(dir.file("site"));
        window->device().AGaugeReadExecute();
        ASSERT_EQ(window->grid(ResultKind::H)->model()->rowCount(), 3);
    }
    // Comments are looked up in section "CommentH" under the key the store derives for the row. A
    // missing comment reads as "?" so it never equals an expected text.
    std::string commentOf(std::size_t row) {
        return window->store()
            .comments()
            .read("CommentH", window->store().GetCommentName(ResultKind::H, row))
            .value_or("?");
    }
};

TEST_F(CommentsUndo, ACommentTypedAfterAReadBeforeAnyClickIsStoredForTheRowShown) {
    readOnce();
    QTableView* h = window->grid(ResultKind::H);
    EXPECT_EQ(h->currentIndex().row(), 0) << "after the read the table has a current row";
    // The H comment box must accept typing right after the read, before any click on the table.
    EXPECT_FALSE(window->memo(1)->isReadOnly());
    window->memo(1)->setPlainText("typed at once");
    window->workspace().writeComments();
    EXPECT_EQ(commentOf(0), "typed at once");
}

TEST_F(CommentsUndo, UndoAndRedoKeepTheCommentsOfTheStatesTheyRestore) {
    readOnce();
    // The text is typed but not yet written, because the write waits for the comment timer.
    window->memo(1)->setPlainText("after the read"); // still waiting for its timer
    ASSERT_TRUE(window->workspace().commentTimerRunning());
    window->project().AUndoExecute();
    // The empty table shows a single blank row, hence a count of 1.
    EXPECT_EQ(window->grid(ResultKind::H)->model()->rowCount(), 1) << "back to the empty table";
    EXPECT_EQ(window->memo(1)->toPlainText(), "");
    window->project().ARedoExecute();
    ASSERT_EQ(window->grid(ResultKind::H)->model()->rowCount(), 3);
    // The redo brings back a state whose comment is the one typed before the undo, so the pending
    // text must have been stored with the read's state.
    EXPECT_EQ(commentOf(0), "after the read");
    EXPECT_EQ(window->grid(ResultKind::H)->currentIndex().row(), 0);
    EXPECT_EQ(window->memo(1)->toPlainText(), "after the read") << "the comment box shows it again";
}

TEST_F(CommentsUndo, AfterAReloadTheSelectedRowStaysCurrentWithItsComment) {
    readOnce();
    QTableView* h = window->grid(ResultKind::H);
    h->selectRow(2);
    window->memo(1)->setPlainText("third");
    window->workspace().writeComments();
    // The reload must keep row 2 current and show its comment again, and a later edit must still
    // land under row 2's key.
    window->workspace().tablesReloaded();
    EXPECT_EQ(h->currentIndex().row(), 2);
    EXPECT_EQ(window->memo(1)->toPlainText(), "third");
    window->memo(1)->setPlainText("third, edited");
    window->workspace().writeComments();
    EXPECT_EQ(commentOf(2), "third, edited");
}

TEST_F(CommentsUndo, TheScanDetailListsEveryPointOfALongRun) {
    settle();
    open("variant=1;h=0;d=0;runs=8;seed=5");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    nextFile = QString::fromStdString(dir.file("scan"));
    window->device().AGaugeReadExecute();
    const auto& runs = window->store().scanRuns();
    ASSERT_FALSE(runs.empty());
    std::size_t longest = 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].Count > runs[longest].Count) longest = i;
    // A run of more than 15 points is required so the detail list is checked beyond its first 15
    // entries.
    ASSERT_GT(runs[longest].Count, 15u) << "the fixture needs a run longer than 15 points";
    window->grid(ResultKind::Scan)->selectRow(static_cast<int>(longest));
    // The Scan page's detail list must have one row per point of the selected run.
    EXPECT_EQ(window->workspace().page(ResultKind::Scan).detail()->model()->rowCount(),
              static_cast<int>(runs[longest].Count));
}

} // namespace
} // namespace vardo::test
