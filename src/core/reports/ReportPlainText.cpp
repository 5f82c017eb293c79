/*
 * Lays a report out as monospaced UTF-8 text in two passes. measure() reads every row once to size
 * each column to its widest wrapped line, capped at 40 code points, and sums the line width.
 * write() reads the rows again and emits the title, headings, rows, statistics and page numbers,
 * wrapping cells to those widths. Output collects in out_ and goes to the sink about every 64 KiB
 * and at the end. Progress is split so that measuring fills the first half of the total and
 * writing the second.
 */
#include "reports/HistogramBins.h"
#include "reports/ReportContent.h"
#include "reports/ReportExports.h"
#include "reports/ReportTexts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vardo {

namespace {

constexpr std::size_t kWidestColumn = 40; // longer texts wrap
constexpr std::string_view kGap = "  ";
constexpr std::size_t kProgressRows = 4096;
constexpr std::size_t kWidestBar = 40; // the histogram's longest bar, in characters

// UTF-8 continuation bytes have the form 10xxxxxx.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters on screen: code points.
std::size_t displayWidth(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// The byte offset after n code points (or the end).
std::size_t bytesFor(std::string_view s, std::size_t n) {
    // "añb" with n = 2: 'a' and the two-byte ñ are counted, and the loop stops at 'b', byte 3.
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if (!isContinuation(s[i]) && seen++ == n) break;
    }
    return i;
}

// Text split at its line breaks, each line wrapped at blanks to width (a longer word is cut).
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // The <= test and the break below let text that ends in a line break yield a final empty line:
    // "a\n" gives "a" and "".
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(pos, end - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        pos = end + 1;
        // Widths passed here are at least 1, so each pass removes at least one code point and the
        // loop ends.
        do {
            if (displayWidth(para) <= width) {
                lines.emplace_back(para);
                break;
            }
            std::size_t cut = bytesFor(para, width);
            // Looking one byte past the cut catches a blank right at the limit. A blank at
            // position 0 is ignored so that no line comes out empty.
            const std::size_t blank = para.substr(0, cut + 1).rfind(' ');
            std::size_t next = cut;
            // Breaking at a blank drops it: width 5 turns "ab cdefg" into "ab" and "cdefg", and a
            // word longer than width is cut at width.
            if (blank != std::string_view::npos && blank > 0) cut = next = blank, ++next;
            lines.emplace_back(para.substr(0, cut));
            para.remove_prefix(next);
        } while (!para.empty());
        if (end == text.size()) break;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

void pad(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    const std::size_t w = displayWidth(text);
    // Padding counts code points, so multi-byte text lines up with ASCII.
    if (w < width) out.append(width - w, ' ');
}

void centred(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t w = displayWidth(text);
    // Only the left side is padded; text as wide as width or wider starts at the margin.
    if (w < width) out.append((width - w) / 2, ' ');
    out.append(text).append("\n");
}

class TextReport {
public:
    TextReport(const ReportContent& c, const ReportSink& sink) : c_(c), sink_(sink) {}

    bool measure(const ReportProgress& progress) {
        // Every column starts at 1, so no width is zero, even for an all-empty column.
        widths_.assign(static_cast<std::size_t>(c_.columnCount()), 1);
        for (int col = 0; col < c_.columnCount(); ++col)
            grow(static_cast<std::size_t>(col), c_.heading(col));
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < c_.rowCount(); ++i) {
            c_.cells(i, cells);
            for (std::size_t col = 0; col < cells.size(); ++col)
                grow(col, cells[col]);
            // This pass reports i / 2 against the full count, filling the first half.
            if (progress && (i + 1) % kProgressRows == 0 && !progress(i / 2, c_.rowCount())) return false;
        }
        total_ = 0;
        for (const auto w : widths_)
            total_ += w;
        // Columns are joined by two-blank gaps: three columns of 10 give 34.
        total_ += kGap.size() * (widths_.empty() ? 0 : widths_.size() - 1);
        return true;
    }

    bool write(std::span<const std::size_t> pageFirstRows, const ReportProgress& progress) {
        const bool paged = !pageFirstRows.empty();
        const std::size_t pages = paged ? pageFirstRows.size() : 1;
        std::vector<std::string> cells;
        for (std::size_t page = 0; page < pages; ++page) {
            // A form feed starts each page after the first.
            if (page > 0) out_ += '\f';
            if (page == 0) titleBlock();
            headings();
            // Page starts beyond the rows are clamped, so such a page prints only its headings.
            const std::size_t begin = paged ? std::min(pageFirstRows[page], c_.rowCount()) : 0;
            const std::size_t end =
                paged && page + 1 < pages ? std::min(pageFirstRows[page + 1], c_.rowCount()) : c_.rowCount();
            for (std::size_t i = begin; i < end; ++i) {
                c_.cells(i, cells);
                row(cells);
                if (out_.size() >= 1u << 16 && !flush()) return false;
                if (progress && (i + 1) % kProgressRows == 0 &&
                    !progress(c_.rowCount() / 2 + i / 2, c_.rowCount()))
                    return false;
            }
            // The statistics follow the rows of the last page only.
            if (page + 1 == pages) statistics();
            if (paged) {
                out_ += '\n';
                // The page number is centred under the table width after a blank line, as in "2 /
                // 5".
                centred(out_, std::to_string(page + 1) + " / " + std::to_string(pages), total_);
            }
        }
        return flush();
    }

private:
    void grow(std::size_t col, std::string_view text) {
        for (const auto& line : wrapped(text, kWidestColumn))
            widths_[col] = std::max(widths_[col], displayWidth(line));
    }

    void titleBlock() {
        centred(out_, c_.title(), total_);
        // The creation text wraps at the table width but never narrower than 40, so a narrow table
        // does not break it into short pieces.
        for (const auto& line : wrapped(c_.creationText(), std::max(total_, kWidestColumn)))
            centred(out_, line, total_);
        out_ += '\n';
    }

    void headings() {
        std::vector<std::string> texts;
        for (int col = 0; col < c_.columnCount(); ++col)
            texts.push_back(c_.heading(col));
        row(texts);
        // A rule of dashes as wide as the whole table.
        out_.append(total_, '-').append("\n");
    }

    void row(const std::vector<std::string>& cells) {
        std::vector<std::vector<std::string>> lines;
        std::size_t height = 1;
        for (std::size_t col = 0; col < cells.size(); ++col) {
            // Each cell is wrapped to its measured width. The row is as tall as its tallest cell,
            // and shorter cells get blank lines.
            lines.push_back(wrapped(cells[col], widths_[col]));
            height = std::max(height, lines.back().size());
        }
        for (std::size_t l = 0; l < height; ++l) {
            std::string line;
            for (std::size_t col = 0; col < lines.size(); ++col) {
                if (col > 0) line += kGap;
                pad(line, l < lines[col].size() ? std::string_view(lines[col][l]) : std::string_view(),
                    widths_[col]);
            }
            // Trailing blanks from the last column are trimmed.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out_.append(line).append("\n");
        }
    }

    // Two or three columns padded to their widest text, after a blank line and a heading.
    void table(std::string_view heading, const std::vector<std::vector<std::string>>& rows) {
        out_.append("\n").append(heading).append("\n\n");
        std::vector<std::size_t> widths;
        for (const auto& r : rows) {
            // Rows may differ in length: the histogram's heading row has two cells and its bins
            // have three.
            widths.resize(std::max(widths.size(), r.size()));
            for (std::size_t col = 0; col < r.size(); ++col)
                widths[col] = std::max(widths[col], displayWidth(r[col]));
        }
        for (const auto& r : rows) {
            std::string line;
            for (std::size_t col = 0; col < r.size(); ++col) {
                if (col > 0) line += kGap;
                pad(line, r[col], widths[col]);
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out_.append(line).append("\n");
        }
    }

    void statistics() {
        const ReportStatistics* s = c_.statistics();
        if (!s) return;
        const Language lang = c_.lang();
        std::vector<std::vector<std::string>> rows;
        for (const auto& [label, value] : s->lines)
            rows.push_back({label, value});
        table(reportText(rtext::Statistics, lang), rows);
        const Histogram& h = s->histogram;
        if (h.counts.empty()) return;
        // The tallest bin sets the scale. It is at least 1, so an all-zero histogram does not
        // divide by zero.
        const std::size_t top = std::max<std::size_t>(1, *std::max_element(h.counts.begin(), h.counts.end()));
        rows = {{std::string(reportText(rtext::CoverAxis, lang)),
                 std::string(reportText(rtext::BinReadings, lang))}};
        for (std::size_t bin = 0; bin < h.counts.size(); ++bin) {
            // A bin with any reading shows at least one mark.
            const std::size_t bar =
                h.counts[bin] == 0 ? 0 : std::max<std::size_t>(1, h.counts[bin] * kWidestBar / top);
            // With a top of 200, a bin of 200 gets 40 marks, and a bin of 3 gets 3 × 40 / 200 = 0,
            // raised to 1.
            rows.push_back({binRangeText(h, bin, c_.decimalSeparator()), std::to_string(h.counts[bin]),
                            std::string(bar, '#')});
        }
        table(reportText(rtext::Histogram, lang), rows);
    }

    bool flush() {
        // The buffer is emptied whether or not the sink accepts it.
        const bool ok = sink_(out_);
        out_.clear();
        return ok;
    }

    const ReportContent& c_;
    const ReportSink& sink_;
    std::vector<std::size_t> widths_;
    std::size_t total_ = 0;
    std::string out_;
};

} // namespace

bool writeReportText(const ReportContent& content, std::span<const std::size_t> pageFirstRows,
                     const ReportSink& sink, const ReportProgress& progress) {
    TextReport report(content, sink);
    // Writing starts only after measuring finishes without being cancelled.
    return report.measure(progress) && report.write(pageFirstRows, progress);
}

} // namespace vardo
