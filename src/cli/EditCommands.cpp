/*
 * Parses the sort and delete command lines, opens the named project, changes one table and saves
 * the project only when the store reports a change. runEditCommand parses first, so a malformed
 * line returns Usage before any file is opened; the command itself runs inside guarded, with
 * FileProblem handed to it. Row ranges arrive 1-based and inclusive and are checked against the
 * table's row count only after opening, since the count is known only then. The project store
 * refuses a project that is locked, so a project open in a window is left unchanged.
 */
#include "EditCommands.h"

#include "CliSupport.h"
#include "ExitCodes.h"

#include "app/Prompt.h"
#include "project/ProjectStore.h"
#include "text/Messages.h"
#include "workspace/RowsText.h"
#include "workspace/TableColumns.h"
#include "workspace/TableSort.h"

#include <charconv>
#include <iostream>
#include <optional>

namespace vardo::cli {
namespace {

struct EditArgs {
    std::string project;
    ResultKind kind = ResultKind::H;
    // Stays -1 for delete, which never reads it; for sort it is the index columnNamed returned,
    // possibly the one-past-the-end "key" index.
    int column = -1; // sort: the table column named by --by
    bool descending = false;
    // 1-based and inclusive as typed; delete requires it, while sort without it covers the whole
    // table.
    std::optional<RowRange> rows;
};

// The column --by names in this table; "key" lies beyond the last (Date-Time-Number).
std::optional<int> columnNamed(const std::string& name, ResultKind kind) {
    // Scan tables have no h column, so rebar moves down one there: "rebar" gives 5 for an H table
    // and 4 for Scan, and "h" on a Scan table gives nullopt.
    const bool scan = kind == ResultKind::Scan;
    if (name == "date") return 0;
    if (name == "time") return 1;
    if (name == "number") return 2;
    if (name == "d") return 3;
    if (name == "h" && !scan) return 4;
    if (name == "rebar") return scan ? 4 : 5;
    // One past the last real column index, so it can never collide with a real column.
    if (name == "key") return tableColumnCount(kind);
    return std::nullopt;
}

// An option that needs a value but is the last word does not match its branch; it then falls to
// the positional test and is rejected because it starts with '-'. --by and --desc are recognised
// only for sort, so delete rejects them as unknown options.
std::optional<EditArgs> parse(bool sort, const std::vector<std::string>& words) {
    EditArgs a;
    std::optional<ResultKind> kind;
    std::optional<int> column;
    std::string by;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        if (w == "--table" && hasValue) {
            // The assignment inside the test both stores the table and rejects an unknown table
            // name.
            if (!(kind = tableNamed(words[++i]))) return std::nullopt;
        } else if (w == "--rows" && hasValue) {
            if (!(a.rows = rowRange(words[++i]))) return std::nullopt;
        } else if (sort && w == "--by" && hasValue) {
            by = words[++i];
        } else if (sort && w == "--desc") {
            a.descending = true;
        } else if (w.empty() || w[0] == '-' || !a.project.empty()) {
            return std::nullopt;
        } else {
            a.project = w;
        }
    }
    // Both commands need a project and --table.
    if (a.project.empty() || !kind) return std::nullopt;
    a.kind = *kind;
    if (sort) {
        // Sort without --by leaves by empty, which columnNamed does not know, so the line is
        // rejected.
        if (!(column = columnNamed(by, a.kind))) return std::nullopt;
        a.column = *column;
    } else if (!a.rows) {
        return std::nullopt;
    }
    return a;
}

// The store takes prompt, view and viewState by reference, and members are built in declaration
// order, so these three must stay declared before store.
struct OpenProject {
    ConsolePrompt prompt;
    ProjectView view;
    ViewState viewState;
    ProjectStore store{prompt, view, viewState, defaultStoreConfig("")};
    OpenProject() { store.setWhenLocked(WhenLocked::Refuse); } // a project open in a window is not changed
    ~OpenProject() { store.RemoveTempDir(); }
};

// Written beside the project file and renamed over it; only when something changed.
int saveIfChanged(ProjectStore& store, const std::string& path) {
    // Ok both when nothing changed (no write at all) and when the save succeeded.
    return !store.isModified() || store.SaveProject(path) ? Ok : FileProblem;
}

int sortCommand(const EditArgs& a) {
    OpenProject p;
    if (!p.store.OpenProject(a.project)) return FileProblem;
    const std::size_t count = tableRowCount(p.store, a.kind);
    // A range beyond the table is a usage error, found only now that the count is known.
    if (a.rows && !rowsFit(*a.rows, count)) return Usage;
    // Turns the 1-based range into 0-based inclusive indices: rows 3-7 become first 2, last 6.
    const int first = a.rows ? a.rows->first - 1 : 0;
    const int last = a.rows ? a.rows->last - 1 : static_cast<int>(count) - 1;
    // Fewer than two rows have nothing to sort; an empty table gives last -1, so it returns Ok
    // without saving or printing.
    if (last - first < 1) return Ok;
    const Language lang = currentLanguage();
    const ArchiveCode code =
        sortTable(p.store, a.kind, first, last, sortKeyOfColumn(a.kind, a.column), a.descending, lang);
    if (code != ArchiveCode::Done) return FileProblem;
    const int saved = saveIfChanged(p.store, a.project);
    // The result text is printed only after the save succeeded.
    if (saved == Ok) std::cout << sortResultText(a.rows.has_value(), a.kind, a.column, lang) << "\n";
    return saved;
}

int deleteCommand(const EditArgs& a) {
    OpenProject p;
    if (!p.store.OpenProject(a.project)) return FileProblem;
    const std::size_t count = tableRowCount(p.store, a.kind);
    // An empty table returns Ok before the range is checked, so any range on it succeeds silently.
    if (count == 0) return Ok;
    // Dereferencing rows cannot fail here because parse rejects a delete without --rows.
    if (!rowsFit(*a.rows, count)) return Usage;
    // DeleteResults is given the 1-based bounds as typed, unlike sortTable, which gets 0-based
    // ones.
    if (p.store.DeleteResults(a.kind, a.rows->first, a.rows->last) != ArchiveCode::Done) return FileProblem;
    const int saved = saveIfChanged(p.store, a.project);
    if (saved == Ok) std::cout << messageText(msg::SelectedDeleted) << "\n";
    return saved;
}

} // namespace

bool isEditCommand(const std::string& command) {
    return command == "sort" || command == "delete";
}

int runEditCommand(const std::string& command, const std::vector<std::string>& args) {
    const bool sort = command == "sort";
    const auto a = parse(sort, args);
    // Returns Usage without printing; main prints the usage text.
    if (!a) return Usage;
    ConsolePrompt prompt;
    return guarded(prompt, command, static_cast<int>(FileProblem),
                   [&] { return sort ? sortCommand(*a) : deleteCommand(*a); });
}

} // namespace vardo::cli
