/*
 * Computes the new row order for a sort without moving anything. ItemMaker turns each row of the
 * range into an Item whose (key, low) already encodes the direction. The items are sorted, and
 * their old positions become the permutation. Rows outside the range stay put. The last two
 * functions build the status texts from kSortTexts and the column headers.
 */
#include "workspace/SortOrder.h"

#include "workspace/SortTexts.h"
#include "workspace/TableColumns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace vardo {

SortKey sortKeyOfColumn(ResultKind kind, int column) {
    // A column before the first or past the last falls back to DateTimeNumber. The scan table has
    // five columns, so its column 4 is the bar type.
    if (column < 0 || column >= tableColumnCount(kind)) return SortKey::DateTimeNumber;
    switch (column) {
    case 0:
    case 1:
        return SortKey::DateTime;
    case 2:
        return SortKey::Number;
    case 3:
        return SortKey::Diameter;
    case 4:
        return kind == ResultKind::Scan ? SortKey::Rebar : SortKey::Thickness;
    default:
        return SortKey::Rebar;
    }
}

namespace {

// A row reduced to what it sorts by: (key, low) in the wanted order, then the old position, which makes
// an unstable sort give the stable order.
struct Item {
    std::uint64_t key;
    std::uint32_t low;
    std::int32_t position;
    bool operator<(const Item& o) const {
        if (key != o.key) return key < o.key;
        if (low != o.low) return low < o.low;
        return position < o.position;
    }
};

// Above every value in both directions: what has no value (NaN, a run without its first point).
constexpr std::uint64_t kLast = std::uint64_t{1} << 63;

std::uint64_t dateTime(const ResultRecord& r) {
    // The fields are packed from year down to second, eight bits a step, so comparing the numbers
    // compares the moments. Each field below the year must stay under 256.
    return std::uint64_t{r.Year} << 40 | std::uint64_t{r.Month} << 32 | std::uint64_t{r.Day} << 24 |
           std::uint64_t{r.Hour} << 16 | std::uint64_t{r.Minute} << 8 | r.Second;
}

// A float as an unsigned number of the same order (not NaN); -0 and 0 are equal.
std::uint32_t orderedBits(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v);
    // A negative float has its sign bit set and orders backwards, so all its bits are flipped. A
    // positive float gets the sign bit set so it sits above every negative. Example: 1.0f
    // (0x3F800000) becomes 0xBF800000, and -1.0f (0xBF800000) becomes 0x407FFFFF, so -1 < 1.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// The bar types ranked by the names the table shows in lang; codes without a name share the rank of "".
std::array<std::uint8_t, 256> rebarRanks(Language lang) {
    std::array<std::string_view, 256> names;
    for (std::size_t c = 0; c < names.size(); ++c)
        names[c] = rebarTypeText(static_cast<std::uint8_t>(c), lang);
    std::array<std::string_view, 256> sorted = names;
    // The names are sorted in byte order. lower_bound finds the first of several equal names, so
    // codes with one name share one rank, at most 255.
    std::sort(sorted.begin(), sorted.end());
    std::array<std::uint8_t, 256> ranks{};
    for (std::size_t c = 0; c < names.size(); ++c)
        ranks[c] = static_cast<std::uint8_t>(
            std::distance(sorted.begin(), std::lower_bound(sorted.begin(), sorted.end(), names[c])));
    return ranks;
}

class ItemMaker {
public:
    ItemMaker(SortKey key, bool descending, Language lang) : key_(key), descending_(descending) {
        if (key == SortKey::Rebar) ranks_ = rebarRanks(lang);
    }

    Item operator()(const ResultRecord& r, std::int32_t position) const {
        std::uint64_t k = 0;
        std::uint32_t low = 0;
        switch (key_) {
        case SortKey::DateTime:
            k = dateTime(r);
            break;
        case SortKey::DateTimeNumber:
            k = dateTime(r);
            low = r.Number;
            break;
        case SortKey::Number:
            k = r.Number;
            break;
        case SortKey::Diameter:
            k = r.Diameter;
            break;
        case SortKey::Thickness:
            // NaN returns before the descending step. It keeps kLast and sorts after every value
            // in either direction.
            if (std::isnan(r.Thickness)) return missing(position);
            k = orderedBits(r.Thickness);
            break;
        case SortKey::Rebar:
            k = ranks_[r.RebarType];
            break;
        }
        if (descending_) {
            // Inverting turns ascending into descending, and clearing bit 63 keeps every inverted
            // key below kLast. Example: keys 3 and 5 become ~3 and ~5 with the top bit cleared;
            // since ~5 < ~3, 5 comes first. position is not inverted, so ties keep their old
            // order.
            k = ~k & ~kLast;
            low = ~low;
        }
        return {k, low, position};
    }

    static Item missing(std::int32_t position) { return {kLast, 0, position}; }

private:
    SortKey key_;
    bool descending_;
    std::array<std::uint8_t, 256> ranks_{};
};

struct Range {
    std::size_t first = 0, last = 0; // inclusive
    bool sortable = false;           // two rows or more
};

Range cut(int first, int last, std::size_t size) {
    Range r;
    if (size == 0 || last < 0) return r;
    r.first = first < 0 ? 0 : static_cast<std::size_t>(first);
    // A first at or past the end, or first >= last, leaves sortable false. Example: size 4, first
    // 2 and last 9 give rows 2 to 3.
    r.last = std::min(static_cast<std::size_t>(last), size - 1);
    r.sortable = r.first < r.last;
    return r;
}

// Sorts rows [range] by the items that rowItem(i) makes and writes the old positions into p.
template <typename RowItem> void sortRange(std::vector<std::int32_t>& p, Range range, RowItem&& rowItem) {
    std::vector<Item> items;
    items.reserve(range.last - range.first + 1);
    for (std::size_t i = range.first; i <= range.last; ++i)
        items.push_back(rowItem(i));
    std::sort(items.begin(), items.end());
    for (std::size_t i = 0; i < items.size(); ++i)
        p[range.first + i] = items[i].position;
}

std::vector<std::int32_t> identity(std::size_t n) {
    std::vector<std::int32_t> p(n);
    std::iota(p.begin(), p.end(), 0);
    return p;
}

} // namespace

std::vector<std::int32_t> sortPermutation(const RecordMirror& records, int first, int last, SortKey key,
                                          bool descending, Language lang) {
    std::vector<std::int32_t> p = identity(records.size());
    const Range range = cut(first, last, records.size());
    if (!range.sortable) return p;
    const ItemMaker make(key, descending, lang);
    sortRange(p, range, [&](std::size_t i) { return make(records[i], static_cast<std::int32_t>(i)); });
    return p;
}

std::vector<std::int32_t> sortScanPermutation(const RecordMirror& points,
                                              std::span<const ScanIndexEntry> runs, int first, int last,
                                              SortKey key, bool descending, Language lang) {
    std::vector<std::int32_t> p = identity(runs.size());
    const Range range = cut(first, last, runs.size());
    if (!range.sortable) return p;
    const ItemMaker make(key, descending, lang);
    sortRange(p, range, [&](std::size_t i) {
        const auto position = static_cast<std::int32_t>(i);
        const std::size_t point = runs[i].Offset / kRecordSize;
        // A run whose first point lies beyond the point records sorts as missing, after every run
        // that has one.
        return point < points.size() ? make(points[point], position) : ItemMaker::missing(position);
    });
    return p;
}

std::string sortProgressText(bool block, Language lang) {
    return std::string(kSortTexts.get(block ? sorttext::ProgressBlock : sorttext::ProgressTable, lang));
}

std::string sortResultText(bool block, ResultKind kind, int column, Language lang) {
    // Out of range gives the whole Date-Time-Number sentence, which already carries its closing
    // quote.
    if (column < 0 || column >= tableColumnCount(kind))
        return std::string(kSortTexts.get(sorttext::SortedByDateTimeNumber, lang));
    std::string text(kSortTexts.get(block ? sorttext::SortedBlock : sorttext::SortedTable, lang));
    // Date and time sort together, so either column names both headers, joined by a hyphen.
    if (column <= 1)
        text.append(columnHeader(kind, 0, lang)).append("-").append(columnHeader(kind, 1, lang));
    else
        text.append(columnHeader(kind, column, lang));
    // The sentence texts end with an opening quote; this closes it after the column name.
    return text + "\"";
}

} // namespace vardo
