/*
 * Numbers the command-line tool's messages and holds their texts: each clitext number picks its
 * pair in kCliTexts, and cliText returns the text for a number.
 */
#pragma once

#include "text/Language.h"

namespace vardo::cli {

// The command-line tool's own texts, [Russian, English] pairs.
namespace clitext {
inline constexpr int NotFound = 0;
inline constexpr int CommunicationFailed = 1;
inline constexpr int TimedOut = 2;
inline constexpr int NotStored = 3;
inline constexpr int ScanPointsRead = 4;
inline constexpr int CannotWrite = 5;
inline constexpr int CannotLoad = 6;
inline constexpr int CommentsUnreadable = 7;
inline constexpr int Stopped = 8;
} // namespace clitext

inline constexpr auto kCliTexts =
    makePairs("Прибор не найден", "Instrument not found", "Ошибка связи с прибором",
              "Communication with the instrument failed", "Прибор не закончил работу за отведённое время",
              "The instrument did not finish in time", "Не записано в архив:", "Not written to the archive:",
              "Точек сканирования считано:", "Scan points read:", "Не удалось записать ", "Cannot write ",
              "Не удалось загрузить ", "Cannot load ", "Не удалось прочитать комментарии проекта",
              "Cannot read the project's comments", "Работа с прибором прервана",
              "The work with the instrument was stopped");
// Fails to compile when the pairs and the last number differ in count, so a new message needs both
// a pair and a number, and the assert must name the new last number.
static_assert(kCliTexts.size() == clitext::Stopped + 1, "every text number has its pair");

inline std::string_view cliText(int id) {
    // No range check: id must be one of the clitext numbers.
    return kCliTexts[static_cast<std::size_t>(id)];
}

} // namespace vardo::cli
