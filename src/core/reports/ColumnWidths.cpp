/*
 * Turns a table's column count and either fixed shares or on-screen widths into report widths that
 * fit avail, optionally adding a comment column. It gives nullopt when the space is unusable.
 */
#include "reports/ColumnWidths.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vardo {

std::optional<std::vector<int>> reportColumnWidths(int tableColumns, std::span<const int> screenWidths,
                                                   ColumnWidthRule rule, int avail) {
    constexpr int shares = static_cast<int>(std::size(kAutoWidthShares));
    // Past the share table there would be no share left for the comment column: with 7 shares, at
    // most 6 table columns. The check applies under both rules.
    if (avail <= 0 || tableColumns <= 0 || tableColumns >= shares) return std::nullopt;
    std::vector<std::int64_t> raw;
    for (int c = 0; c < tableColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const int screen = i < screenWidths.size() ? screenWidths[i] : kMinScreenWidth;
        raw.push_back(rule.autoWidth ? kAutoWidthShares[i] : std::max(screen, kMinScreenWidth));
    }
    std::int64_t sum = 0;
    for (const auto w : raw)
        sum += w;
    if (rule.addComments) {
        const std::int64_t comment =
            rule.autoWidth ? kAutoWidthShares[static_cast<std::size_t>(tableColumns)] : sum / 3;
        raw.push_back(comment);
        sum += comment;
    }
    std::vector<int> widths;
    for (const auto w : raw) {
        // The product is taken in 64 bits so w × avail cannot overflow. For example, six columns
        // on A4 with comments have shares summing to 177, and the first column gets 24 × 694 / 177
        // = 94.
        const auto scaled = static_cast<int>(w * avail / sum);
        if (scaled < kMinColumnWidth) return std::nullopt;
        widths.push_back(scaled);
    }
    return widths;
}

} // namespace vardo
