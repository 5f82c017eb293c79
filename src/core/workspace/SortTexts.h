/*
 * Holds the status texts of a sort as Russian and English pairs, together with the indices that
 * SortOrder.cpp passes to kSortTexts.get.
 */
#pragma once

#include "text/Language.h"

namespace vardo {

// The texts of a sort, [Russian, English] pairs; \" is part of the text.
namespace sorttext {
inline constexpr int ProgressTable = 0;
inline constexpr int ProgressBlock = 1;
inline constexpr int SortedTable = 2;
inline constexpr int SortedBlock = 3;
inline constexpr int SortedByDateTimeNumber = 4;
} // namespace sorttext

inline constexpr auto kSortTexts =
    makePairs("Сортировка таблицы...", "Table sorting...", "Сортировка выделенного блока...",
              "Block sorting...", "Таблица отсортирована по столбцу \"",
              "The table is sorted by the column \"", "Блок отсортирован по столбцу \"",
              "The block is sorted by the column \"", "Блок отсортирован по столбцам \"Дата-Время-Номер\"",
              "The block is sorted by the columns \"Date-Time-Number\"");
// Ties the pair count to the last index, so a new text needs both a constant and its pair.
static_assert(kSortTexts.size() == sorttext::SortedByDateTimeNumber + 1, "every sort text has its pair");

} // namespace vardo
