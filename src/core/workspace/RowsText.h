#pragma once

#include "project/ResultRecord.h"
#include "text/Language.h"

#include <cstddef>
#include <string>

namespace vardo {

class ProjectStore;

// The rows a table shows: its records, for Scan its runs.
std::size_t tableRowCount(const ProjectStore& store, ResultKind kind);

// What the clipboard gets. Rows are the table's rows (for Scan: runs), 0-based and inclusive, cut to the
// table; every archive record is a row, also one that fails its check word, as the table shows it.

// Cells joined by TAB, every line ending CR LF; no header.
std::string rowsText(const ProjectStore& store, ResultKind kind, int first, int last, char decimalSeparator,
                     Language lang);
// The same rows as a small UTF-8 HTML document with one <table> (headers as <th>, cells escaped), for a
// paste into a spreadsheet or word processor that keeps the columns.
std::string rowsHtml(const ProjectStore& store, ResultKind kind, int first, int last, char decimalSeparator,
                     Language lang);

} // namespace vardo
