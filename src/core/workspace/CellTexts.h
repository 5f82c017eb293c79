#pragma once

#include "project/ResultRecord.h"
#include "text/Language.h"

#include <string>
#include <string_view>
#include <vector>

namespace vardo {

class ProjectStore;

std::string dateText(const ResultRecord& r);   // dd.mm.yy
std::string timeText(const ResultRecord& r);   // hh:mm:ss
std::string numberText(const ResultRecord& r); // at least two digits
std::string diameterText(const ResultRecord& r);
// The one text of a measured value, wherever a cell, a copy, a report or a statistic shows it: one decimal
// ("12.4"), rounded half away from zero on the shortest decimal that reads back as the stored value, with
// the given separator. What does not fit that form is still shown: "1e+20", "-1e+20", "NaN", "Inf",
// "-Inf". Never "-0.0".
std::string thicknessText(float value, char decimalSeparator);
std::string thicknessText(const ResultRecord& r, char decimalSeparator);
// The same rules for a computed value (percentages, averages).
std::string oneDecimal(double value, char decimalSeparator);

// The cells of a table row, left to right, each handed to fn as a std::string_view: H and D tables have
// six columns, the scan table five (no thickness).
template <typename Fn>
void forEachCell(ResultKind table, const ResultRecord& r, char decimalSeparator, Language lang, Fn&& fn) {
    fn(std::string_view(dateText(r)));
    fn(std::string_view(timeText(r)));
    fn(std::string_view(numberText(r)));
    fn(std::string_view(diameterText(r)));
    if (table != ResultKind::Scan) fn(std::string_view(thicknessText(r, decimalSeparator)));
    fn(rebarTypeText(r.RebarType, lang));
}

std::vector<std::string> rowCells(ResultKind table, const ResultRecord& r, char decimalSeparator,
                                  Language lang);

// The whole table as "Copy table to clipboard" puts it: cells joined by TAB, every line ending CR LF.
// Every row the table shows, also a record that fails its check (for Scan: the first point of each run).
std::string tableClipboardText(const ProjectStore& store, ResultKind table, char decimalSeparator,
                               Language lang);

} // namespace vardo
