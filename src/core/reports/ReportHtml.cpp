/*
 * Writes a report to the sink as one HTML document in pieces. head() builds the document start,
 * the CSS for paper and margins, and the table up to its body. Rows follow, gathered into chunks
 * of about 64 KiB. The closing tags and the statistics and histogram tables come last, together
 * with the remaining rows. A false from the sink or from progress stops at once, and what was
 * already sent stays sent.
 */
#include "reports/HistogramBins.h"
#include "reports/ReportContent.h"
#include "reports/ReportExports.h"
#include "reports/ReportTexts.h"
#include "workspace/HtmlText.h"

#include <cstdio>
#include <string>

namespace vardo {

namespace {

constexpr std::size_t kProgressRows = 4096;

// Two decimals and a percent sign: 98.68 gives "98.68%".
std::string percent(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", value);
    return buf;
}

// One decimal with the CSS unit: 210 gives "210.0mm".
std::string millimetres(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fmm", value);
    return buf;
}

std::string head(const ReportContent& c) {
    const PaperSize& paper = c.paper();
    std::string out = "<!DOCTYPE html>\n<html lang=\"";
    out += c.lang() == Language::Russian ? "ru" : "en";
    out += "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendHtmlText(out, c.title());
    // The CSS margin shorthand is top, right, bottom, left, so the values follow that order rather
    // than the struct's.
    out += "</title>\n<style>\n@page { size: " + millimetres(paper.widthMm) + " " +
           millimetres(paper.heightMm) + "; margin: " + millimetres(kReportMargins.top) + " " +
           millimetres(kReportMargins.right) + " " + millimetres(kReportMargins.bottom) + " " +
           millimetres(kReportMargins.left) + "; }\n";
    // A thead shown as table-header-group repeats the headings on every printed page, and rows
    // avoid breaking across pages. The fixed table layout makes the col widths below hold.
    out += "body { font-family: \"Liberation Sans\", Arial, Helvetica, sans-serif; color: #000; "
           "background: #fff; }\n"
           "h1 { font-size: 14pt; font-weight: bold; text-align: center; margin: 0 0 6pt; }\n"
           "p.created { font-size: 9pt; text-align: center; margin: 0 0 8pt; }\n"
           "table { border-collapse: collapse; table-layout: fixed; }\n"
           "th, td { border: 1px solid #000; padding: 1pt 2pt; text-align: center; vertical-align: middle; "
           "overflow-wrap: anywhere; }\n"
           "th { font-size: 9pt; font-weight: bold; }\n"
           "td { font-size: 10pt; }\n"
           "thead { display: table-header-group; }\n"
           "tr { break-inside: avoid; page-break-inside: avoid; }\n"
           "h2 { font-size: 12pt; font-weight: bold; margin: 12pt 0 4pt; break-after: avoid; }\n"
           "table.statistics { table-layout: auto; margin-bottom: 8pt; }\n"
           "table.statistics td { text-align: left; }\n"
           "</style>\n</head>\n<body>\n<h1>";
    appendHtmlText(out, c.title());
    out += "</h1>\n<p class=\"created\">";
    appendHtmlText(out, c.creationText());
    out += "</p>\n";
    // The table takes the share of the printable width the report's columns take.
    const double printable = (paper.widthMm - kReportMargins.left - kReportMargins.right) * kUnitsPerMm;
    const double total = c.totalWidth();
    out += "<table style=\"width: " + percent(printable > 0 ? 100.0 * total / printable : 100.0) +
           "\">\n<colgroup>";
    for (const int w : c.widths())
        out += "<col style=\"width: " + percent(total > 0 ? 100.0 * w / total : 0) + "\">";
    out += "</colgroup>\n<thead>\n<tr>";
    for (int col = 0; col < c.columnCount(); ++col) {
        out += "<th>";
        appendHtmlText(out, c.heading(col));
        out += "</th>";
    }
    out += "</tr>\n</thead>\n<tbody>\n";
    return out;
}

void cell(std::string& out, const char* tag, std::string_view text) {
    out.append("<").append(tag).append(">");
    appendHtmlText(out, text);
    out.append("</").append(tag).append(">");
}

// The statistics as a second table of label and value, and the histogram as a table of its bins.
std::string statisticsBlock(const ReportContent& c) {
    const ReportStatistics* s = c.statistics();
    // Without statistics there is no block, and a histogram with no bins leaves out its table.
    if (!s) return {};
    const Language lang = c.lang();
    std::string out = "<h2>";
    appendHtmlText(out, reportText(rtext::Statistics, lang));
    out += "</h2>\n<table class=\"statistics\">\n<tbody>\n";
    for (const auto& [label, value] : s->lines) {
        out += "<tr>";
        cell(out, "td", label);
        cell(out, "td", value);
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
    const Histogram& h = s->histogram;
    if (h.counts.empty()) return out;
    out += "<table class=\"statistics histogram\">\n<caption>";
    appendHtmlText(out, reportText(rtext::Histogram, lang));
    out += "</caption>\n<thead>\n<tr>";
    cell(out, "th", reportText(rtext::CoverAxis, lang));
    cell(out, "th", reportText(rtext::BinReadings, lang));
    out += "</tr>\n</thead>\n<tbody>\n";
    for (std::size_t bin = 0; bin < h.counts.size(); ++bin) {
        out += "<tr>";
        cell(out, "td", binRangeText(h, bin, c.decimalSeparator()));
        cell(out, "td", std::to_string(h.counts[bin]));
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
    return out;
}

} // namespace

bool writeReportHtml(const ReportContent& content, const ReportSink& sink, const ReportProgress& progress) {
    if (!sink(head(content))) return false;
    std::vector<std::string> cells;
    std::string out;
    const std::size_t rows = content.rowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        content.cells(i, cells);
        out += "<tr>";
        for (const auto& cell : cells) {
            out += "<td>";
            appendHtmlText(out, cell);
            out += "</td>";
        }
        out += "</tr>\n";
        // Rows go to the sink in batches of at least 64 KiB; the smaller remainder goes out with
        // the closing tags.
        if (out.size() >= 1u << 16) {
            if (!sink(out)) return false;
            out.clear();
        }
        // Progress is reported every 4096 rows, as rows done against the total.
        if (progress && (i + 1) % kProgressRows == 0 && !progress(i + 1, rows)) return false;
    }
    out += "</tbody>\n</table>\n" + statisticsBlock(content) + "</body>\n</html>\n";
    return sink(out);
}

} // namespace vardo
