#include "workspace/CellTexts.h"

#include "project/ProjectStore.h"

#include <cmath>
#include <cstdio>

namespace vardo {

namespace {
std::string twoDigits(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}
} // namespace

std::string dateText(const ResultRecord& r) {
    return twoDigits(r.Day) + "." + twoDigits(r.Month) + "." + twoDigits(r.Year);
}
std::string timeText(const ResultRecord& r) {
    return twoDigits(r.Hour) + ":" + twoDigits(r.Minute) + ":" + twoDigits(r.Second);
}
std::string numberText(const ResultRecord& r) {
    return twoDigits(r.Number);
}
std::string diameterText(const ResultRecord& r) {
    return std::to_string(r.Diameter);
}

std::string oneDecimal(double value, char decimalSeparator) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    // Six decimals first, so the rounding works on the decimal value the user would read.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", std::fabs(value));
    std::string digits(buf);
    const auto dot = digits.find('.');
    long long whole = std::stoll(digits.substr(0, dot));
    int tenth = digits[dot + 1] - '0';
    if (digits[dot + 2] >= '5') ++tenth; // half away from zero
    if (tenth == 10) {
        tenth = 0;
        ++whole;
    }
    const bool negative = value < 0 && (whole != 0 || tenth != 0);
    return (negative ? "-" : "") + std::to_string(whole) + decimalSeparator + std::to_string(tenth);
}

std::string thicknessText(const ResultRecord& r, char decimalSeparator) {
    return oneDecimal(r.Thickness, decimalSeparator);
}

std::vector<std::string> rowCells(ResultKind table, const ResultRecord& r, char sep, Language lang) {
    std::vector<std::string> cells = {dateText(r), timeText(r), numberText(r), diameterText(r)};
    if (table != ResultKind::Scan) cells.push_back(thicknessText(r, sep));
    cells.emplace_back(rebarTypeText(r.RebarType, lang));
    return cells;
}

std::string tableClipboardText(const ProjectStore& store, ResultKind table, char sep, Language lang) {
    const RecordMirror& records = store.records(table);
    std::string out;
    auto addRow = [&](const ResultRecord& r) {
        if (!hasValidCheckWord(r)) return;
        const auto cells = rowCells(table, r, sep, lang);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += '\t';
            out += cells[i];
        }
        out += "\r\n";
    };
    if (table == ResultKind::Scan) {
        for (const auto& run : store.scanRuns())
            if (run.Offset / kRecordSize < records.size()) addRow(records[run.Offset / kRecordSize]);
    } else {
        for (std::size_t i = 0; i < records.size(); ++i)
            addRow(records[i]);
    }
    return out;
}

} // namespace vardo
