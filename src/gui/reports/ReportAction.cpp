/*
 * Runs a report from the main window. runReport gathers the active table, the selected rows, the
 * report settings, the paper, the locale's decimal separator and the current time into a
 * ReportRequest. It then builds the ReportContent and the ReportLayout and shows them in a
 * PreviewWindow. The content and the layout live on runReport's stack for the whole modal preview.
 * If the content cannot be made, or the layout does not fit the paper, runReport shows the
 * paper-too-small message and opens no preview.
 */
#include "ReportAction.h"

#include "PreviewWindow.h"
#include "ReportLayout.h"
#include "ReportPrint.h"

#include "app/SettingsKeys.h"
#include "app/StatusSink.h"
#include "project/ProjectStore.h"
#include "reports/ReportContent.h"
#include "reports/ReportNames.h"
#include "reports/ReportTexts.h"
#include "text/Messages.h"
#include "workspace/RowsText.h"
#include "workspace/TableColumns.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <chrono>
#include <ctime>

namespace vardo::gui {

namespace {

// An empty decimal point falls back to '.', and one with no Latin-1 form (toLatin1 gives 0) falls
// back to ','.
char localeDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    const char c = point.isEmpty() ? '.' : point.at(0).toLatin1();
    return c ? c : ',';
}

ResultKind activeTable(const QTabWidget* pages) {
    // Without a tab widget, index 1 is assumed. Tab 2 gives ResultKind::D, tab 3 gives Scan, and
    // every other tab gives H.
    const int page = pages ? pages->currentIndex() : 1;
    return page == 2 ? ResultKind::D : page == 3 ? ResultKind::Scan : ResultKind::H;
}

std::optional<Selection> selectionOf(const QTableView* grid) {
    if (!grid || !grid->selectionModel()) return std::nullopt;
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // The span runs from the lowest to the highest selected row, gaps included; for example, rows
    // 3, 7 and 5 give top 3 and bottom 7.
    Selection s{rows.front().row(), rows.front().row()};
    for (const auto& r : rows) {
        s.top = std::min(s.top, r.row());
        s.bottom = std::max(s.bottom, r.row());
    }
    return s;
}

msg::Id pageCaption(ResultKind kind) {
    return kind == ResultKind::D      ? msg::DiameterPage
           : kind == ResultKind::Scan ? msg::ScanningPage
                                      : msg::ThicknessPage;
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&now, &local);
    return local;
}

} // namespace

void runReport(const ReportWindowParts& parts) {
    ProjectStore& store = parts.store;
    if (!store.isOpen()) return;
    // Runs first, before anything is read from the store.
    if (parts.writeComments) parts.writeComments();
    const Language lang = currentLanguage();
    const ResultKind kind = activeTable(parts.pages);
    // grids is indexed by the ResultKind value, so its order must follow the enum.
    const QTableView* grid = parts.grids[static_cast<std::size_t>(kind)];

    ReportRequest request;
    request.kind = kind;
    request.lang = lang;
    // chooseReportRows is given the selection, if there is one, and the table's row count.
    request.rows = chooseReportRows(selectionOf(grid), tableRowCount(store, kind), parts.prompt, lang);
    request.options.projectComment = readSettingBool(parts.settings, "Config", "ReportAddProjComment");
    request.options.comments = readSettingBool(parts.settings, "Config", "ReportAddComments");
    request.options.autoWidth = readSettingBool(parts.settings, "Config", "ReportAutoWidth");
    request.options.statistics = readSettingBool(parts.settings, "Config", "ReportAddStatistics");
    // Without a grid, every screen width is 0.
    for (int c = 0; c < tableColumnCount(kind); ++c)
        request.screenWidths.push_back(grid ? grid->columnWidth(c) : 0);
    request.paper = parts.paper ? *parts.paper : defaultPrinterPaper();
    request.decimalSeparator = localeDecimalSeparator();
    request.created = localNow();
    if (parts.projectMemo) request.projectComment = parts.projectMemo->toPlainText().toStdString();

    const auto content = ReportContent::make(store, request);
    if (!content) {
        parts.prompt.inform(reportText(rtext::PaperTooSmall, lang));
        return;
    }
    ReportLayout layout(*content);
    if (!layout.fits()) {
        parts.prompt.inform(reportText(rtext::PaperTooSmall, lang));
        return;
    }
    layout.paginate(std::chrono::milliseconds(0)); // the first page; the preview paginates the rest
    parts.status.general(
        reportStatusText(projectName(store.projectFile()), messageText(pageCaption(kind), lang), lang));

    PreviewServices services;
    services.prompt = &parts.prompt;
    services.projectFile = store.projectFile();
    services.icon = parts.icon;
    // The preview keeps a reference to layout, which outlives it because both end with this
    // function.
    PreviewWindow preview(parts.window, layout, std::move(services));
    // When runModal is set, it replaces exec for showing the dialog.
    if (parts.runModal)
        parts.runModal(preview);
    else
        preview.exec();
}

} // namespace vardo::gui
