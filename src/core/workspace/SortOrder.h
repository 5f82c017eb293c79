#pragma once

#include "project/RecordMirror.h"
#include "project/ResultRecord.h"
#include "project/ScanIndex.h"
#include "text/Language.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vardo {

enum class SortKey { DateTime, Number, Diameter, Thickness, Rebar, DateTimeNumber };

// The key of a table column (0-based) of a table kind; any column at or beyond the table's column count
// (H, D: 6; Scan: 5), or before the first, is DateTimeNumber. Columns 0 and 1 (date, time) both give
// DateTime.
SortKey sortKeyOfColumn(ResultKind kind, int column);

// Stable permutation of a whole H or D table (size = records.size()): p[i] is the old position of the
// record that goes to position i; rows outside [first, last] (0-based, inclusive, cut to the table) keep
// their place (p[i] = i). Ordered by the records' fields:
// - DateTime: year, month, day, hour, minute, second; DateTimeNumber: the same, then the number;
// - Number (unsigned 32-bit), Diameter: as numbers; Thickness: as numbers, NaN after all of them;
// - Rebar: by the bar type's name in lang, as the table shows it.
// Equal keys keep their order, descending too, and NaN stays last in both directions.
std::vector<std::int32_t> sortPermutation(const RecordMirror& records, int first, int last, SortKey key,
                                          bool descending, Language lang);

// The same for the scan table, whose rows are runs compared by their first point: size = runs.size().
std::vector<std::int32_t> sortScanPermutation(const RecordMirror& points,
                                              std::span<const ScanIndexEntry> runs, int first, int last,
                                              SortKey key, bool descending, Language lang);

// The status texts of a sort: progress ("Table sorting..." / "Block sorting...") and result, naming the
// column by its header (date and time together); a column beyond the last gives the Date-Time-Number text.
std::string sortProgressText(bool block, Language lang);
std::string sortResultText(bool block, ResultKind kind, int column, Language lang);

} // namespace vardo
