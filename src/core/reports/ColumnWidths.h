#pragma once

#include <optional>
#include <span>
#include <vector>

namespace vardo {

// The shares of the columns by position when widths are set automatically; the comment column takes the
// share after the table's last column (60 for H and D, 30 for Scan).
inline constexpr int kAutoWidthShares[] = {24, 18, 15, 15, 15, 30, 60};
// A column narrowed on screen still gets this much before scaling.
inline constexpr int kMinScreenWidth = 20;
// Narrower than this after scaling, a column has no room for a character between its frame lines.
inline constexpr int kMinColumnWidth = 5;

struct ColumnWidthRule {
    bool autoWidth = true;    // shares instead of the widths on screen
    bool addComments = false; // one more column for the results' comments
};

// The report's column widths in units, left to right (the comment column last), scaled to share avail:
// width × avail / sum in whole numbers, so together they never exceed it. screenWidths are the table's
// columns as shown (pixels), used when the rule says so. nullopt when the paper leaves no room: avail is 0
// or less, or a column would be narrower than kMinColumnWidth.
std::optional<std::vector<int>> reportColumnWidths(int tableColumns, std::span<const int> screenWidths,
                                                   ColumnWidthRule rule, int avail);

} // namespace vardo
