#pragma once

#include "app/Prompt.h"
#include "project/ResultRecord.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vardo::cli {

// Message boxes become lines on standard error; questions take their safe answer.
struct ConsolePrompt : Prompt {
    Answer ask(std::string_view text, Buttons buttons, Answer defaultButton, Icon icon) override;
    void inform(std::string_view text) override;
};

// The tables by their names on the command line: h, d, scan.
std::optional<ResultKind> tableNamed(std::string_view name);

// Table rows as --rows gives them: "FIRST-LAST", both from 1, FIRST <= LAST.
struct RowRange {
    int first = 0, last = 0;
};
std::optional<RowRange> rowRange(std::string_view text);
// False, saying so on standard error, when the rows reach past a table of count rows.
bool rowsFit(const RowRange& rows, std::size_t count);

} // namespace vardo::cli
