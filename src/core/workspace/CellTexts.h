#pragma once

#include "project/ResultRecord.h"
#include "text/Language.h"

#include <string>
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

// The cells of a table row: H and D tables have six columns, the scan table five.
std::vector<std::string> rowCells(ResultKind table, const ResultRecord& r, char decimalSeparator,
                                  Language lang);

// The whole table as "Copy table to clipboard" puts it: cells joined by TAB, every line ending CR LF.
// Rows are the records that pass their check (for Scan: the first point of each run).
std::string tableClipboardText(const ProjectStore& store, ResultKind table, char decimalSeparator,
                               Language lang);

} // namespace vardo
