/*
 * Gives each of the report's texts a name and keeps the texts as one table of [Russian, English]
 * pairs, so reportText returns a named text in a chosen language. The enum's order must match the
 * pairs' order: name i selects the i-th pair.
 */
#pragma once

#include "text/Language.h"

#include <string_view>

namespace vardo {

// The report's own texts, [Russian, English] pairs.
namespace rtext {
// Values run from 0 without gaps; BinReadings must stay last, since the check below counts names
// as BinReadings + 1.
enum Id : int {
    TitleH = 0,
    TitleD,
    TitleScan,
    CreatedOn,
    BlockQuestion,
    StatusFirst,
    StatusMiddle,
    PaperTooSmall,
    CannotWrite,
    CannotWriteHint,
    Statistics,
    Histogram,
    CoverAxis,
    BinReadings,
};
} // namespace rtext

inline constexpr auto kReportTexts = makePairs(
    "ВАРДО. Измерения толщины защитного слоя", "VARDO. Measurements of the thickness of the protective layer",
    "ВАРДО. Измерения диаметра арматуры", "VARDO. Reinforce diameter measurements",
    "ВАРДО. Измерения в режиме сканирования", "VARDO. Measurements in scan mode", "отчет создан",
    "report created on", "Сформировать отчет по выделенному блоку? (\"Нет\" - по всему архиву)",
    "Generate a report on the selected block? (\"No\" - for the entire archive)",
    "Сформирован отчет по проекту \"", "Generated a report on the project \"", "\". Вкладка \"", "\". Tab \"",
    "Бумага слишком мала для полей отчета (слева 20 мм, справа 5 мм, сверху и снизу по 10 мм): "
    "отчет не сформирован.",
    "The paper is too small for the report's margins (left 20 mm, right 5 mm, top and bottom 10 mm): "
    "no report was made.",
    "Не удалось записать отчет в файл ", "Cannot write the report to the file ",
    "Проверьте права на папку и свободное место на диске. Прежний файл, если он был, не изменен.",
    "Check the folder's permissions and the free disk space. An earlier file of that name, if any, is "
    "unchanged.",
    "Статистика", "Statistics", "Гистограмма H", "Histogram of H", "H, мм", "H, mm", "Значений", "Readings");
// Only the counts are compared: a pair moved out of order still compiles and shows the wrong text.
static_assert(kReportTexts.size() == rtext::BinReadings + 1, "every text name has its pair");

inline std::string_view reportText(rtext::Id id, Language lang) {
    // An id past the table gives an empty view, as PairTable::get checks the bound.
    return kReportTexts.get(static_cast<std::size_t>(id), lang);
}

} // namespace vardo
