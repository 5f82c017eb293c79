/*
 * Gives the command-line tool its console side: ConsolePrompt turns message boxes into lines on
 * standard error with fixed answers, and the helpers parse --table and --rows and check a row
 * range against a table's size.
 */
#include "CliSupport.h"

#include "text/Language.h"

#include <charconv>
#include <iostream>

namespace vardo::cli {

namespace {

constexpr auto kRangeTexts = makePairs(
    "Строки вне таблицы: ", "Rows outside the table: ", "; строк в таблице: ", "; rows in the table: ");

// The whole text must be an int of at least 1: "07" gives 7, while "", "3x", "0", "-2" and values
// too large for int give nothing.
std::optional<int> positiveNumber(std::string_view text) {
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

} // namespace

Answer ConsolePrompt::ask(std::string_view text, Buttons buttons, Answer, Icon) {
    std::cerr << text << "\n";
    // Ok answers Ok, RetryCancel answers Cancel and every other set answers No; the default button
    // is ignored.
    return buttons == Buttons::Ok            ? Answer::Ok
           : buttons == Buttons::RetryCancel ? Answer::Cancel
                                             : Answer::No;
}

void ConsolePrompt::inform(std::string_view text) {
    std::cerr << text << "\n";
}

std::optional<ResultKind> tableNamed(std::string_view name) {
    if (name == "h") return ResultKind::H;
    if (name == "d") return ResultKind::D;
    if (name == "scan") return ResultKind::Scan;
    return std::nullopt;
}

std::optional<RowRange> rowRange(std::string_view text) {
    // Splits at the first dash: "2-5" gives 2 to 5; "5-2", "-3" and "2-" give nothing.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = positiveNumber(text.substr(0, dash));
    const auto last = positiveNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return RowRange{*first, *last};
}

bool rowsFit(const RowRange& rows, std::size_t count) {
    // Only last is checked, as rowRange keeps first at most last: 1-10 on a table of 8 rows prints
    // the message and fails.
    if (static_cast<std::size_t>(rows.last) <= count) return true;
    std::cerr << kRangeTexts[0] << rows.first << "-" << rows.last << kRangeTexts[1] << count << "\n";
    return false;
}

} // namespace vardo::cli
