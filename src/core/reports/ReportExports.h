#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace vardo {

class ReportContent;

// Where an export's bytes go; false stops the export (a write failed).
using ReportSink = std::function<bool(std::string_view bytes)>;
// Called now and then with the rows done; false cancels.
using ReportProgress = std::function<bool(std::size_t done, std::size_t total)>;

// One self-contained UTF-8 HTML file: the title, the creation line, and a real <table> with the headings
// as <th> (repeated on every printed page), the column widths of the report, and its own CSS for the
// paper and margins of the report.
bool writeReportHtml(const ReportContent& content, const ReportSink& sink,
                     const ReportProgress& progress = {});

// UTF-8 plain text: each column padded to its width (the widest of its texts, long comments wrapped),
// the title and creation line on the first page. pageFirstRows holds the first row of every page as the
// report paginates; each page then starts with the headings and ends with "page / pages", and pages are
// separated by form feeds. An empty span gives one page without breaks or page numbers.
bool writeReportText(const ReportContent& content, std::span<const std::size_t> pageFirstRows,
                     const ReportSink& sink, const ReportProgress& progress = {});

} // namespace vardo
