#pragma once

#include "app/Prompt.h"
#include "text/Language.h"

#include <cstddef>
#include <optional>

namespace vardo {

// The rows a report prints: table rows first .. first + count - 1, from 0.
struct RowRange {
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const RowRange&) const = default;
};

// The selected rows of a table, from 0 and inclusive, as the table shows them.
struct Selection {
    int top = 0;
    int bottom = 0;
};

// Which rows to print: the whole table when at most one row is selected; otherwise the user is asked,
// and Yes prints the selected block (cut to the table), No the whole table.
RowRange chooseReportRows(std::optional<Selection> selection, std::size_t resultCount, Prompt& prompt,
                          Language lang);

} // namespace vardo
