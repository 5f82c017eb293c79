#pragma once

#include "ResultPage.h"

#include "project/ProjectView.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <memory>

class QPlainTextEdit;
class QTabWidget;

namespace vardo {
class ProjectStore;
}

namespace vardo::gui {

class StatusBar;
class StatisticsPanel;

// The four pages: the project's description and the H, D and Scan results. Owns the comments of the
// open project: an edit is written five seconds after the first unsaved change, or at once before
// anything that reads or replaces the comment file.
class Workspace : public QObject, public ViewState {
public:
    Workspace(QWidget* parent, ProjectStore& store, Prompt& prompt, StatusBar& status);

    QTabWidget* pages() const { return pages_; }
    ResultPage& page(ResultKind kind) { return *results_[static_cast<std::size_t>(kind)]; }
    QPlainTextEdit* projectMemo() const { return description_; }

    // The store's news.
    void tablesReloaded();
    void rowAppended(ResultKind kind, const ResultRecord& record);
    // Nothing open: empty tables, nothing to type a comment into.
    void clear();

    // Writes every pending comment now (the timer's work, also before saving, sorting, undo).
    void writeComments();
    bool commentTimerRunning() const { return timer_.isActive(); }
    void stopComments();

    void retranslate();
    void restoreLayout(Profile& settings, const LayoutLimits& limits);
    void saveLayout(Profile& settings) const;
    void showPage(int index);

    StatisticsPanel& statistics(ResultKind kind) { return *panels_[static_cast<std::size_t>(kind)]; }
    void setStatisticsVisible(bool on);
    // The minimum cover waits while something else changes the project.
    void lockChanges(bool busy);
    bool statisticsVisible() const { return statisticsShown_; }

    // ViewState
    ViewSnapshot capture() const override;
    void restore(const ViewSnapshot& view) override;

private:
    void edited();
    void descriptionEdited();
    void minCoverEdited(double mm);
    void showDescription();
    QTableView* gridOf(int i) const; // 0..2 the tables, 3 the scan detail

    ProjectStore& store_;
    Prompt& prompt_;
    StatusBar& status_;
    QTabWidget* pages_;
    QPlainTextEdit* description_;
    std::array<std::unique_ptr<ResultPage>, 3> results_;
    std::array<StatisticsPanel*, 3> panels_{};
    bool statisticsShown_ = true;
    QTimer timer_;
    bool descriptionPending_ = false;
    bool loading_ = false;
};

} // namespace vardo::gui
