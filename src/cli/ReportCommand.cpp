/*
 * Parses the report command, opens the project for reading and fills a ReportRequest with the
 * rows, column widths, paper, decimal separator, creation time and project comment. ReportContent
 * turns the request into content, ReportLayout paginates it, and exportReport writes it in the
 * format the output file's extension chose. runReportCommand creates a QGuiApplication, on the
 * offscreen platform unless one is set, before report runs, because layout and export draw with
 * Qt. A failed layout or a layout that does not fit the paper is a usage error; a failed export is
 * a file error, and on success each written file's name is printed.
 */
#include "ReportCommand.h"

#include "CliSupport.h"
#include "ExitCodes.h"

#include "ReportExport.h"
#include "ReportLayout.h"

#include "analysis/MinCoverSetting.h"
#include "app/Folders.h"
#include "app/Prompt.h"
#include "app/SettingsKeys.h"
#include "io/File.h"
#include "project/CommentFile.h"
#include "project/ProjectStore.h"
#include "reports/ReportContent.h"
#include "reports/ReportNames.h"
#include "reports/ReportTexts.h"
#include "workspace/RowsText.h"
#include "workspace/TableColumns.h"

#include <QGuiApplication>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>

namespace vardo::cli {
namespace {

// "Written: " before each file the report went to.
inline constexpr auto kWrittenText = makePairs("Записан файл ", "Written: ");

// format starts as Pdf but parse always replaces it from the output file's extension.
struct ReportArgs {
    std::string project;
    std::string output;
    gui::ExportFormat format = gui::ExportFormat::Pdf;
    std::optional<ResultKind> kind;
    std::optional<RowRange> rows;
    ReportOptions options;
    std::optional<PaperSize> paper;
    // Only changes plain-text output; parse ignores it for the other formats.
    bool pageBreaks = true;
};

std::optional<ReportArgs> parse(const std::vector<std::string>& words) {
    ReportArgs a;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        if (w == "--table" && hasValue) {
            // The assignment inside the test stores the table and rejects an unknown name.
            if (!(a.kind = tableNamed(words[++i]))) return std::nullopt;
        } else if (w == "-o" && hasValue) {
            a.output = words[++i];
        } else if (w == "--rows" && hasValue) {
            if (!(a.rows = rowRange(words[++i]))) return std::nullopt;
        } else if (w == "--paper" && hasValue) {
            PaperSize paper;
            // paperNamed fills paper through the reference; false means an unknown paper name.
            if (!paperNamed(words[++i], paper)) return std::nullopt;
            a.paper = paper;
        } else if (w == "--comments") {
            a.options.comments = true;
        } else if (w == "--no-project-comment") {
            a.options.projectComment = false;
        } else if (w == "--screen-widths") {
            a.options.autoWidth = false;
        } else if (w == "--statistics") {
            a.options.statistics = true;
        } else if (w == "--no-page-breaks") {
            a.pageBreaks = false;
        } else if (w.empty() || w[0] == '-' || !a.project.empty()) {
            return std::nullopt;
        } else {
            a.project = w;
        }
    }
    // -o is required and its extension must name a format; exportFormatOf sets a.format while
    // checking.
    if (a.project.empty() || !a.kind || a.output.empty() || !gui::exportFormatOf(a.output, a.format))
        return std::nullopt;
    // --no-page-breaks only switches text output to its variant without breaks.
    if (!a.pageBreaks && a.format == gui::ExportFormat::Text) a.format = gui::ExportFormat::TextWithoutBreaks;
    return a;
}

// Unlike the edit commands' store, this one does not set WhenLocked, since the project is only
// opened for reading.
struct OpenProject {
    ConsolePrompt prompt;
    ProjectView view;
    ViewState viewState;
    ProjectStore store{prompt, view, viewState, defaultStoreConfig("")};
    ~OpenProject() { store.RemoveTempDir(); }
};

// The window's settings file (its keys' defaults when there is none).
std::string settingsPath() {
    // The primary folder's file is preferred; the fallback is used only when the primary one is
    // missing and the fallback exists, otherwise the missing primary path is returned.
    const DataFolderCandidates folders = dataFolderCandidates();
    std::string settings = folders.primary + kSettingsFileName;
    if (!fileExists(settings) && fileExists(folders.fallback + kSettingsFileName))
        settings = folders.fallback + kSettingsFileName;
    return settings;
}

// The column widths the window last stored.
std::vector<int> storedWidths(ResultKind kind) {
    const Profile profile(settingsPath());
    // The key name joins the table's suffix and the column index, e.g. WidthStringGridD_3 for
    // column 3 of the D table.
    const char* suffix = kind == ResultKind::H ? "H" : kind == ResultKind::D ? "D" : "Scan";
    std::vector<int> widths;
    // One width per table column, in column order.
    for (int c = 0; c < tableColumnCount(kind); ++c)
        widths.push_back(readSettingInt(profile, "FormMain",
                                        "WidthStringGrid" + std::string(suffix) + "_" + std::to_string(c)));
    return widths;
}

char numericDecimalSeparator() {
    // Sets the process's numeric locale to the environment's, which also holds for every later
    // numeric conversion in the process.
    std::setlocale(LC_NUMERIC, "");
    const char* point = std::localeconv()->decimal_point;
    return point && *point ? *point : '.';
}

int report(const ReportArgs& a) {
    OpenProject p;
    // OpenFor::Reading: the report never saves the project.
    if (!p.store.OpenProject(a.project, OpenFor::Reading)) return FileProblem;
    // The statistics judge against the project's minimum cover, else the window's default.
    if (a.options.statistics) p.store.setMinCoverDefault(minCoverSetting(Profile(settingsPath())));
    const Language lang = currentLanguage();
    const std::size_t count = tableRowCount(p.store, *a.kind);
    ReportRequest request;
    request.kind = *a.kind;
    request.lang = lang;
    // rows is a 0-based start and a count, here the whole table.
    request.rows = {0, count};
    if (a.rows) {
        if (!rowsFit(*a.rows, count)) return Usage;
        // Rows 3-7 become start 2 and count 5.
        request.rows = {static_cast<std::size_t>(a.rows->first - 1),
                        static_cast<std::size_t>(a.rows->last - a.rows->first + 1)};
    }
    request.options = a.options;
    // Stored widths are used only with --screen-widths; otherwise the layout sizes the columns
    // itself.
    if (!a.options.autoWidth) request.screenWidths = storedWidths(*a.kind);
    // Without --paper the locale's paper size is used.
    request.paper = a.paper ? *a.paper : localePaper();
    request.decimalSeparator = numericDecimalSeparator();
    const std::time_t now = std::time(nullptr);
    // POSIX localtime_r fills created with the local time of the report.
    localtime_r(&now, &request.created);
    if (a.options.projectComment)
        request.projectComment = p.store.comments().read(kNoteSection, kNoteKey).value_or(std::string());

    const auto content = ReportContent::make(p.store, request);
    std::optional<gui::ReportLayout> layout;
    // The layout is built only when the content could be made.
    if (content) layout.emplace(*content);
    // No content and a layout that does not fit are both reported as paper too small, with status
    // Usage.
    if (!layout || !layout->fits()) {
        std::cerr << reportText(rtext::PaperTooSmall, lang) << "\n";
        return Usage;
    }
    const gui::ExportOutcome outcome = gui::exportReport(*layout, a.format, a.output);
    if (outcome.status != gui::ExportOutcome::Status::Written) {
        std::cerr << gui::exportFailureText(*layout, outcome).toStdString() << "\n";
        return FileProblem;
    }
    // Files are numbered from 1; pageFileName derives each file's name from the -o path and that
    // number.
    for (int i = 1; i <= outcome.files; ++i)
        std::cout << kWrittenText[0] << pageFileName(a.output, i) << "\n";
    return Ok;
}

} // namespace

bool isReportCommand(const std::string& command) {
    return command == "report";
}

int runReportCommand(const std::vector<std::string>& args) {
    const auto a = parse(args);
    if (!a) return Usage;
    // Reports are drawn with Qt's fonts and painter, which need an application but no display.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps a reference to argc and the argv array, so both must outlive app, as
    // these locals do until return; name is a mutable array because argv holds char pointers.
    int argc = 1;
    char name[] = "vardo-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ConsolePrompt prompt;
    return guarded(prompt, "report", static_cast<int>(FileProblem), [&] { return report(*a); });
}

} // namespace vardo::cli
