/*
 * Gives each text the device link shows a number and keeps the texts as [Russian, English] pairs
 * in one table, kDeviceTexts, indexed by those numbers. Callers either pass a number to setStatus
 * or index the table directly and build a std::string from the result. The static_assert at the
 * end ties the last number to the size of the table. A number added without its pair, or a pair
 * added without its number, therefore stops the build.
 */
#pragma once

#include "text/Language.h"

namespace vardo {

// Texts of the device link, [Russian, English] pairs.
namespace devtext {
// Each number is a pair's position in kDeviceTexts, and the numbers run from 0 to 24 with no gaps.
// To insert a text in the middle, every constant after it must be renumbered, and its pair must go
// in the same place below.
inline constexpr int NotOnBus = 0;
inline constexpr int ReadingParameters = 1;
inline constexpr int InvalidProtocolVersion = 2;
inline constexpr int ParamRecordSize = 3;
inline constexpr int TooManyRecords = 4;
inline constexpr int OutdatedProtocol = 5;
inline constexpr int NoNewData = 6;
inline constexpr int ReadingData = 7;
inline constexpr int RecordSize = 8;
inline constexpr int DataReaded = 9;
inline constexpr int MapCrcError = 10;
inline constexpr int RecordCrcError = 11;
inline constexpr int Disconnected = 12;
inline constexpr int TimeSynchronization = 13;
inline constexpr int SegmentCrcError = 14;
inline constexpr int ReadingEeprom = 15;
inline constexpr int EepromRead = 16;
inline constexpr int ReplyTooLong = 17;
inline constexpr int EepromHeaderRefused = 18;
inline constexpr int NoAccess = 19;
inline constexpr int ShortReply = 20;
inline constexpr int ReadIncomplete = 21;
inline constexpr int ScreenNotRead = 22;
inline constexpr int EepromNotRead = 23;
inline constexpr int LibraryMissing = 24;
} // namespace devtext

// The strings are taken two at a time, Russian first and then English, and pair n must be the text
// for the constant numbered n. For example, the eighth pair, "Reading Data...", is number 7,
// ReadingData.
inline constexpr auto kDeviceTexts = makePairs(
    "Прибор не подключен к шине USB или выключен. Включите прибор, подключите его к шине USB и перезапустите "
    "программу.",
    "Прибор не подключен к шине USB или выключен. Включите прибор, подключите его к шине USB и перезапустите "
    "программу.",
    "Чтение параметров...", "Reading parameters...", "Неверная версия протокола", "Invalid protocol version",
    "Не совпадает размер результата в архиве", "The size of the result in the archive does not match",
    "Количество записей превышает размер архива", "The number of records exceeds the archive size",
    "Чтение из прибора невозможно (возможно, устаревшая версия программы связи)",
    "Wrong version of the protocol, possibly an older version of programm", "Нет новых данных для считывания",
    "No new data for reading", "Чтение данных...", "Reading Data...",
    "Не совпадает размер результата в архиве", "It does not match the size of the result in the archive",
    "Данные считаны", "Data Readed", "Ошибка контрольной суммы", "CRC Error", "Ошибка CRC", "CRC16 Error",
    "Прибор отключен от USB-порта", "Instrument disconnected from USB port", "Синхронизация времени...",
    "Time synchronization...", "Ошибка контрольной суммы", "CRC16 Error", "Чтение EEPROM-памяти прибора",
    "Reading the EEPROM-memory of the device", "EEPROM-память прибора считана в файл \"EEPROM.bin\"",
    "EEPROM-memory of the device is read to file \"EEPROM.bin\"", "Прибор прислал ответ длиннее ожидаемого",
    "The instrument sent a reply longer than expected", "Прибор прислал недопустимые размеры EEPROM",
    "The instrument reported an invalid EEPROM size",
    "Нет доступа к прибору: установите правило udev 60-vardo.rules и переподключите прибор",
    "No access to the instrument: install the udev rule 60-vardo.rules and plug the instrument in again",
    "Прибор прислал неполный ответ", "The instrument sent an incomplete reply",
    "Чтение из прибора не завершено", "Reading from the instrument not completed", "Образ экрана не считан",
    "Screenshot not read", "EEPROM-память прибора не считана", "EEPROM not read",
    "Не удалось загрузить библиотеку USB", "The USB library could not be loaded");
// Only the count is checked: LibraryMissing is 24, so the table must hold exactly 25 pairs. Two
// pairs that have swapped places still pass.
static_assert(kDeviceTexts.size() == devtext::LibraryMissing + 1, "every device text number has its pair");

} // namespace vardo
