// The project commands of the main window: New, Open, Save, Save as, Close, Delete, the recent list.
#include "MainWindow.h"

#include "Dialogs.h"

#include "app/Titles.h"
#include "text/Messages.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

namespace vardo::gui {

namespace {
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
// Picks the Russian or the English literal by the current language; both are read as UTF-8.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
} // namespace

QString MainWindow::fileFilter() const {
    return currentLanguage() == Language::Russian ? "Файлы проекта (*.expl);;Все файлы (*)"
                                                  : "Projects files (*.expl);;All files (*)";
}

QString MainWindow::chooseSaveName(const QString& initial) {
    QString name = initial;
    for (;;) {
        name = fileDialog ? fileDialog(true, name)
                          : QFileDialog::getSaveFileName(this, QString(), name, fileFilter(), nullptr,
                                                         QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty()) return {};
        if (QFileInfo(name).suffix().toLower() == "expl") return name;
        name += ".expl"; // offered again with the extension filled in
    }
}

// There are exactly eight recent items, and items with an empty entry are hidden. The path is also
// stored as item data.
void MainWindow::fillRecentMenu(const RecentProjects::Entries& entries) {
    for (int i = 0; i < 8; ++i) {
        const QString path = u(entries[static_cast<std::size_t>(i)]);
        recentItems_[i]->setText(path);
        recentItems_[i]->setData(path);
        recentItems_[i]->setVisible(!path.isEmpty());
    }
    // Clear history is enabled only when the first entry is set.
    action("AHistoryClear")->setEnabled(!entries[0].empty());
}

void MainWindow::AHistoryClearExecute() {
    guarded(prompt_, "AHistoryClearExecute", [&] {
        recent_->clear();
        // Empty entries hide all eight items and disable clear history.
        fillRecentMenu({});
        SetStatusBarGeneral(pick("Список открытых проектов очищен", "List of open projects cleared"));
    });
}

// Memos are cleared under loadingComment_ so the clears are not taken for edits. Pending writes
// are dropped, the models are emptied, and -1 makes the detail view show no run.
void MainWindow::ClearAllTables() {
    loadingComment_ = true;
    for (auto* memo : memos_)
        memo->clear();
    loadingComment_ = false;
    pending_ = {};
    for (auto* model : models_)
        model->clear();
    detailModel_->showRun(-1);
}

// The temporary folder is created before the name is chosen. The tables and remembered rows are
// cleared even if the dialog is cancelled or creation fails.
void MainWindow::ANewFileExecute() {
    guarded(prompt_, "ANewFileExecute", [&] {
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        store_->CreateTempDir();
        // The dialog starts in the last folder with a name that holds only the extension.
        const QString name = chooseSaveName(u(lastProjectDir_) + ".expl");
        if (!name.isEmpty() && store_->CreateProject(name.toStdString())) {
            fillRecentMenu(recent_->NewLastOpened(name.toStdString()));
            lastProjectDir_ = QFileInfo(name).absolutePath().toStdString() + "/";
            SetStatusBarGeneral(u(messageText(msg::NewProjectCreated)) + NewApplicationTitle() + "\"");
        }
        ClearAllTables();
        commentRow_ = {};
    });
}

bool MainWindow::openFromCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) return false;
    // The arguments are joined with spaces, so a path that the shell split at spaces becomes one
    // name again.
    const QString name = arguments.join(' ');
    // Counters and tables are cleared before opening, so a failed open leaves them empty.
    store_->clearCounters();
    ClearAllTables();
    commentRow_ = {};
    if (!store_->OpenProject(name.toStdString())) return false;
    afterProjectLoaded();
    return true;
}

void MainWindow::afterProjectLoaded() {
    const std::string file = store_->projectFile();
    fillRecentMenu(recent_->NewLastOpened(file));
    lastProjectDir_ = QFileInfo(u(file)).absolutePath().toStdString() + "/";
    const ProjectHeader& h = store_->header();
    // The three counts are summed as 64-bit values: counts of 2, 3 and 5 give 10 records.
    SetStatusBarGeneral(pick("Открыт проект \"", "Opened project \"") + NewApplicationTitle() + "\" (" +
                        u(RecordsWord(std::uint64_t{h.CountH} + h.CountD + h.CountScan, currentLanguage())) +
                        ")");
    StringGridScanClick();
    showSummary();
}

void MainWindow::AOpenExecute() {
    guarded(prompt_, "AOpenExecute", [&] {
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        const QString initial = u(lastProjectDir_);
        const QString name = fileDialog
                                 ? fileDialog(false, initial)
                                 : QFileDialog::getOpenFileName(this, QString(), initial, fileFilter());
        if (name.isEmpty()) return;
        openFromCommandLine({name});
    });
}

void MainWindow::openRecent(const QString& file) {
    guarded(prompt_, "itmProjectClick", [&] {
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        commentRow_ = {};
        // Ampersands are removed from the name first. If the file no longer exists, an open dialog
        // starts at that name, and cancelling it does nothing.
        QString name = QString::fromStdString(withoutAmpersands(file.toStdString()));
        if (!QFileInfo::exists(name)) {
            name = fileDialog ? fileDialog(false, name)
                              : QFileDialog::getOpenFileName(this, QString(), name, fileFilter());
            if (name.isEmpty()) return;
        }
        openFromCommandLine({name});
    });
}

void MainWindow::ASaveExecute() {
    guarded(prompt_, "ASaveExecute", [&] {
        if (!store_->isOpen()) return;
        // Pending comments are written before saving, whether or not the timer runs.
        TimerWriteCommentTimer();
        const bool saved = store_->SaveProject(store_->projectFile());
        NewApplicationTitle();
        if (saved) SetStatusBarGeneral(pick("Проект сохранен", "Project saved"));
    });
}

void MainWindow::ASaveAsExecute() {
    guarded(prompt_, "ASaveAsExecute", [&] {
        if (!store_->isOpen()) return;
        TimerWriteCommentTimer();
        // The old name is read before saving, because Save as changes the store's file.
        const QString oldName = u(projectNameOf(store_->projectFile()));
        const QString name = chooseSaveName(u(store_->projectFile()));
        if (name.isEmpty()) return;
        const bool saved = store_->SaveProjectAs(name.toStdString());
        if (saved) {
            fillRecentMenu(recent_->NewLastOpened(name.toStdString()));
            lastProjectDir_ = QFileInfo(name).absolutePath().toStdString() + "/";
        }
        // The title is refreshed even if saving failed; the status message is shown only for a
        // save that worked.
        const QString newName = NewApplicationTitle();
        if (saved)
            SetStatusBarGeneral(pick("Проект \"", "Project \"") + oldName +
                                pick("\" сохранен как \"", "\" saved as \"") + newName + "\"");
    });
}

void MainWindow::ACloseExecute() {
    guarded(prompt_, "ACloseExecute", [&] {
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        store_->CloseProject();
        SetStatusBarGeneral(pick("Проект закрыт", "Project closed"));
        NewApplicationTitle();
        ClearAllTables();
        commentRow_ = {};
    });
}

// The question defaults to No. The recent entry is removed and comment writes are cancelled before
// the store deletes the project, so the timer cannot write into it afterwards.
void MainWindow::ADeleteProjectExecute() {
    guarded(prompt_, "ADeleteProjectExecute", [&] {
        if (busy_ || !store_->isOpen()) return;
        const QString question = pick("Удалить проект без возможности восстановления?\nВы уверены?",
                                      "Delete project permanently?\nAre you sure?");
        if (prompt_.ask(question.toStdString(), Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
            return;
        fillRecentMenu(recent_->DelLastOpened(store_->projectFile()));
        const QString name = u(projectNameOf(store_->projectFile()));
        commentTimer_.stop();
        pending_ = {};
        store_->DeleteProject();
        SetStatusBarGeneral(pick("Проект \"", "Project \"") + name + pick("\" удален", "\" deleted"));
        NewApplicationTitle();
        ClearAllTables();
        commentRow_ = {};
    });
}

void MainWindow::showSummary() {
    InfoDialog info(this, store_->counters());
    runModal(info);
}

// The remembered rows are reset so showComment does not skip row 1. The first row of each
// non-empty grid is selected and its comment is loaded.
void MainWindow::tablesReloaded() {
    for (auto* model : models_)
        model->reload();
    loadingComment_ = true;
    memos_[0]->setPlainText(u(store_->comments().read(kNoteSection, kNoteKey).value_or("")));
    loadingComment_ = false;
    commentRow_ = {};
    for (int k = 0; k < 3; ++k) {
        if (models_[k]->resultCount() > 0)
            grids_[k]->selectionModel()->setCurrentIndex(
                models_[k]->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        showComment(static_cast<ResultKind>(k), 1);
    }
    StringGridScanClick();
}

void MainWindow::rowAppended(ResultKind kind, const ResultRecord& record) {
    // The model index is the ResultKind value.
    models_[static_cast<int>(kind)]->appendRow(record);
}

void MainWindow::undoRedoAvailable(bool undo, bool redo) {
    // Undo and redo are enabled only when the store allows them and the device is idle.
    action("AUndo")->setEnabled(undo && !busy_);
    action("ARedo")->setEnabled(redo && !busy_);
    action("AUndo")->setToolTip(u(store_->GetUndoHint()));
    action("ARedo")->setToolTip(u(store_->GetRedoHint()));
}

void MainWindow::AUndoExecute() {
    guarded(prompt_, "AUndoExecute", [&] {
        if (busy_) return;
        store_->Undo();
        NewApplicationTitle();
    });
}

void MainWindow::ARedoExecute() {
    guarded(prompt_, "ARedoExecute", [&] {
        if (busy_) return;
        store_->Redo();
        NewApplicationTitle();
    });
}

// Stores selections as 1-based rows spanning from column 0 to the last column: rows 4 and 7
// (0-based) give top 5 and bottom 8. With no selection, row 1 is stored. A page outside 1 to 3 is
// stored as 0.
ViewSnapshot MainWindow::capture() const {
    ViewSnapshot v;
    QTableView* views[] = {grids_[0], grids_[1], grids_[2], detail_};
    for (int i = 0; i < 4; ++i) {
        const QModelIndexList rows = views[i]->selectionModel()->selectedRows();
        int top = 1, bottom = 1;
        if (!rows.isEmpty()) {
            top = rows.front().row() + 1;
            bottom = top;
            for (const auto& r : rows) {
                top = std::min(top, r.row() + 1);
                bottom = std::max(bottom, r.row() + 1);
            }
        }
        v.selections[static_cast<std::size_t>(i)] = {0, top, views[i]->model()->columnCount() - 1, bottom};
    }
    const int page = pages_->currentIndex();
    v.page = page >= 1 && page <= 3 ? page : 0;
    return v;
}

// Rows are turned back into 0-based rows and clamped to the model, so a snapshot taken from a
// longer table selects the last row. A top of 12 in a 5-row model selects row 4.
void MainWindow::restore(const ViewSnapshot& v) {
    QTableView* views[] = {grids_[0], grids_[1], grids_[2], detail_};
    for (int i = 0; i < 4; ++i) {
        QAbstractItemModel* model = views[i]->model();
        const GridSelection& s = v.selections[static_cast<std::size_t>(i)];
        const int top = std::clamp(s.top - 1, 0, std::max(0, model->rowCount() - 1));
        const int bottom = std::clamp(s.bottom - 1, top, std::max(0, model->rowCount() - 1));
        QItemSelection sel(model->index(top, 0), model->index(bottom, model->columnCount() - 1));
        views[i]->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    }
    pages_->setCurrentIndex(v.page >= 1 && v.page <= 3 ? v.page : 0);
}

} // namespace vardo::gui
