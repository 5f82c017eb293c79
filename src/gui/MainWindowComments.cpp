// Comments: the project memo and the three result memos, written after a pause or before any command
// that needs the comment file up to date.
#include "MainWindow.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTableView>

namespace vardo::gui {

namespace {
// Comment-file sections of the three result kinds, in ResultKind order. Index k belongs to memo
// k+1.
const char* kSections[] = {"CommentH", "CommentD", "CommentScan"};
}

// Setting text from code also counts as an edit, and loadingComment_ keeps such loads from being
// marked. The timer starts only if it is idle, so a write follows one interval after the first
// edit. For a result memo, the 1-based grid row at the time of the edit fixes which record the
// text belongs to.
void MainWindow::commentEdited(int memo) {
    if (loadingComment_) return;
    pending_[static_cast<std::size_t>(memo)] = true;
    if (memo > 0) {
        const int k = memo - 1;
        commentRow_[static_cast<std::size_t>(k)] = grids_[k]->currentIndex().row() + 1;
    }
    if (!commentTimer_.isActive()) commentTimer_.start();
    if (store_->isOpen()) store_->SetModified();
}

// Writes only the memos marked pending, clearing each mark first. A result memo is written under
// its section and the key of its record. Any number of failed writes gives one status message.
void MainWindow::TimerWriteCommentTimer() {
    guarded(prompt_, "TimerWriteCommentTimer", [&] {
        commentTimer_.stop();
        if (!store_->isOpen()) return;
        CommentFile comments = store_->comments();
        bool failed = false;
        if (pending_[0]) {
            pending_[0] = false;
            failed |= !comments.write(kNoteSection, kNoteKey, memos_[0]->toPlainText().toStdString());
        }
        for (int k = 0; k < 3; ++k) {
            if (!pending_[static_cast<std::size_t>(k + 1)]) continue;
            pending_[static_cast<std::size_t>(k + 1)] = false;
            const int row = commentRow_[static_cast<std::size_t>(k)];
            const long record = models_[k]->recordOf(row - 1);
            if (row < 1 || record < 0) continue; // a memo with no result to belong to
            const std::string key =
                CommentKey(store_->records(static_cast<ResultKind>(k))[static_cast<std::size_t>(record)]);
            failed |= !comments.write(kSections[k], key,
                                      memos_[static_cast<std::size_t>(k + 1)]->toPlainText().toStdString());
        }
        if (failed)
            SetStatusBarGeneral(currentLanguage() == Language::Russian ? "Не удалось записать комментарий"
                                                                       : "Cannot write the comment");
    });
}

void MainWindow::flushPendingComments() {
    // Writes pending comments now, if a write is waiting on the timer.
    if (commentTimer_.isActive()) TimerWriteCommentTimer();
}

void MainWindow::showComment(ResultKind kind, int row) {
    const int k = static_cast<int>(kind);
    static const char* names[] = {"StringGridHSelectCell", "StringGridDSelectCell",
                                  "StringGridScanSelectCell"};
    guarded(prompt_, names[k], [&] {
        // Picking the same row again does nothing, so the memo is not reloaded over text typed for
        // it.
        if (row == commentRow_[static_cast<std::size_t>(k)]) return;
        if (!store_->isOpen()) return;
        // Pending text is written before commentRow_ moves; otherwise it would be stored under the
        // new row's record.
        if (commentTimer_.isActive()) TimerWriteCommentTimer();
        commentRow_[static_cast<std::size_t>(k)] = row;
        const long record = models_[k]->recordOf(row - 1);
        std::string text;
        if (record >= 0)
            text =
                store_->comments()
                    .read(kSections[k], CommentKey(store_->records(kind)[static_cast<std::size_t>(record)]))
                    .value_or("");
        loadingComment_ = true;
        memos_[static_cast<std::size_t>(k + 1)]->setPlainText(
            QString::fromStdString(text).replace("\r\n", "\n"));
        loadingComment_ = false;
    });
}

// Shows the run of the topmost selected scan row in the detail view, starting from the current
// row. With no current row and no selection, row 0 is shown.
void MainWindow::StringGridScanClick() {
    guarded(prompt_, "StringGridScanClick", [&] {
        const QModelIndexList rows = grids_[2]->selectionModel()->selectedRows();
        int top = grids_[2]->currentIndex().row();
        for (const auto& r : rows)
            top = std::min(top < 0 ? r.row() : top, r.row());
        detailModel_->showRun(models_[2]->recordOf(std::max(0, top)));
    });
}

} // namespace vardo::gui
