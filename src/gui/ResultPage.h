#pragma once

#include "ResultTableModel.h"

#include "app/SettingsKeys.h"
#include "project/ProjectView.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

class QPlainTextEdit;
class QSplitter;
class QTableView;
class QWidget;

namespace vardo {
class CommentFile;
class Profile;
class Prompt;
} // namespace vardo

namespace vardo::gui {

// What restoring a page's layout needs to know of the screen and the main window.
struct LayoutLimits {
    ScreenSize screen;
    int width = 0;  // main window
    int height = 0; // main window
};

// One result table with its comment box and splitter (for Scan also the run's points). It owns the
// comment of the result shown: the key of that result is taken when the comment is shown, so an edit
// always belongs to the result it was typed for.
class ResultPage : public QObject {
public:
    // flushComments writes every pending comment of the window (one row's edit is written at once when
    // another row is chosen); edited starts the shared pause before writing.
    ResultPage(QWidget* parent, const ProjectStore& store, ResultKind kind, Prompt& prompt,
               std::function<void()> flushComments, std::function<void()> edited);

    QWidget* widget() const { return root_; }
    QTableView* grid() const { return grid_; }
    QTableView* detail() const { return detail_; } // Scan only
    QPlainTextEdit* memo() const { return memo_; }
    ResultTableModel& model() { return *model_; }
    ResultKind kind() const { return kind_; }

    // The archive was replaced: the rows that were selected stay selected (or the first), the current row's
    // comment is shown.
    void reload();
    // Selects rows first..last (0-based, kept inside the table), the first one current.
    void selectRows(int first, int last);
    void appendRow(const ResultRecord& record);
    void clear();
    void retranslate();

    bool hasPendingComment() const { return pending_; }
    // Writes the pending comment; false when the comment file could not be written.
    bool writePendingComment(CommentFile& comments);
    void dropPendingComment() { pending_ = false; }

    void restoreLayout(Profile& settings, const LayoutLimits& limits);
    void saveLayout(Profile& settings) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid(QTableView* view, QAbstractItemModel* model, const char* name);
    void currentRowChanged(int row);
    void showComment(int row);
    void commentEdited();
    void showDetail();
    void ensureCurrentRow(int preferred);
    void applySplitterSizes();
    std::string keyName(const std::string& what) const;
    void writeColumnWidths() const;

    const ProjectStore& store_;
    ResultKind kind_;
    Prompt& prompt_;
    std::function<void()> flushComments_;
    std::function<void()> edited_;

    QWidget* root_ = nullptr;
    QTableView* grid_ = nullptr;
    ResultTableModel* model_ = nullptr;
    QTableView* detail_ = nullptr;
    ScanDetailModel* detailModel_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QSplitter* split_ = nullptr;  // grid (or grid and points) over the comment
    QSplitter* across_ = nullptr; // Scan: grid beside the points

    std::string shownKey_; // comment key of the result whose comment the box shows; empty: none
    bool pending_ = false;
    bool loading_ = false;
    // Layout: what was read, applied when the page is first shown; kept as read if it never is.
    int paneSize_ = 0;  // H, D: table height; Scan: comment height
    int scanWidth_ = 0; // Scan: table width
    bool laidOut_ = false;
    QTimer widthsTimer_;
    Profile* settings_ = nullptr; // column widths are written when they change
};

} // namespace vardo::gui
