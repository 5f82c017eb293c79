#pragma once

#include "project/ResultRecord.h"
#include "text/Language.h"

#include <string_view>

namespace vardo {

// H and D tables have six columns, the scan table five.
int tableColumnCount(ResultKind kind);
// The header of a column (0-based) in lang; empty outside the table.
std::string_view columnHeader(ResultKind kind, int column, Language lang);

} // namespace vardo
