/*
 * Builds and runs the modal report preview: a tool bar, the PageView and a status line, all over
 * one ReportLayout. A zero-interval timer calls paginateSome in 30 ms slices while the dialog is
 * idle. Every step that can change the page count (the timer, page jumps, find, export, print)
 * then calls pageCountChanged, which refreshes the count label, the page box range, the view and
 * the status line. Each tool's work runs through guardedRun, so an exception is reported through
 * the Prompt when one is given. File and print dialogs come from PreviewServices, with Qt dialogs
 * filled in when none are supplied.
 */
#include "PreviewWindow.h"

#include "PreviewIcons.h"
#include "PreviewTexts.h"
#include "ReportLayout.h"
#include "ReportPrint.h"

#include "app/Prompt.h"
#include "reports/ReportNames.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace vardo::gui {

namespace {

// Zoom in multiplies by this and zoom out divides by it, so one step of each returns to the same
// zoom.
constexpr double kZoomStep = 1.25;

// Shows a wait cursor while a long step runs in the window thread.
struct WaitCursor {
    // The destructor restores the cursor, so every override is undone even when the step throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

bool isAscii(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Lowers only A to Z. Every other byte passes unchanged, including UTF-8 lead and continuation
// bytes.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive search; an ASCII needle is searched in the bytes, anything else through QString.
bool contains(const std::string& hay, const QString& needle, const std::string& asciiNeedle) {
    // The needle is already folded, so only the haystack byte is lowered in the comparison.
    if (!asciiNeedle.empty()) {
        return std::search(hay.begin(), hay.end(), asciiNeedle.begin(), asciiNeedle.end(),
                           [](char a, char b) { return foldAscii(a) == b; }) != hay.end();
    }
    // Decodes the whole cell on each call. This path is taken only for needles with a character
    // above 0x7F.
    return QString::fromUtf8(hay.data(), static_cast<qsizetype>(hay.size()))
        .contains(needle, Qt::CaseInsensitive);
}

// Both text formats share the .txt filter.
ptext::Id filterOf(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return ptext::FilterPdf;
    case ExportFormat::Html:
        return ptext::FilterHtml;
    case ExportFormat::Text:
    case ExportFormat::TextWithoutBreaks:
        return ptext::FilterText;
    case ExportFormat::Png:
        return ptext::FilterPng;
    case ExportFormat::Jpeg:
        return ptext::FilterJpeg;
    case ExportFormat::Bmp:
        break;
    }
    // Bmp, and any value not listed above, falls through to the BMP filter.
    return ptext::FilterBmp;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent, ReportLayout& layout, PreviewServices services)
    : QDialog(parent), layout_(layout), services_(std::move(services)), lang_(layout.content().lang()),
      view_(new PageView(layout, this)) {
    setObjectName("ReportPreview");
    setWindowTitle(previewText(ptext::WindowTitle, lang_));
    setModal(true);
    setSizeGripEnabled(true);
    // The default dialogs capture this. They stay valid because services_ lives exactly as long as
    // the window.
    if (!services_.chooseFile)
        services_.chooseFile = [this](ExportFormat f, const QString& p) { return chooseFileDefault(f, p); };
    if (!services_.printDialog)
        services_.printDialog = [this](QPrinter& printer, int count) {
            return printDialogDefault(printer, count);
        };

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(24, 24));
    buildToolBar(bar);
    layoutBox->addWidget(bar);
    layoutBox->addWidget(view_, 1);
    status_ = new QLabel(this);
    status_->setObjectName("PreviewStatus");
    status_->setContentsMargins(6, 3, 6, 3);
    layoutBox->addWidget(status_);

    // The view reports scrolling through this callback, which keeps the page box in step with the
    // page in view.
    view_->onCurrentPageChanged = [this](int page) { currentPageChanged(page); };
    // A zero interval fires on each pass of the event loop. Pagination therefore goes on between
    // user events instead of blocking the window.
    pagination_.setInterval(0);
    connect(&pagination_, &QTimer::timeout, this, [this] { paginateSome(); });
    // The timer is not started when the layout is already complete.
    if (!layout_.done()) pagination_.start();
    // Sets the count label and the page box range even when the timer never runs.
    pageCountChanged();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The room is 90% of the available screen, or 900 by 1000 when there is no screen. The window
    // is capped at 900 by 1000 either way.
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(900, 1000);
    resize(std::min(900, room.width()), std::min(1000, room.height()));
}

QAction* PreviewWindow::addTool(QToolBar* bar, const char* name, const QIcon& icon, const QString& tip,
                                const std::function<void()>& run) {
    auto* a = new QAction(icon, tip, this);
    a->setObjectName(name);
    a->setToolTip(tip);
    // The name is read from the action when it fires and becomes the guard's label; for example,
    // AZoomIn becomes AZoomInExecute.
    connect(a, &QAction::triggered, this, [this, a, run] { guardedRun(a->objectName(), run); });
    bar->addAction(a);
    return a;
}

void PreviewWindow::buildToolBar(QToolBar* bar) {
    // Without an icon service, the program's icons are empty QIcons.
    const auto programIcon = [this](int i) { return services_.icon ? services_.icon(i) : QIcon(); };
    QAction* print = addTool(bar, "APreviewPrint", programIcon(4), previewText(ptext::Print, lang_),
                             [this] { this->print(); });
    print->setShortcut(QKeySequence::Print);

    auto* exportMenu = new QMenu(this);
    // entries and formats are parallel arrays. Item i of each must describe the same export, or a
    // menu entry would run a different format.
    const std::pair<const char*, ptext::Id> entries[] = {
        {"AExportPdf", ptext::ExportPdf},   {"AExportHtml", ptext::ExportHtml},
        {"AExportText", ptext::ExportText}, {"AExportTextNoBreaks", ptext::ExportTextNoBreaks},
        {"AExportPng", ptext::ExportPng},   {"AExportJpeg", ptext::ExportJpeg},
        {"AExportBmp", ptext::ExportBmp}};
    const ExportFormat formats[] = {
        ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Text, ExportFormat::TextWithoutBreaks,
        ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Bmp};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        QAction* a = exportMenu->addAction(previewText(entries[i].second, lang_));
        a->setObjectName(entries[i].first);
        const ExportFormat f = formats[i];
        connect(a, &QAction::triggered, this,
                [this, a, f] { guardedRun(a->objectName(), [this, f] { exportAs(f); }); });
        // The separator divides the text exports from the picture exports.
        if (f == ExportFormat::TextWithoutBreaks) exportMenu->addSeparator();
    }
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName("APreviewExport");
    exportButton->setIcon(programIcon(2));
    exportButton->setText(previewText(ptext::Export, lang_));
    exportButton->setToolTip(previewText(ptext::Export, lang_));
    exportButton->setMenu(exportMenu);
    // InstantPopup opens the menu on any click; the button itself runs nothing.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addSeparator();

    addTool(bar, "AZoomOut", previewIcon(PreviewIcon::ZoomOut), previewText(ptext::ZoomOut, lang_), [this] {
        view_->zoomBy(1 / kZoomStep);
    })->setShortcut(QKeySequence::ZoomOut);
    addTool(bar, "AZoomIn", previewIcon(PreviewIcon::ZoomIn), previewText(ptext::ZoomIn, lang_), [this] {
        view_->zoomBy(kZoomStep);
    })->setShortcut(QKeySequence::ZoomIn);
    addTool(bar, "AFitWidth", previewIcon(PreviewIcon::FitWidth), previewText(ptext::FitWidth, lang_),
            [this] { view_->setFit(PageView::Fit::Width); });
    addTool(bar, "AFitPage", previewIcon(PreviewIcon::FitPage), previewText(ptext::FitPage, lang_),
            [this] { view_->setFit(PageView::Fit::Page); });
    bar->addSeparator();

    addTool(bar, "AFirstPage", previewIcon(PreviewIcon::First), previewText(ptext::FirstPage, lang_), [this] {
        goToPage(0);
    })->setShortcut(Qt::CTRL | Qt::Key_Home);
    // There is no lower bound here, because goToPage clamps -1 to 0.
    addTool(bar, "APreviousPage", previewIcon(PreviewIcon::Previous), previewText(ptext::PreviousPage, lang_),
            [this] { goToPage(view_->currentPage() - 1); })
        ->setShortcut(Qt::Key_PageUp);
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName("PreviewPageNumber");
    // The range starts at 1..1 and is widened by pageCountChanged as pages become known.
    pageBox_->setRange(1, 1);
    // Without keyboard tracking, typing 12 does not jump to page 1 on the first digit. The value
    // is taken on Enter or when focus leaves the box.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setToolTip(previewText(ptext::PageOf, lang_));
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) {
        // Skips the jump when the value already names the page in view.
        if (v - 1 != view_->currentPage()) goToPage(v - 1);
    });
    bar->addWidget(pageBox_);
    countLabel_ = new QLabel(bar);
    countLabel_->setObjectName("PreviewPageCount");
    countLabel_->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(countLabel_);
    addTool(bar, "ANextPage", previewIcon(PreviewIcon::Next), previewText(ptext::NextPage, lang_), [this] {
        goToPage(view_->currentPage() + 1);
    })->setShortcut(Qt::Key_PageDown);
    addTool(bar, "ALastPage", previewIcon(PreviewIcon::Last), previewText(ptext::LastPage, lang_), [this] {
        {
            // The scope ends the wait cursor before the count and the view are refreshed.
            WaitCursor wait;
            layout_.paginateAll();
        }
        pageCountChanged();
        // With all pages laid out, pageCount - 1 is the real last page.
        goToPage(layout_.pageCount() - 1);
    })->setShortcut(Qt::CTRL | Qt::Key_End);
    bar->addSeparator();

    auto* findLabel = new QLabel(previewText(ptext::Find, lang_), bar);
    findLabel->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(findLabel);
    findEdit_ = new QLineEdit(bar);
    findEdit_->setObjectName("PreviewFind");
    findEdit_->setClearButtonEnabled(true);
    findEdit_->setMaximumWidth(200);
    // Enter is guarded under the same name as the Find next tool.
    connect(findEdit_, &QLineEdit::returnPressed, this,
            [this] { guardedRun("AFindNext", [this] { find(findEdit_->text()); }); });
    // A changed text makes the next search start at the first (or last) cell instead of after the
    // old hit.
    connect(findEdit_, &QLineEdit::textChanged, this, [this] { hit_.reset(); });
    bar->addWidget(findEdit_);
    addTool(bar, "AFindPrevious", previewIcon(PreviewIcon::FindPrevious),
            previewText(ptext::FindPrevious, lang_), [this] { find(findEdit_->text(), true); })
        ->setShortcut(QKeySequence::FindPrevious);
    addTool(bar, "AFindNext", previewIcon(PreviewIcon::FindNext), previewText(ptext::FindNext, lang_),
            [this] { find(findEdit_->text()); })
        ->setShortcut(QKeySequence::FindNext);
    // This action belongs to the dialog, not the tool bar. The Find key therefore works from any
    // widget in the window, and the action has no button.
    auto* findKey = new QAction(this);
    findKey->setShortcut(QKeySequence::Find);
    connect(findKey, &QAction::triggered, this, [this] {
        findEdit_->setFocus();
        findEdit_->selectAll();
    });
    addAction(findKey);
    bar->addSeparator();
    // accept closes the dialog and ends its exec.
    addTool(bar, "APreviewClose", programIcon(11), previewText(ptext::Close, lang_), [this] { accept(); });
}

void PreviewWindow::guardedRun(const QString& name, const std::function<void()>& run) {
    // Without a Prompt there is nowhere to report an exception, so the exception goes on to the
    // caller.
    if (!services_.prompt) return run();
    guarded(*services_.prompt, (name + "Execute").toStdString(), run);
}

QAction* PreviewWindow::action(const QString& name) const {
    // Looks actions up by object name, so the names given in addTool and in the export menu (such
    // as AExportPdf) are the keys.
    return findChild<QAction*>(name);
}

QString PreviewWindow::pageCountText() const {
    return countLabel_->text();
}

QString PreviewWindow::statusText() const {
    return status_->text();
}

void PreviewWindow::setStatus(const QString& text) {
    status_->setText(text);
}

void PreviewWindow::paginateSome() {
    // paginate returns true once the layout is complete, and the timer stops then. The count is
    // refreshed after every slice.
    if (layout_.paginate(std::chrono::milliseconds(30))) pagination_.stop();
    pageCountChanged();
}

void PreviewWindow::pageCountChanged() {
    // The count is at least 1, so the page box range stays valid while no page is known yet.
    const int count = std::max(1, layout_.pageCount());
    QString text = previewText(ptext::PageOf, lang_) + " " + QString::number(count);
    // An ellipsis after the number marks the count as still growing, as in "of 12…".
    if (!layout_.done()) text += QChar(0x2026);
    countLabel_->setText(text);
    {
        // The blocker keeps setRange from clamping the value and firing valueChanged, which would
        // call goToPage.
        const QSignalBlocker block(pageBox_);
        pageBox_->setRange(1, count);
    }
    view_->pagesChanged();
    // The Paginating status is cleared only while it is still shown. A later message, such as
    // Written or Not found, stays.
    if (!layout_.done())
        setStatus(previewText(ptext::Paginating, lang_));
    else if (status_->text() == previewText(ptext::Paginating, lang_))
        setStatus(QString());
}

void PreviewWindow::currentPageChanged(int page) {
    // Blocked so that following the view does not call goToPage back through valueChanged.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page + 1);
}

void PreviewWindow::goToPage(int page) {
    if (page < 0) page = 0;
    // When the page is beyond those laid out, the layout is paginated in 50 ms slices until the
    // page exists or pagination is finished.
    if (page >= layout_.pageCount() && !layout_.done()) {
        WaitCursor wait;
        while (page >= layout_.pageCount() && !layout_.paginate(std::chrono::milliseconds(50))) {
        }
        pageCountChanged();
    }
    // If pagination ends before the page is reached, the last page is shown instead; for example,
    // page 40 of a 30-page report shows page 29.
    view_->showPage(std::min(page, layout_.pageCount() - 1));
}

bool PreviewWindow::find(const QString& text, bool backwards) {
    const ReportContent& c = layout_.content();
    const long long rows = static_cast<long long>(c.rowCount());
    const int columns = c.columnCount();
    // An empty needle or a report with no rows finds nothing and leaves the status and the hit
    // unchanged.
    if (text.isEmpty() || rows == 0) return false;
    std::string ascii;
    // An ASCII needle is folded once here. A non-ASCII one leaves ascii empty, which selects the
    // QString path in contains.
    if (isAscii(text))
        for (const QChar ch : text)
            ascii += foldAscii(static_cast<char>(ch.unicode()));
    // Cells in reading order, numbered row * columns + column; the search goes round once.
    const long long total = rows * columns;
    // With no previous hit, the start sits one cell outside the range. The first step then lands
    // on cell 0 going forward, or on cell total - 1 going back.
    long long at =
        hit_ ? static_cast<long long>(hit_->row) * columns + hit_->column : (backwards ? total : -1);
    std::vector<std::string> cells;
    long long cachedRow = -1;
    WaitCursor wait;
    for (long long step = 0; step < total; ++step) {
        // Adding total before the second modulo keeps the index non-negative: going back from cell
        // 0 with total 12 gives (-1 % 12 + 12) % 12 = 11. The previous hit itself is checked last,
        // at step total - 1, so a single match is found again.
        at = ((backwards ? at - 1 : at + 1) % total + total) % total;
        const long long row = at / columns;
        // Each row is fetched once, so all the columns of one row cost a single cells call.
        if (row != cachedRow) {
            c.cells(static_cast<std::size_t>(row), cells);
            cachedRow = row;
        }
        if (!contains(cells[static_cast<std::size_t>(at % columns)], text, ascii)) continue;
        hit_ = CellMark{static_cast<std::size_t>(row), static_cast<int>(at % columns)};
        // pageCountChanged runs after the lookup, so the count and the page box range reflect the
        // layout before the view moves to the hit's page.
        const int page = layout_.pageOfRow(hit_->row);
        pageCountChanged();
        view_->setMark(hit_);
        view_->showPage(page);
        setStatus(QString());
        return true;
    }
    // When nothing is found, hit_ is kept, so the next search starts from the same cell.
    setStatus(previewText(ptext::NotFound, lang_) + text);
    return false;
}

QString PreviewWindow::chooseFileDefault(ExportFormat format, const QString& proposed) {
    QFileDialog dialog(this, previewText(ptext::Export, lang_), proposed,
                       previewText(filterOf(format), lang_));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix is added when the user types a name without an extension.
    dialog.setDefaultSuffix(exportExtension(format));
    dialog.selectFile(proposed);
    // An empty string tells exportAs that the user cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

bool PreviewWindow::printDialogDefault(QPrinter& printer, int pageCount) {
    QPrintDialog dialog(&printer, this);
    // The range limits the pages the user can ask for, which is why print paginates everything
    // before calling the dialog.
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    return dialog.exec() == QDialog::Accepted;
}

void PreviewWindow::exportAs(ExportFormat format) {
    // The proposed name is built from the project file and the format's extension.
    const QString proposed =
        QString::fromStdString(exportFileName(services_.projectFile, exportExtension(format)));
    const QString file = services_.chooseFile(format, proposed);
    // An empty file name means cancel, and nothing else happens.
    if (file.isEmpty()) return;
    QProgressDialog progress(previewText(ptext::Exporting, lang_), previewText(ptext::Cancel, lang_), 0, 1000,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    // With a 500 ms minimum duration, the dialog appears only for exports that take longer than
    // that.
    progress.setMinimumDuration(500);
    const ExportOutcome outcome =
        exportReport(layout_, format, file.toStdString(), [&](long long done, long long total) {
            // Progress is mapped onto 0..1000: 3 of 7 units gives 3000 / 7 = 428, and a total of 0
            // shows 0. The callback returns true until the user presses Cancel.
            progress.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
            return !progress.wasCanceled();
        });
    progress.reset();
    // The count is refreshed after the export, which works on the same layout.
    pageCountChanged();
    // A cancelled outcome matches neither branch and leaves the status line as it was.
    if (outcome.status == ExportOutcome::Status::Failed) {
        setStatus(QString());
        // The failure text goes to the Prompt; without one, the status line is only cleared.
        if (services_.prompt) services_.prompt->inform(exportFailureText(layout_, outcome).toStdString());
    } else if (outcome.status == ExportOutcome::Status::Written) {
        setStatus(previewText(ptext::Written, lang_) + file);
    }
}

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    // The printer is prepared for this layout and named after the project before the dialog opens.
    preparePrinter(printer, layout_, QString::fromStdString(projectName(services_.projectFile)));
    {
        WaitCursor wait;
        // All pages are laid out first, so the dialog's page range covers the whole report.
        layout_.paginateAll();
    }
    pageCountChanged();
    if (!services_.printDialog(printer, layout_.pageCount())) return;
    QProgressDialog progress(previewText(ptext::Printing, lang_), previewText(ptext::Cancel, lang_), 0, 1000,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const bool printed =
        printReport(printer, layout_, view_->currentPage(), [&](long long done, long long total) {
            progress.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
            return !progress.wasCanceled();
        });
    // Read before reset, so the cancel is still seen.
    const bool cancelled = progress.wasCanceled();
    progress.reset();
    // A cancelled print is not reported as a failure.
    if (!printed && !cancelled && services_.prompt)
        services_.prompt->inform(previewText(ptext::PrintFailed, lang_).toStdString());
}

} // namespace vardo::gui
