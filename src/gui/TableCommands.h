#pragma once

#include "project/ResultRecord.h"

#include <QMap>
#include <QObject>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QTableView;

namespace vardo {
class ProjectStore;
class Prompt;
} // namespace vardo

namespace vardo::gui {

class StatusBar;
class Workspace;

// The row commands of the three result tables: their context menus, copying (text and an HTML table),
// sorting by the column under the pointer or a header click, and deleting rows. Every change is an undo
// step; the table is always refilled from the archive afterwards, so row r stays record r.
class TableCommands : public QObject {
public:
    TableCommands(QObject* parent, Workspace& workspace, ProjectStore& store, Prompt& prompt,
                  StatusBar& status);

    QAction* action(const QString& name) const { return actions_.value(name); }
    QMenu* menu(ResultKind kind) const { return menus_[static_cast<std::size_t>(kind)]; }
    // Set while a command runs that must not be interrupted by another change of the project.
    std::function<void(bool)> setBusy;

    void copy(ResultKind kind, bool selectedOnly);
    void sort(ResultKind kind, bool descending, bool block);
    void sortByColumn(ResultKind kind, int column, bool descending);
    void deleteSelected(ResultKind kind);
    // The active table (the selection when it spans more than one row) as a CSV file.
    void exportCsv();
    std::function<QString(const QString& initial)> csvDialog; // test seam
    // The column under the last mouse press (the table's column count when right of the last column).
    int pointerColumn(ResultKind kind) const { return pointer_[static_cast<std::size_t>(kind)]; }
    void setPointerColumn(ResultKind kind, int column) { pointer_[static_cast<std::size_t>(kind)] = column; }
    void retranslate();
    // Sorting and deleting wait while something else changes the project.
    void lockChanges(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const QString& name, int image, const std::function<void()>& run);
    void buildMenu(ResultKind kind);
    void menuOpening(ResultKind kind);
    ResultKind activeKind() const;
    QTableView* grid(ResultKind kind) const;
    // The selected rows as a 0-based range of results; false when the table holds none.
    bool selectedRange(ResultKind kind, int& first, int& last) const;
    int resultCount(ResultKind kind) const;
    void headerClicked(ResultKind kind, int column);
    void reloadAfterChange(ResultKind kind);

    Workspace& workspace_;
    ProjectStore& store_;
    Prompt& prompt_;
    StatusBar& status_;
    QMap<QString, QAction*> actions_;
    std::array<QMenu*, 3> menus_{};
    std::array<int, 3> pointer_{};
    std::array<int, 3> headerColumn_{-1, -1, -1};
    std::array<bool, 3> headerDescending_{};
    bool headerSorting_ = false;
    bool locked_ = false;
};

} // namespace vardo::gui
