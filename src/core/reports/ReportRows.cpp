/*
 * Decides which table rows a report prints, asking the user only when the selection spans two or
 * more rows of a non-empty table.
 */
#include "reports/ReportRows.h"

#include "reports/ReportTexts.h"

#include <algorithm>

namespace vardo {

RowRange chooseReportRows(std::optional<Selection> selection, std::size_t resultCount, Prompt& prompt,
                          Language lang) {
    const RowRange whole{0, resultCount};
    if (!selection || resultCount == 0) return whole;
    // Ends may come in either order and negative ones become 0: top 5, bottom 2 gives rows 2 to 5.
    const auto top = static_cast<std::size_t>(std::max(0, std::min(selection->top, selection->bottom)));
    const auto bottom = static_cast<std::size_t>(std::max(0, std::max(selection->top, selection->bottom)));
    if (top == bottom) return whole;
    const Answer answer =
        prompt.ask(reportText(rtext::BlockQuestion, lang), Buttons::YesNo, Answer::Yes, Icon::Question);
    if (answer != Answer::Yes) return whole;
    if (top >= resultCount) return whole;
    // A block running past the table is cut: rows 3 to 9 of 6 results give first 3, count 3.
    const std::size_t last = std::min(bottom, resultCount - 1);
    return {top, last - top + 1};
}

} // namespace vardo
