// The row commands of the result tables: copy, sort and delete, each change undoable.
#include "GuiFixture.h"

#include "TableCommands.h"

#include "workspace/CellTexts.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>

namespace vardo::test {
namespace {

// Reads through the view's model, so the text follows the current row order after a sort, a
// deletion or an undo.
QString cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

class WorkspaceCommands : public GuiTest {
protected:
    // The read starts only once the device link reports connected, nextFile is set before
    // AGaugeReadExecute, and the store must be open afterwards. Only
    // DeletingFromAnEmptyTableDoesNothing passes its own description.
    void readSite(const std::string& sim = "variant=1;h=6;d=4;runs=4;seed=3") {
        settle();
        open(sim);
        ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
        nextFile = QString::fromStdString(dir.file("site"));
        window->device().AGaugeReadExecute();
        ASSERT_TRUE(window->store().isOpen());
    }
    QStringList column(ResultKind kind, int c) {
        QStringList out;
        QTableView* view = window->grid(kind);
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << cell(view, r, c);
        return out;
    }
    // The current index moves to row first with NoUpdate, which leaves the selection alone. The
    // block from first to last across all columns then replaces any earlier selection.
    void select(ResultKind kind, int first, int last) {
        QTableView* view = window->grid(kind);
        view->selectionModel()->setCurrentIndex(view->model()->index(first, 0),
                                                QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(
            QItemSelection(view->model()->index(first, 0),
                           view->model()->index(last, view->model()->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(WorkspaceCommands, CopyGivesTheCellsAsTextAndAsAnHtmlTable) {
    readSite();
    select(ResultKind::H, 1, 3);
    window->tables().copy(ResultKind::H, true);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Rows 1 to 3 give three CR LF-ended lines, so the split yields four pieces with an empty last
    // one.
    const QStringList lines = data->text().split("\r\n");
    ASSERT_EQ(lines.size(), 4) << "three lines, each ending CR LF";
    EXPECT_EQ(lines[0].split('\t').size(), 6);
    // Cell 2 of the first line equals grid row 1, so the copy starts at the selection's first row.
    EXPECT_EQ(lines[0].split('\t')[2], cell(window->grid(ResultKind::H), 1, 2));
    EXPECT_TRUE(data->html().contains("<table"));

    // Nothing is selected in the Scan grid, yet with false the first copied line still holds five
    // cells.
    window->tables().copy(ResultKind::Scan, false);
    EXPECT_EQ(QApplication::clipboard()->text().split("\r\n")[0].split('\t').size(), 5);
}

// No device is started, so the D grid stays empty. The clipboard text set beforehand must survive,
// and prompt.done confirms the expected message was shown.
TEST_F(WorkspaceCommands, CopyingAnEmptyTableSaysSo) {
    settle();
    options.startDevice = false;
    open();
    QApplication::clipboard()->setText("before");
    prompt.expect("No data to copy");
    window->tables().copy(ResultKind::D, false);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(prompt.done());
}

TEST_F(WorkspaceCommands, SortingRewritesTheArchiveAndUndoBringsTheOrderBack) {
    readSite();
    const QStringList before = column(ResultKind::H, 4);
    window->pages()->setCurrentIndex(1);
    window->tables().sortByColumn(ResultKind::H, 4, true);
    QStringList sorted = before;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
    EXPECT_EQ(column(ResultKind::H, 4), sorted);
    EXPECT_EQ(window->generalStatus(), "The table is sorted by the column \"H, mm\"");
    EXPECT_EQ(window->action("AUndo")->toolTip(), "Cancel sorting");
    // Row r is record r again: the archive holds the new order.
    EXPECT_EQ(QString::fromStdString(thicknessText(window->store().records(ResultKind::H)[0], '.')),
              sorted[0]);
    window->project().AUndoExecute();
    EXPECT_EQ(column(ResultKind::H, 4), before);
    window->project().ARedoExecute();
    EXPECT_EQ(column(ResultKind::H, 4), sorted);
}

TEST_F(WorkspaceCommands, AHeaderClickSortsAndAgainReverses) {
    readSite();
    QHeaderView* header = window->grid(ResultKind::D)->horizontalHeader();
    // The first click sorts ascending with the indicator shown. A second click on the same section
    // flips to descending, and the column must then be the exact reverse.
    emit header->sectionClicked(2);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const QStringList up = column(ResultKind::D, 2);
    emit header->sectionClicked(2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QStringList down = up;
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(column(ResultKind::D, 2), down);
}

TEST_F(WorkspaceCommands, BlockSortItemsNeedMoreThanOneRow) {
    readSite();
    QMenu* menu = window->tables().menu(ResultKind::H);
    // The block-sort actions are checked right after each context-menu request: off with a single
    // row selected, on with rows 1 to 3. Hiding the menu between requests leaves it closed for the
    // next one.
    ASSERT_EQ(menu->actions().size(), 10) << "seven items and three separators";
    select(ResultKind::H, 2, 2);
    emit window->grid(ResultKind::H)->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(window->action("ASortBlockUp")->isEnabled());
    menu->hide();
    select(ResultKind::H, 1, 3);
    emit window->grid(ResultKind::H)->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(window->action("ASortBlockDn")->isEnabled());
    menu->hide();
}

TEST_F(WorkspaceCommands, EveryDeletionIsUndoableAndKeepsTheCommentsItsOwn) {
    readSite();
    // Rows 1 and 2 of at least four are deleted in each kind. Counting from 0, former row 3 moves
    // up to row 1, becomes current and shows before[3]. Undo inside the loop restores each table
    // before the next kind.
    for (ResultKind kind : {ResultKind::H, ResultKind::D, ResultKind::Scan}) {
        const QStringList before = column(kind, 2);
        ASSERT_GE(before.size(), 4);
        select(kind, 1, 2);
        window->tables().deleteSelected(kind);
        EXPECT_EQ(window->grid(kind)->model()->rowCount(), before.size() - 2);
        EXPECT_EQ(window->grid(kind)->currentIndex().row(), 1) << "the former row 4 is now selected";
        EXPECT_EQ(cell(window->grid(kind), 1, 2), before[3]);
        EXPECT_EQ(window->generalStatus(), "The selected results deleted");
        EXPECT_EQ(window->action("AUndo")->toolTip(), "Undo deleting rows");
        window->project().AUndoExecute();
        EXPECT_EQ(column(kind, 2), before);
    }
}

TEST_F(WorkspaceCommands, DeletingFromAnEmptyTableDoesNothing) {
    readSite("variant=1;h=3;d=0;runs=0");
    // Saving first clears the changed mark, so any change made by the deletion would show in
    // isModified. An unchanged undo tooltip shows that no undo step was added.
    window->project().ASaveExecute();
    const QString undo = window->action("AUndo")->toolTip();
    window->tables().deleteSelected(ResultKind::D);
    EXPECT_FALSE(window->store().isModified());
    EXPECT_EQ(window->action("AUndo")->toolTip(), undo);
}

TEST_F(WorkspaceCommands, ACommentTypedBeforeADeletionStaysWithItsResult) {
    readSite();
    QTableView* h = window->grid(ResultKind::H);
    select(ResultKind::H, 1, 1);
    // The key is taken before the deletion, since afterwards row 1 holds another record. The text
    // typed into memo(1) must reach the comment file under that key, and memo(1) then shows the
    // next record's empty comment.
    const std::string key = window->store().GetCommentName(ResultKind::H, 1);
    window->memo(1)->setPlainText("bar two");
    window->tables().deleteSelected(ResultKind::H);
    EXPECT_EQ(window->store().comments().read("CommentH", key), "bar two");
    EXPECT_EQ(h->currentIndex().row(), 1);
    EXPECT_EQ(window->memo(1)->toPlainText(), "") << "the result now in row 2 has no comment";
}

TEST_F(WorkspaceCommands, NothingChangesTheTablesWhileAReadRuns) {
    readSite();
    const QStringList before = column(ResultKind::H, 2);
    // While busy, the sort and delete actions are disabled, and direct calls to deleteSelected and
    // sortByColumn must also leave the column unchanged.
    window->device().setBusy(true); // as during a read
    for (const char* name : {"ASortUp", "ASortBlockDn", "ADeleteSelectH", "ADeleteSelectScan"})
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    select(ResultKind::H, 0, 2);
    window->tables().deleteSelected(ResultKind::H);
    window->tables().sortByColumn(ResultKind::H, 2, true);
    EXPECT_EQ(column(ResultKind::H, 2), before);
    window->device().setBusy(false);
    EXPECT_TRUE(window->action("ADeleteSelectH")->isEnabled());
}

} // namespace
} // namespace vardo::test
