#include "workspace/CellTexts.h"

#include "workspace/RowsText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace vardo {

namespace {
// At least two digits, as "%02u" gives them; without printf, as a million-row copy makes seven a row.
void appendTwoDigits(std::string& out, std::uint32_t v) {
    if (v < 10) out += '0';
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string joined(std::uint32_t a, char separator, std::uint32_t b, std::uint32_t c) {
    std::string out;
    appendTwoDigits(out, a);
    out += separator;
    appendTwoDigits(out, b);
    out += separator;
    appendTwoDigits(out, c);
    return out;
}
} // namespace

std::string dateText(const ResultRecord& r) {
    return joined(r.Day, '.', r.Month, r.Year);
}
std::string timeText(const ResultRecord& r) {
    return joined(r.Hour, ':', r.Minute, r.Second);
}
std::string numberText(const ResultRecord& r) {
    std::string out;
    appendTwoDigits(out, r.Number);
    return out;
}
std::string diameterText(const ResultRecord& r) {
    return std::to_string(r.Diameter);
}

namespace {

// From here on a value has no sensible "0.0" form (and a float no fractional part worth showing).
constexpr double kLargestPlain = 1e15;

std::string withSeparator(std::string text, char decimalSeparator) {
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

// Rounds a plain decimal text ("123.456", no sign, no exponent) to one decimal, half away from zero.
std::string roundToTenths(std::string_view digits) {
    const auto dot = digits.find('.');
    std::string whole(digits.substr(0, dot));
    const std::string_view fraction = dot == std::string_view::npos ? "" : digits.substr(dot + 1);
    int tenth = fraction.empty() ? 0 : fraction[0] - '0';
    if (fraction.size() > 1 && fraction[1] >= '5') ++tenth;
    if (tenth == 10) {
        tenth = 0;
        int i = static_cast<int>(whole.size()) - 1;
        for (; i >= 0 && whole[static_cast<std::size_t>(i)] == '9'; --i)
            whole[static_cast<std::size_t>(i)] = '0';
        if (i < 0)
            whole.insert(whole.begin(), '1');
        else
            ++whole[static_cast<std::size_t>(i)];
    }
    return whole + '.' + static_cast<char>('0' + tenth);
}

template <typename T> std::string valueText(T value, char decimalSeparator) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    char buf[512];
    if (std::fabs(value) >= static_cast<T>(kLargestPlain)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        return withSeparator(std::string(buf, r.ptr), decimalSeparator);
    }
    // The shortest decimal that reads back as the stored value: 1.05f is rounded as 1.05, not as
    // 1.0499999523 — the value the instrument meant.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string rounded = roundToTenths(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    const bool negative = std::signbit(value) && rounded != "0.0";
    return withSeparator((negative ? "-" : "") + rounded, decimalSeparator);
}

} // namespace

std::string thicknessText(float value, char decimalSeparator) {
    return valueText(value, decimalSeparator);
}

std::string thicknessText(const ResultRecord& r, char decimalSeparator) {
    return thicknessText(r.Thickness, decimalSeparator);
}

std::string oneDecimal(double value, char decimalSeparator) {
    return valueText(value, decimalSeparator);
}

std::vector<std::string> rowCells(ResultKind table, const ResultRecord& r, char sep, Language lang) {
    std::vector<std::string> cells;
    forEachCell(table, r, sep, lang, [&](std::string_view cell) { cells.emplace_back(cell); });
    return cells;
}

std::string tableClipboardText(const ProjectStore& store, ResultKind table, char sep, Language lang) {
    return rowsText(store, table, 0, static_cast<int>(tableRowCount(store, table)) - 1, sep, lang);
}

} // namespace vardo
