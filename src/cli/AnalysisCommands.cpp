/*
 * Runs the stats and export commands: parse turns the words into AnalysisArgs, and
 * runAnalysisCommand passes them to statsCommand or exportCommand through guarded. Each opens the
 * project for reading through an OpenProject. Stats computes CoverStatistics over the chosen rows
 * and prints JSON or labelled lines with the locale's decimal separator. Export renders a whole
 * table as CSV or tab text to standard output or to a file.
 */
#include "AnalysisCommands.h"

#include "CliSupport.h"
#include "CliTexts.h"
#include "ExitCodes.h"

#include "analysis/CoverStatistics.h"
#include "analysis/MinCoverSetting.h"
#include "analysis/StatisticsTexts.h"
#include "app/Folders.h"
#include "app/Prompt.h"
#include "io/File.h"
#include "project/MinCover.h"
#include "project/ProjectStore.h"
#include "workspace/CellTexts.h"
#include "workspace/CsvText.h"
#include "workspace/RowsText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

namespace vardo::cli {
namespace {

// The prompt, view and view state are declared before store, so they exist when store is built
// from them; the destructor removes the store's temporary folder on every return path.
struct OpenProject {
    ConsolePrompt prompt;
    ProjectView view;
    ViewState viewState;
    ProjectStore store{prompt, view, viewState, defaultStoreConfig("")};
    ~OpenProject() { store.RemoveTempDir(); }
};

enum class Format { Tsv, Csv };

struct AnalysisArgs {
    std::string project;
    ResultKind kind = ResultKind::H;
    std::optional<RowRange> rows;
    std::optional<double> minCover;
    bool json = false;
    Format format = Format::Tsv;
    std::string output;
};

// stats picks which options count: --rows, --min-cover and --json for stats, --format and -o for
// export, --table for both. Exactly one word not starting with '-' names the project. "stats p
// --table d --json" parses; "export p --table h --rows 1-3" does not.
std::optional<AnalysisArgs> parse(bool stats, const std::vector<std::string>& words) {
    AnalysisArgs a;
    std::optional<ResultKind> kind;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // An option with no word after it falls through to the dash check and fails the parse.
        const bool hasValue = i + 1 < words.size();
        if (w == "--table" && hasValue) {
            if (!(kind = tableNamed(words[++i]))) return std::nullopt;
        } else if (stats && w == "--rows" && hasValue) {
            if (!(a.rows = rowRange(words[++i]))) return std::nullopt;
        } else if (stats && w == "--min-cover" && hasValue) {
            if (!(a.minCover = parseMinCover(words[++i]))) return std::nullopt;
        } else if (stats && w == "--json") {
            a.json = true;
        } else if (!stats && w == "--format" && hasValue) {
            const std::string& f = words[++i];
            if (f != "tsv" && f != "csv") return std::nullopt;
            a.format = f == "csv" ? Format::Csv : Format::Tsv;
        } else if (!stats && w == "-o" && hasValue) {
            a.output = words[++i];
        } else if (w.empty() || w[0] == '-' || !a.project.empty()) {
            return std::nullopt;
        } else {
            a.project = w;
        }
    }
    if (a.project.empty() || !kind) return std::nullopt;
    a.kind = *kind;
    return a;
}

// The environment's decimal separator (LC_NUMERIC), as the window takes the locale's.
char decimalSeparator() {
    // Sets the process's LC_NUMERIC from the environment before asking for its decimal point.
    std::setlocale(LC_NUMERIC, "");
    const char* point = std::localeconv()->decimal_point;
    // A missing or empty decimal point falls back to '.'.
    return point && *point ? *point : '.';
}

// The settings file the window would use, read only: the data folder's, else the fallback's.
double settingsMinCover() {
    const DataFolderCandidates folders = dataFolderCandidates();
    const std::string primary = folders.primary + kSettingsFileName;
    // Only reads: the primary file is used if it exists, else the fallback's name, whether or not
    // that one exists.
    return minCoverSetting(Profile(fileExists(primary) ? primary : folders.fallback + kSettingsFileName));
}

// Full precision, locale-independent; null where the value does not exist.
std::string jsonNumber(std::optional<double> v) {
    // Absent, NaN and infinite values become null; to_chars writes the shortest round-trip form,
    // with '.' whatever the locale.
    if (!v || !std::isfinite(*v)) return "null";
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, *v);
    return std::string(buf, r.ptr);
}

std::string statisticsJson(const CoverStatistics& s, ResultKind kind) {
    // With no values, min, max, mean and median are null; sd needs at least two.
    const auto ifAny = [&](double v) { return s.n > 0 ? std::optional(v) : std::nullopt; };
    std::string out = "{\"n\":" + std::to_string(s.n) + ",\"min\":" + jsonNumber(ifAny(s.min)) +
                      ",\"max\":" + jsonNumber(ifAny(s.max)) + ",\"mean\":" + jsonNumber(ifAny(s.mean)) +
                      ",\"sd\":" + jsonNumber(s.n > 1 ? std::optional(s.sd) : std::nullopt) +
                      ",\"median\":" + jsonNumber(ifAny(s.median)) + ",\"below_min\":";
    // below_min is an object only when a minimum cover is set above 0, else null.
    if (s.minCover > 0)
        out +=
            "{\"count\":" + std::to_string(s.below) + ",\"share\":" + jsonNumber(ifAny(s.belowShare)) + "}";
    else
        out += "null";
    out += ",\"c5\":" + jsonNumber(s.c5) + ",\"c10\":" + jsonNumber(s.c10);
    if (kind == ResultKind::D) {
        out += ",\"diameters\":{";
        bool first = true;
        // Keys are quoted because JSON object keys must be strings.
        for (const auto& [diameter, count] : s.diameters) {
            out += (first ? "\"" : ",\"") + std::to_string(diameter) + "\":" + std::to_string(count);
            first = false;
        }
        out += "}";
    }
    if (kind == ResultKind::Scan) {
        out += ",\"runs\":[";
        for (std::size_t i = 0; i < s.runs.size(); ++i) {
            const auto& run = s.runs[i];
            const auto value = [&](double v) {
                return jsonNumber(run.n > 0 ? std::optional(v) : std::nullopt);
            };
            // Each run becomes an object whose min, max and mean are null when the run has no
            // values.
            out += (i ? ",{" : "{") + std::string("\"number\":") + std::to_string(run.number) +
                   ",\"n\":" + std::to_string(run.n) + ",\"min\":" + value(run.min) +
                   ",\"max\":" + value(run.max) + ",\"mean\":" + value(run.mean) + "}";
        }
        out += "]";
    }
    return out + "}\n";
}

int statsCommand(const AnalysisArgs& a) {
    OpenProject p;
    if (!p.store.OpenProject(a.project, OpenFor::Reading)) return FileProblem;
    // The range is checked against the table before any statistics; one that reaches past it ends
    // with Usage after rowsFit's message.
    if (a.rows && !rowsFit(*a.rows, tableRowCount(p.store, a.kind))) return Usage;
    // The settings' value is given to the store first; a --min-cover on the command line overrides
    // what the store then reports.
    p.store.setMinCoverDefault(settingsMinCover());
    const double minCover = a.minCover.value_or(p.store.minCover());
    // The 1-based inclusive --rows become 0-based: --rows 2-5 gives first 1 and last 4. Without a
    // range, 0 and -1 select the whole table.
    const int first = a.rows ? a.rows->first - 1 : 0;
    const int last = a.rows ? a.rows->last - 1 : -1;
    const CoverStatistics s = coverStatistics(p.store, a.kind, first, last, minCover);
    if (a.json) {
        std::cout << statisticsJson(s, a.kind);
    } else {
        for (const auto& [label, value] : statisticsLines(s, a.kind, decimalSeparator(), currentLanguage()))
            std::cout << label << ": " << value << "\n";
    }
    // A failed flush, such as a closed pipe, ends with FileProblem.
    return std::cout.flush() ? Ok : FileProblem;
}

int exportCommand(const AnalysisArgs& a) {
    OpenProject p;
    if (!p.store.OpenProject(a.project, OpenFor::Reading)) return FileProblem;
    const char sep = decimalSeparator();
    // CSV covers the whole table, 0 to -1; TSV uses the same text the window puts on the
    // clipboard.
    const std::string text = a.format == Format::Csv
                                 ? csvText(p.store, a.kind, 0, -1, sep, currentLanguage())
                                 : tableClipboardText(p.store, a.kind, sep, currentLanguage());
    if (a.output.empty()) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        return std::cout.flush() ? Ok : FileProblem;
    }
    // Written beside and renamed over: a failed export never leaves half a file under the name.
    if (!replaceFileContents(a.output, text)) {
        // Names the file after the CannotWrite text, which ends in a space.
        std::cerr << cliText(clitext::CannotWrite) << a.output << "\n";
        return FileProblem;
    }
    return Ok;
}

} // namespace

bool isAnalysisCommand(const std::string& command) {
    return command == "stats" || command == "export";
}

int runAnalysisCommand(const std::string& command, const std::vector<std::string>& args) {
    // Any command other than stats runs export, so callers test isAnalysisCommand first.
    const bool stats = command == "stats";
    const auto a = parse(stats, args);
    // Usage is returned with nothing printed.
    if (!a) return Usage;
    ConsolePrompt prompt;
    // The command runs inside guarded, with FileProblem as the status given to it.
    return guarded(prompt, command, static_cast<int>(FileProblem),
                   [&] { return stats ? statsCommand(*a) : exportCommand(*a); });
}

} // namespace vardo::cli
