/*
 * Wires the three result tables to actions for copying, sorting and deleting rows, gives each
 * table a context menu and column-header sorting, and carries the commands out on the
 * ProjectStore. The four sort actions are shared and act on the table of the current workspace
 * page, while copy and delete exist once per table under suffixed names and are looked up again by
 * name in actions_. Mouse presses on a table record the column under the pointer, which later
 * chooses the sort key. Sorting and deleting first save an undo step, then change the store and
 * reload the page from it; lockChanges blocks them while the program is busy. Copying builds plain
 * text and HTML on a worker thread while the window keeps handling events.
 */
#include "TableCommands.h"

#include "Icons.h"
#include "ResultTableModel.h"
#include "StatusBar.h"
#include "Workspace.h"

#include "app/Prompt.h"
#include "app/Titles.h"
#include "project/ProjectStore.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"
#include "workspace/CsvText.h"
#include "workspace/RowsText.h"
#include "workspace/SortOrder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTableView>
#include <chrono>
#include <future>

namespace vardo::gui {

namespace {

// Indexed by ResultKind's value in the order H, D, Scan; also forms per-table action and menu
// names such as "ACopyAllD".
const char* const kSuffix[] = {"H", "D", "Scan"};

QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
// Only Russian takes the first text; every other language gets the English one.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
// For example named("PopupMenu", kind D, "Popup") gives "PopupMenuDPopup", the name guarded
// reports.
std::string named(const char* what, ResultKind kind, const char* tail) {
    return std::string(what) + kSuffix[static_cast<int>(kind)] + tail;
}

} // namespace

TableCommands::TableCommands(QObject* parent, Workspace& workspace, ProjectStore& store, Prompt& prompt,
                             StatusBar& status)
    : QObject(parent), workspace_(workspace), store_(store), prompt_(prompt), status_(status) {
    makeAction("ASortUp", 18, [this] { sort(activeKind(), false, false); });
    makeAction("ASortDn", 19, [this] { sort(activeKind(), true, false); });
    makeAction("ASortBlockUp", 18, [this] { sort(activeKind(), false, true); });
    makeAction("ASortBlockDn", 19, [this] { sort(activeKind(), true, true); });
    // Runs over the three kinds by value 0 to 2, the same range kSuffix covers.
    for (int k = 0; k < 3; ++k) {
        const auto kind = static_cast<ResultKind>(k);
        QTableView* view = grid(kind);
        makeAction(QString("ACopyAll") + kSuffix[k], 13, [this, kind] { copy(kind, false); });
        QAction* copySelected =
            makeAction(QString("ACopySelect") + kSuffix[k], 13, [this, kind] { copy(kind, true); });
        QAction* remove =
            makeAction(QString("ADeleteSelect") + kSuffix[k], 9, [this, kind] { deleteSelected(kind); });
        // Ctrl+C copies the selected rows rather than one cell; Delete removes them.
        copySelected->setShortcut(QKeySequence::Copy);
        remove->setShortcut(QKeySequence::Delete);
        // With a widget shortcut context, Ctrl+C and Delete fire only while that table has focus,
        // and such shortcuts work only for actions added to the widget itself.
        for (QAction* a : {copySelected, remove}) {
            a->setShortcutContext(Qt::WidgetShortcut);
            view->addAction(a);
        }
        buildMenu(kind);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // Block sorting is enabled or disabled before the menu pops up at the click point mapped
        // to screen coordinates.
        connect(view, &QWidget::customContextMenuRequested, this, [this, kind, view](const QPoint& pos) {
            menuOpening(kind);
            menus_[static_cast<std::size_t>(kind)]->popup(view->viewport()->mapToGlobal(pos));
        });
        // Lets eventFilter record the column under a mouse press, including the right click that
        // opens the menu.
        view->viewport()->installEventFilter(this);
        view->horizontalHeader()->setSectionsClickable(true);
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, kind](int column) { headerClicked(kind, column); });
    }
    retranslate();
}

// Registered under its object name in actions_, where action() finds it again; run is copied into
// the connection.
QAction* TableCommands::makeAction(const QString& name, int image, const std::function<void()>& run) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    a->setIcon(icon(image));
    connect(a, &QAction::triggered, this, [run] { run(); });
    actions_[name] = a;
    return a;
}

void TableCommands::buildMenu(ResultKind kind) {
    const char* suffix = kSuffix[static_cast<int>(kind)];
    // Parented to the table, so it is deleted with it.
    auto* menu = new QMenu(grid(kind));
    menu->setObjectName(QString("PopupMenu") + suffix);
    menu->addAction(action(QString("ACopyAll") + suffix));
    menu->addAction(action(QString("ACopySelect") + suffix));
    menu->addSeparator();
    menu->addAction(action("ASortUp"));
    menu->addAction(action("ASortDn"));
    menu->addSeparator();
    menu->addAction(action("ASortBlockUp"));
    menu->addAction(action("ASortBlockDn"));
    menu->addSeparator();
    menu->addAction(action(QString("ADeleteSelect") + suffix));
    menus_[static_cast<std::size_t>(kind)] = menu;
}

// Takes texts from messageText in the current language, so it is called again after a language
// change; the three tables share one text per command.
void TableCommands::retranslate() {
    const std::pair<QString, msg::Id> shared[] = {{"ASortUp", msg::SortTableAscending},
                                                  {"ASortDn", msg::SortTableDescending},
                                                  {"ASortBlockUp", msg::SortBlockAscending},
                                                  {"ASortBlockDn", msg::SortBlockDescending}};
    for (const auto& [name, k] : shared)
        action(name)->setText(u(messageText(k)));
    for (const char* suffix : kSuffix) {
        action(QString("ACopyAll") + suffix)->setText(u(messageText(msg::CopyTable)));
        action(QString("ACopySelect") + suffix)->setText(u(messageText(msg::CopySelected)));
        action(QString("ADeleteSelect") + suffix)->setText(u(messageText(msg::DeleteSelectedRows)));
    }
}

QTableView* TableCommands::grid(ResultKind kind) const {
    return workspace_.page(kind).grid();
}

// Pages 1 to 3 hold H, D and Scan; any other page, 0 included, falls back to H. Page 3 gives Scan.
ResultKind TableCommands::activeKind() const {
    const int page = workspace_.pages()->currentIndex();
    return page >= 1 && page <= 3 ? static_cast<ResultKind>(page - 1) : ResultKind::H;
}

int TableCommands::resultCount(ResultKind kind) const {
    return static_cast<int>(workspace_.page(kind).model().resultCount());
}

// Selected rows give the span from the lowest to the highest, gaps included: rows 7 and 3 give 3
// to 7. Without a selection the current row is used. Returns false for an empty table or when
// there is neither. Both ends are clamped to the table: with 5 rows, 4 to 9 becomes 4 to 4.
bool TableCommands::selectedRange(ResultKind kind, int& first, int& last) const {
    const int count = resultCount(kind);
    if (count == 0) return false;
    const QModelIndexList rows = grid(kind)->selectionModel()->selectedRows();
    int current = grid(kind)->currentIndex().row();
    if (rows.isEmpty() && current < 0) return false;
    first = last = std::max(0, current);
    if (!rows.isEmpty()) {
        first = last = rows.front().row();
        for (const auto& r : rows) {
            first = std::min(first, r.row());
            last = std::max(last, r.row());
        }
    }
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    return true;
}

// Copy actions stay enabled since copying does not change the project; sort and delete also test
// locked_ themselves.
void TableCommands::lockChanges(bool busy) {
    locked_ = busy;
    for (const char* name : {"ASortUp", "ASortDn", "ASortBlockUp", "ASortBlockDn"})
        action(name)->setEnabled(!busy);
    for (const char* suffix : kSuffix)
        action(QString("ADeleteSelect") + suffix)->setEnabled(!busy);
    for (int k = 0; k < 3; ++k)
        grid(static_cast<ResultKind>(k))->horizontalHeader()->setSectionsClickable(!busy);
}

// Block sorting is offered only when unlocked and the range spans at least two rows.
void TableCommands::menuOpening(ResultKind kind) {
    guarded(prompt_, named("PopupMenu", kind, "Popup"), [&] {
        int first = 0, last = 0;
        const bool block = !locked_ && selectedRange(kind, first, last) && last > first;
        action("ASortBlockUp")->setEnabled(block);
        action("ASortBlockDn")->setEnabled(block);
    });
}

// A press right of the last column stores columnCount, one past the last column. The event is
// always passed on, so the table still handles the press.
bool TableCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < 3; ++k) {
            QTableView* view = grid(static_cast<ResultKind>(k));
            if (watched != view->viewport()) continue;
            const int column = view->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            pointer_[static_cast<std::size_t>(k)] = column < 0 ? view->model()->columnCount() : column;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- copy

void TableCommands::copy(ResultKind kind, bool selectedOnly) {
    guarded(prompt_, named(selectedOnly ? "ACopySelect" : "ACopyAll", kind, "Execute"), [&] {
        // An empty table gives last = -1.
        int first = 0, last = resultCount(kind) - 1;
        if (last < 0) {
            prompt_.inform(messageText(msg::NoDataToCopy));
            return;
        }
        if (selectedOnly && !selectedRange(kind, first, last)) return;
        // Read once here and passed to both texts, so plain text and HTML use the same separator
        // and language.
        const char separator = decimalSeparator();
        const Language lang = currentLanguage();
        // Made beside the window thread, so a million rows do not freeze the window; nothing may change
        // the project meanwhile.
        if (setBusy) setBusy(true);
        std::string text, html;
        // The lambda writes text and html by reference; job.get() below waits for it before they
        // are used. The loop waits in 20 ms steps and shows "Copying rows" once after 500 ms, so
        // quick copies only show the final count.
        auto job = std::async(std::launch::async, [&] {
            text = rowsText(store_, kind, first, last, separator, lang);
            html = rowsHtml(store_, kind, first, last, separator, lang);
        });
        QElapsedTimer clock;
        clock.start();
        bool told = false;
        while (job.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            if (!told && clock.elapsed() > 500) {
                status_.setGeneral(pick("Копирование строк...", "Copying rows..."));
                told = true;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // get rethrows anything the worker threw, into guarded.
        job.get();
        if (setBusy) setBusy(false);
        // The clipboard takes ownership of the QMimeData; offering both plain text and HTML lets
        // the receiving program pick.
        auto* data = new QMimeData;
        data->setText(QString::fromStdString(text));
        data->setHtml(QString::fromStdString(html));
        QApplication::clipboard()->setMimeData(data);
        // Rows 3 to 7 report 5.
        status_.setGeneral(pick("Скопировано строк: ", "Rows copied: ") + QString::number(last - first + 1));
    });
}

// ---------------------------------------------------------------- sort

void TableCommands::sort(ResultKind kind, bool descending, bool block) {
    guarded(prompt_, kind == ResultKind::Scan ? "SortScan" : "Sorting", [&] {
        if (locked_) return;
        // Pending comments are written first, so the undo step and the reorder include them.
        workspace_.writeComments();
        int first = 0, last = resultCount(kind) - 1;
        if (block && !selectedRange(kind, first, last)) return;
        // A sort that cannot change anything adds no step, so it cannot push a real one out of reach.
        if (last - first < 1) return;
        const Language lang = currentLanguage();
        const UndoTexts texts = undoTexts(UndoableOperation::Sort, lang);
        // If no undo step can be saved, the project is left unchanged.
        if (!store_.UndoSave(texts.afterUndo, texts.afterRedo, texts.undoTooltip, texts.redoTooltip)) return;
        // The key comes from the column last pressed in this table, or the header clicked.
        const int column = pointerColumn(kind);
        const SortKey key = sortKeyOfColumn(kind, column);
        status_.setGeneral(u(sortProgressText(block, lang)));
        if (setBusy) setBusy(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const std::vector<std::int32_t> order =
            kind == ResultKind::Scan
                ? sortScanPermutation(store_.records(kind), store_.scanRuns(), first, last, key, descending,
                                      lang)
                : sortPermutation(store_.records(kind), first, last, key, descending, lang);
        const ArchiveCode code =
            kind == ResultKind::Scan ? store_.ReorderScanResults(order) : store_.ReorderResults(kind, order);
        QApplication::restoreOverrideCursor();
        // Refilled from the archive whatever it answered: the table shows what the project holds.
        reloadAfterChange(kind);
        if (setBusy) setBusy(false);
        QHeaderView* header = grid(kind)->horizontalHeader();
        // The indicator is shown only for a header sort that succeeded; a menu sort hides it.
        header->setSortIndicatorShown(headerSorting_ && code == ArchiveCode::Done);
        if (headerSorting_)
            header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        status_.setGeneral(
            code == ArchiveCode::Done
                ? u(sortResultText(block, kind, column, lang))
                : u(messageText(code == ArchiveCode::ReadFailed ? msg::ReadError : msg::WriteError)));
    });
}

void TableCommands::sortByColumn(ResultKind kind, int column, bool descending) {
    setPointerColumn(kind, column);
    sort(kind, descending, false);
}

// Clicking column 2 sorts ascending, again descending, a third time ascending; clicking another
// column starts ascending.
void TableCommands::headerClicked(ResultKind kind, int column) {
    const auto k = static_cast<std::size_t>(kind);
    // Again on the same column: the other direction.
    headerDescending_[k] = headerColumn_[k] == column && !headerDescending_[k];
    headerColumn_[k] = column;
    // Set only around this call, so sort can tell a header click from a menu command.
    headerSorting_ = true;
    sortByColumn(kind, column, headerDescending_[k]);
    headerSorting_ = false;
}

// ---------------------------------------------------------------- delete

void TableCommands::deleteSelected(ResultKind kind) {
    guarded(prompt_, named("ADeleteSelect", kind, "Execute"), [&] {
        int first = 0, last = 0;
        if (locked_ || !selectedRange(kind, first, last))
            return; // an empty table: nothing to delete, no step
        workspace_.writeComments();
        // Every deletion can be undone, in all three tables.
        const UndoTexts texts = undoTexts(UndoableOperation::DeleteRows, currentLanguage());
        if (!store_.UndoSave(texts.afterUndo, texts.afterRedo, texts.undoTooltip, texts.redoTooltip)) return;
        if (setBusy) setBusy(true);
        // The store numbers rows from 1: table rows 0 to 2 are deleted as 1 to 3.
        const ArchiveCode code = store_.DeleteResults(kind, first + 1, last + 1);
        if (code == ArchiveCode::ReadFailed || code == ArchiveCode::WriteFailed) {
            if (setBusy) setBusy(false);
            prompt_.ask(messageText(code == ArchiveCode::ReadFailed ? msg::ReadError : msg::WriteError),
                        Buttons::Ok, Answer::Ok, Icon::Warning);
            return; // the archive is as it was
        }
        reloadAfterChange(kind);
        ResultPage& page = workspace_.page(kind);
        // Selects the row now at the first deleted position.
        page.selectRows(first, first);
        if (setBusy) setBusy(false);
        if (code == ArchiveCode::Done) {
            status_.setGeneral(u(messageText(msg::SelectedDeleted)));
            return;
        }
        // Written, but the archive could not be put in place: the table shows what it now holds.
        status_.setGeneral(u(messageText(msg::WriteError)));
        prompt_.ask(messageText(msg::WriteError), Buttons::Ok, Answer::Ok, Icon::Warning);
    });
}

// Exports the selection only when it spans two or more rows, otherwise the whole table; with an
// empty table last is -1 and max(first, last) makes it 0.
void TableCommands::exportCsv() {
    guarded(prompt_, "AExportCsvExecute", [&] {
        if (!store_.isOpen()) return;
        const ResultKind kind = activeKind();
        int first = 0, last = resultCount(kind) - 1;
        int selFirst = 0, selLast = 0;
        if (selectedRange(kind, selFirst, selLast) && selLast > selFirst) {
            first = selFirst;
            last = selLast;
        }
        const QFileInfo project(QString::fromStdString(store_.projectFile()));
        const QString initial = project.absolutePath() + "/" +
                                QString::fromStdString(projectNameOf(store_.projectFile())) + ".csv";
        // csvDialog, when set, replaces the file dialog; the default name is the project's name
        // with ".csv" in the project's folder.
        QString name = csvDialog
                           ? csvDialog(initial)
                           : QFileDialog::getSaveFileName(grid(kind), QString(), initial,
                                                          pick("Файлы CSV (*.csv)", "CSV files (*.csv)"));
        if (name.isEmpty()) return;
        // ".csv" is added only when the name has no suffix, so "data.txt" stays as typed.
        if (QFileInfo(name).suffix().isEmpty()) name += ".csv";
        const std::string text =
            csvText(store_, kind, first, std::max(first, last), decimalSeparator(), currentLanguage());
        // Written beside and renamed over: a failed export leaves no half-written file.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            !file.commit()) {
            file.cancelWriting();
            prompt_.inform(std::string(messageText(msg::CantSaveFile)) + vardo::quoted(name.toStdString()));
            return;
        }
        status_.setGeneral(pick("Таблица записана в файл \"", "The table is written to \"") + name + "\"");
    });
}

// Refills the page from the store, so it shows what the project now holds.
void TableCommands::reloadAfterChange(ResultKind kind) {
    workspace_.page(kind).reload();
}

} // namespace vardo::gui
