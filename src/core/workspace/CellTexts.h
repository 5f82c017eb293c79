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
// One decimal, rounded half away from zero on the decimal value, with the given separator.
std::string oneDecimal(double value, char decimalSeparator);
std::string thicknessText(const ResultRecord& r, char decimalSeparator);

// The cells of a table row: H and D tables have six columns, the scan table five.
std::vector<std::string> rowCells(ResultKind table, const ResultRecord& r, char decimalSeparator,
                                  Language lang);

// The whole table as "Copy table to clipboard" puts it: cells joined by TAB, every line ending CR LF.
// Rows are the records that pass their check (for Scan: the first point of each run).
std::string tableClipboardText(const ProjectStore& store, ResultKind table, char decimalSeparator,
                               Language lang);

} // namespace vardo
