#pragma once

#include "PageView.h"
#include "ReportExport.h"

#include "text/Language.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace vardo {
class Prompt;
}

namespace vardo::gui {

class ReportLayout;

// What the preview needs from the window around it; the file and print dialogs are seams for tests.
struct PreviewServices {
    Prompt* prompt = nullptr;
    std::string projectFile;        // exports propose its name in its folder
    std::function<QIcon(int)> icon; // the program's icon set: 2 save, 4 printer, 11 close
    // The file to export to, proposed name given; empty: cancelled. Default: Qt's save dialog.
    std::function<QString(ExportFormat format, const QString& proposed)> chooseFile;
    // Shows the print dialog for printer; false: cancelled. Default: QPrintDialog.
    std::function<bool(QPrinter& printer, int pageCount)> printDialog;
};

// The report's preview (modal): pages painted as they come into view, zoom, page navigation with the page
// number and count, find in the rows, print and export.
class PreviewWindow : public QDialog {
public:
    PreviewWindow(QWidget* parent, ReportLayout& layout, PreviewServices services);

    PageView& pages() { return *view_; }
    ReportLayout& layout() { return layout_; }
    PreviewServices& services() { return services_; }
    QAction* action(const QString& name) const;
    QString pageCountText() const;
    QString statusText() const;

    void exportAs(ExportFormat format);
    void print();
    // Finds text in the rows after (or before) the last hit and shows its page; false when nowhere.
    bool find(const QString& text, bool backwards = false);
    std::optional<CellMark> lastHit() const { return hit_; }
    void goToPage(int page); // from 0; paginates as far as needed

private:
    QAction* addTool(QToolBar* bar, const char* name, const QIcon& icon, const QString& tip,
                     const std::function<void()>& run);
    void buildToolBar(QToolBar* bar);
    // A tool's work; an exception is shown as "exception in <name>Execute()".
    void guardedRun(const QString& name, const std::function<void()>& run);
    void paginateSome();
    void pageCountChanged();
    void currentPageChanged(int page);
    void setStatus(const QString& text);
    QString chooseFileDefault(ExportFormat format, const QString& proposed);
    bool printDialogDefault(QPrinter& printer, int pageCount);

    ReportLayout& layout_;
    PreviewServices services_;
    Language lang_;
    PageView* view_;
    QSpinBox* pageBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer pagination_;
    std::optional<CellMark> hit_;
};

} // namespace vardo::gui
