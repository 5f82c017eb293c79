#pragma once

#include "project/ProjectState.h"
#include "text/Language.h"

#include <string>

namespace vardo {

// The read summary's captions: "Read", "Added", "Matched", then the three row captions.
inline constexpr auto kReadSummaryTexts = makePairs(
    "Считано", "Read", "Добавлено", "Added", "Совпадений", "Matched", "Толщина защитного слоя",
    "Thickness of protective layer", "Неизвестный диаметр", "Unknown diameter", "Сканирование", "Scanning");

// The summary as a small text table (what the summary dialog shows), one line per kind.
std::string readSummaryText(const ReadCounters& c, Language lang);

} // namespace vardo
