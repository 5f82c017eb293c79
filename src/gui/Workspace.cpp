/*
 * Holds a tab widget whose page 0 is the project description and whose pages 1 to 3 show the three
 * result kinds, each as a splitter of its result table and a statistics panel. An edit to the
 * description or a result comment marks the project modified and starts a single-shot five-second
 * timer. writeComments then flushes the description and every page's pending comment into the
 * store's comment file in one pass. stopComments drops pending comments unwritten, and
 * tablesReloaded and clear call it before refilling. capture and restore save and bring back each
 * grid's selected row span, counted from 1, and the current page.
 */
#include "Workspace.h"

#include "CommentBox.h"
#include "StatusBar.h"
#include "analysis/StatisticsPanel.h"

#include "app/Prompt.h"
#include "project/ProjectStore.h"
#include "text/Messages.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace vardo::gui {

namespace {
// Picks one of two UTF-8 literals by the current language.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
} // namespace

Workspace::Workspace(QWidget* parent, ProjectStore& store, Prompt& prompt, StatusBar& status)
    : QObject(parent), store_(store), prompt_(prompt), status_(status) {
    pages_ = new QTabWidget(parent);
    pages_->setObjectName("PageControl1");
    // A narrow window shortens the captions rather than hiding a page behind scroll arrows.
    pages_->setUsesScrollButtons(false);
    pages_->setElideMode(Qt::ElideRight);
    description_ = new QPlainTextEdit(parent);
    description_->setObjectName("MemoComment");
    makeCommentBox(description_);
    // The description starts read-only; showDescription makes it editable only while a project is
    // open.
    description_->setReadOnly(true);
    // textChanged also fires when showDescription loads text; descriptionEdited ignores those
    // through loading_.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] { descriptionEdited(); });
    pages_->addTab(description_, QString());
    // Kinds are built in order 0, 1, 2, so tab k+1 shows result kind k; currentChanged, showPage
    // and capture rely on this order.
    for (std::size_t k = 0; k < 3; ++k) {
        // Each page gets two callbacks: one writes comments at once, the other marks an edit and
        // starts the timer.
        results_[k] = std::make_unique<ResultPage>(
            parent, store, static_cast<ResultKind>(k), prompt, [this] { writeComments(); },
            [this] { edited(); });
        // The statistics beside the table and its comment.
        auto* beside = new QSplitter(Qt::Horizontal, parent);
        beside->setObjectName(QString("SplitterStatistics%1").arg(k));
        beside->setChildrenCollapsible(false);
        beside->addWidget(results_[k]->widget());
        panels_[k] = new StatisticsPanel(beside, store, *results_[k], prompt);
        panels_[k]->minCoverEdited = [this](double mm) { minCoverEdited(mm); };
        beside->addWidget(panels_[k]);
        // Stretch factor 1 on the table gives it the extra width while the statistics panel keeps
        // its size.
        beside->setStretchFactor(0, 1);
        pages_->addTab(beside, QString());
    }
    // A tab switch moves focus into that page's editor or table; an index outside 0..3, such as -1
    // with no tab, is ignored.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            description_->setFocus();
        else if (page > 0 && page < 4)
            results_[static_cast<std::size_t>(page - 1)]->grid()->setFocus();
    });
    // edited starts the timer only when it is idle and never restarts it, so a change is written
    // at most five seconds after the first edit, not after the last.
    timer_.setSingleShot(true);
    timer_.setInterval(5000);
    connect(&timer_, &QTimer::timeout, this, [this] { writeComments(); });
}

void Workspace::edited() {
    if (!timer_.isActive()) timer_.start();
    if (store_.isOpen()) store_.SetModified();
}

void Workspace::minCoverEdited(double mm) {
    // Pending comments are written before the cover changes so the comment file goes into the same
    // step. A rejected value leaves a status message, and every panel refreshes either way.
    guarded(prompt_, "MinCoverChange", [&] {
        if (!store_.isOpen()) return;
        writeComments(); // the comment file is part of the step
        if (!store_.SetMinCover(mm))
            status_.setGeneral(pick("Минимальный слой не изменён", "The minimum cover was not changed"));
        for (auto* panel : panels_)
            panel->dataChanged();
    });
}

void Workspace::lockChanges(bool busy) {
    // Panels are disabled while busy, so no minimum-cover edit can start during another change.
    for (auto* panel : panels_)
        panel->setEnabled(!busy);
}

void Workspace::setStatisticsVisible(bool on) {
    statisticsShown_ = on;
    for (auto* panel : panels_)
        panel->setVisible(on);
}

void Workspace::descriptionEdited() {
    // Text set by showDescription, or typed with no project open, does not count as an edit.
    if (loading_ || !store_.isOpen()) return;
    descriptionPending_ = true;
    edited();
}

void Workspace::writeComments() {
    // The timer is stopped first, so a direct call also cancels the pending timeout. written
    // collects every write's result; one failure gives one status message, and the remaining
    // writes still run.
    guarded(prompt_, "TimerWriteCommentTimer", [&] {
        timer_.stop();
        if (!store_.isOpen()) return;
        CommentFile comments = store_.comments();
        bool written = true;
        if (descriptionPending_) {
            descriptionPending_ = false;
            written &= comments.write(kNoteSection, kNoteKey, description_->toPlainText().toStdString());
        }
        for (auto& page : results_)
            written &= page->writePendingComment(comments);
        if (!written) status_.setGeneral(pick("Не удалось записать комментарий", "Cannot write the comment"));
    });
}

// Drops edits without writing them; callers must write them first if they are to be kept.
void Workspace::stopComments() {
    timer_.stop();
    descriptionPending_ = false;
    for (auto& page : results_)
        page->dropPendingComment();
}

void Workspace::showDescription() {
    // loading_ brackets setPlainText so the textChanged it fires does not mark the project
    // modified. With no project the box is emptied, and a missing note reads as empty text.
    loading_ = true;
    description_->setPlainText(QString::fromStdString(
        store_.isOpen() ? store_.comments().read(kNoteSection, kNoteKey).value_or("") : std::string()));
    description_->setReadOnly(!store_.isOpen());
    loading_ = false;
}

void Workspace::tablesReloaded() {
    stopComments(); // the store has had them written before it replaced anything
    showDescription();
    for (auto& page : results_)
        page->reload();
}

void Workspace::rowAppended(ResultKind kind, const ResultRecord& record) {
    page(kind).appendRow(record);
}

// The tables are emptied before showDescription, which with no project open blanks the box and
// makes it read-only.
void Workspace::clear() {
    stopComments();
    for (auto& page : results_)
        page->clear();
    showDescription();
}

void Workspace::retranslate() {
    // Tab captions come from four consecutive message ids starting at CommentPage, in tab order.
    for (int i = 0; i < 4; ++i) {
        const QString caption = QString::fromUtf8(messageText(msg::CommentPage + i).data());
        pages_->setTabText(i, caption);
        pages_->setTabToolTip(i, caption);
    }
    for (auto& page : results_)
        page->retranslate();
    for (auto* panel : panels_)
        panel->retranslate();
}

void Workspace::restoreLayout(Profile& settings, const LayoutLimits& limits) {
    for (auto& page : results_)
        page->restoreLayout(settings, limits);
}

void Workspace::saveLayout(Profile& settings) const {
    for (const auto& page : results_)
        page->saveLayout(settings);
}

void Workspace::showPage(int index) {
    // The index is clamped, e.g. 7 shows page 3 and -2 shows page 0.
    pages_->setCurrentIndex(std::clamp(index, 0, 3));
}

// Index 3 is the Scan page's detail table, not a fourth tab; below 3 the index picks that kind's
// table.
QTableView* Workspace::gridOf(int i) const {
    return i < 3 ? results_[static_cast<std::size_t>(i)]->grid() : results_[2]->detail();
}

ViewSnapshot Workspace::capture() const {
    ViewSnapshot v;
    for (int i = 0; i < 4; ++i) {
        QTableView* view = gridOf(i);
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        // With nothing selected, row 1 is stored. Otherwise rows become 1-based: selected rows 4
        // and 2 give top 3 and bottom 5.
        int top = 1, bottom = 1;
        if (!rows.isEmpty()) {
            top = rows.front().row() + 1;
            bottom = top;
            for (const auto& r : rows) {
                top = std::min(top, r.row() + 1);
                bottom = std::max(bottom, r.row() + 1);
            }
        }
        // Columns span 0 to the last one, so a restored selection always covers whole rows.
        v.selections[static_cast<std::size_t>(i)] = {0, top, view->model()->columnCount() - 1, bottom};
    }
    const int page = pages_->currentIndex();
    // Any current page outside 1..3 is stored as 0, the description.
    v.page = page >= 1 && page <= 3 ? page : 0;
    return v;
}

void Workspace::restore(const ViewSnapshot& v) {
    for (int i = 0; i < 4; ++i) {
        QTableView* view = gridOf(i);
        QAbstractItemModel* model = view->model();
        const GridSelection& s = v.selections[static_cast<std::size_t>(i)];
        // Stored rows return to 0-based and are clamped to the table's present size, so an older
        // snapshot still selects existing rows. For example, top 5 and bottom 9 on a 6-row table
        // select rows 4 to 5; on an empty table last is 0.
        const int last = std::max(0, model->rowCount() - 1);
        const int top = std::clamp(s.top - 1, 0, last);
        const int bottom = std::clamp(s.bottom - 1, top, last);
        // The current row moves with the selection, so the comment box shows a result of it.
        view->selectionModel()->setCurrentIndex(model->index(top, 0), QItemSelectionModel::NoUpdate);
        QItemSelection sel(model->index(top, 0), model->index(bottom, model->columnCount() - 1));
        view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    }
    pages_->setCurrentIndex(v.page >= 1 && v.page <= 3 ? v.page : 0);
}

} // namespace vardo::gui
