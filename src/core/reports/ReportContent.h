#pragma once

#include "analysis/CoverStatistics.h"
#include "analysis/Histogram.h"
#include "project/ResultRecord.h"
#include "reports/ColumnWidths.h"
#include "reports/CommentLookup.h"
#include "reports/Paper.h"
#include "reports/ReportRows.h"
#include "text/Language.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vardo {

class ProjectStore;

// The switches of Parameters ▸ Report.
struct ReportOptions {
    bool projectComment = true; // "ReportAddProjComment"
    bool comments = false;      // "ReportAddComments"
    bool autoWidth = true;      // "ReportAutoWidth"
    bool statistics = false;    // "ReportAddStatistics"
};

// The statistics block printed after the rows: the numbers of exactly the printed rows (for Scan the
// points of the printed runs) against the project's minimum cover, the lines the window's panel shows,
// and the histogram of H.
struct ReportStatistics {
    CoverStatistics numbers;
    std::vector<std::pair<std::string, std::string>> lines; // label, value
    Histogram histogram;
};

struct ReportRequest {
    ResultKind kind = ResultKind::H;
    RowRange rows;
    ReportOptions options;
    std::vector<int> screenWidths; // the table's columns as shown, pixels
    PaperSize paper = kA4;
    Language lang = Language::English;
    char decimalSeparator = '.';
    std::tm created{};          // local time
    std::string projectComment; // as typed on the Comment page
};

// What a report prints, made from the open project: the title, the creation line (with the project
// comment), the headings and column widths, and the cells of each row, exactly the table's texts with
// the result's comment last. Rows are made when asked for, so a million rows cost nothing up front.
// The project must not change while the content is in use.
class ReportContent {
public:
    enum class Problem { None, PaperTooSmall };

    // nullopt and the problem when the paper leaves no room for the columns.
    static std::optional<ReportContent> make(const ProjectStore& store, const ReportRequest& request,
                                             Problem* problem = nullptr);

    ResultKind kind() const { return kind_; }
    Language lang() const { return lang_; }
    const PaperSize& paper() const { return paper_; }
    const std::string& title() const { return title_; }
    // "(report created on …)", with a line break and the project comment when that is printed.
    const std::string& creationText() const { return creation_; }
    int columnCount() const { return static_cast<int>(headings_.size()); }
    const std::string& heading(int column) const { return headings_[static_cast<std::size_t>(column)]; }
    const std::vector<int>& widths() const { return widths_; }
    int totalWidth() const;
    std::size_t rowCount() const { return rows_.count; }
    // The cells of report row i (from 0), left to right; out is reused.
    void cells(std::size_t i, std::vector<std::string>& out) const;
    std::vector<std::string> cells(std::size_t i) const;
    // Null when the statistics are not printed.
    const ReportStatistics* statistics() const { return statistics_ ? &*statistics_ : nullptr; }
    char decimalSeparator() const { return separator_; }

private:
    ReportContent(const ProjectStore& store) : store_(&store) {}
    const ResultRecord* recordOf(std::size_t tableRow) const;

    const ProjectStore* store_;
    ResultKind kind_ = ResultKind::H;
    Language lang_ = Language::English;
    PaperSize paper_;
    char separator_ = '.';
    RowRange rows_;
    bool comments_ = false;
    std::string title_;
    std::string creation_;
    std::vector<std::string> headings_;
    std::vector<int> widths_;
    CommentLookup commentLookup_;
    std::optional<ReportStatistics> statistics_;
};

} // namespace vardo
