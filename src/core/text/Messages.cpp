/*
 * Holds every interface message as a Russian and an English text in one flat table and returns a
 * message by its number. The msg::Id names in the header give those numbers, and the table's size
 * of 2 * kMessageCount ties it to their count. Message k sits at entries 2k and 2k + 1, so
 * messageText adds the language index to 2k, while messageEntry reads a raw entry. Both return an
 * empty view for a position outside the table.
 */
#include "text/Messages.h"

namespace vardo {

namespace {
// Entry 2k is the Russian text of message k, entry 2k + 1 the English one.
constexpr std::array<std::string_view, 2 * kMessageCount> kMessageTable = {
    /*  0 */ "ВАРДО", "VARDO",
    /*  1 */ "Файл", "File",
    /*  2 */ "Новый проект", "New project",
    /*  3 */ "Открыть проект...", "Open project...",
    /*  4 */ "Открыть последний...", "Last opened project...",
    /*  5 */ "Очистка списка", "Clearing the list",
    /*  6 */ "Сохранить проект", "Save project",
    /*  7 */ "Сохранить проект как...", "Save project as...",
    /*  8 */ "Закрыть проект", "Close project",
    /*  9 */ "Удаление проекта", "Delete project",
    /* 10 */ "Печать отчета...", "Print Report...",
    /* 11 */ "Выход", "Exit",
    /* 12 */ "Отмена последнего действия", "Undo the last action",
    /* 13 */ "Отмена отмены", "Redo",
    /* 14 */ "Прибор", "Instrument",
    /* 15 */ "Считать", "Read",
    /* 16 */ "Скриншот", "Screenshot",
    /* 17 */ "Синхронизация времени с ПК", "Time Synchronization with PC",
    /* 18 */ "Чтение EEPROM", "EEPROM read",
    /* 19 */ "Параметры", "Parameters",
    /* 20 */ "Язык (Language)", "Language (Язык)",
    /* 21 */ "Русский (Russian)", "Russian (Русский)",
    /* 22 */ "Английский (English)", "English (Английский)",
    /* 23 */ "Автоустановка часов прибора", "Automatic time setting",
    /* 24 */ "Помощь", "Help",
    /* 25 */ "Помощь", "Help",
    /* 26 */ "О программе...", "About...",
    /* 27 */ "Описание", "Comment",
    /* 28 */ "Толщина защитного слоя", "The thickness of the protective layer",
    /* 29 */ "Неизвестный диаметр", "Diameter",
    /* 30 */ "Сканирование", "Scanning",
    /* 31 */ "Дата", "Date",
    /* 32 */ "Время", "Time",
    /* 33 */ "Номер", "Number",
    /* 34 */ "D, мм", "D, mm",
    /* 35 */ "H, мм", "H, mm",
    /* 36 */ "Арматура", "Rebar",
    /* 37 */ "Копировать таблицу в буфер обмена", "Copy table to clipboard",
    /* 38 */ "Копировать выделенное в буфер обмена", "Copy selected to clipboard",
    /* 39 */ "Сортировка таблицы в порядке возрастания", "Sort table ascending",
    /* 40 */ "Сортировка таблицы в порядке убывания", "Sort table descending",
    /* 41 */ "Сортировка блока в порядке возрастания", "Sort block ascending",
    /* 42 */ "Сортировка блока в порядке убывания", "Sort block descending",
    /* 43 */ "Удалить выделенные строки", "Delete selected rows",
    /* 44 */ "Комментарий", "Comment",
    /* 45 */ "Чтение версии", "Version Read",
    /* 46 */ "Чтение параметров", "Parameters Read",
    /* 47 */ "Чтение образа экрана...", "Screenshot reading...",
    /* 48 */ "Образ экрана считан", "Screenshot readed",
    /* 49 */ "Образ экрана сохранен в файл \"", "The screen image is saved into a file \"",
    /* 50 */ "Образ экрана сохранен в буфер обмена", "The screen image is saved to the clipboard",
    /* 51 */ "Параметры считаны", "Param Readed",
    /* 52 */ "Параметры записаны", "Param Writed",
    /* 53 */ "Нет данных для копирования", "No data to copy",
    /* 54 */ "Проверьте подключение", "Check Connection",
    /* 55 */ "Ошибка чтения файла архива", "Read error",
    /* 56 */ "Ошибка записи файла архива", "Write error",
    /* 57 */ "Выделенные результаты удалены", "The selected results deleted",
    /* 58 */ "Чтение содержимого EEPROM", "Reading the contents of EEPROM",
    /* 59 */ "Чтение содержимого EEPROM завершено", "Reading the contents of EEPROM is complete",
    /* 60 */ "Время установлено успешно", "Time is successful",
    /* 61 */ "Время не установлено, ошибка", "Time not set, error",
    /* 62 */ "Время не установлено, не поддержиавется этим прибором", "Time is not set, not supported by this device",
    /* 63 */ "Не могу создать папку ", "Can't create folder ",
    /* 64 */ "Не могу открыть файл ", "Can not open file ",
    /* 65 */ "Не могу удалить файл ", "Can not delete file ",
    /* 66 */ "Не могу переименовть файл ", "Can not rename file ",
    /* 67 */ "\" в \"", "\" to \"",
    /* 68 */ "Создан новый проект \"", "New project created \"",
    /* 69 */ "Программе не удалось сохранить файл ", "Can't save file ",
    /* 70 */ "\nПовторить попытку записи?", "\nRetry write attempt?",
    /* 71 */ "История сообщений в статус-строке", "History of posts in the status bar",
    /* 72 */ "Выбор внешнего вида", "Skin selection",
    /* 73 */ "Ободок вокруг окна", "The Border around the window",
    /* 74 */ "Выбран скин \"", "Skin selected: \"",
    /* 75 */ "Ошибка связи по USB. Выключите прибор, перезапустите программу", "USB connection error. Turn off the device, restart the program",
    /* 76 */ "Ошибка связи по USB", "USB communication error",
    /* 77 */ "Данные изменены. Сохранить в файл?", "Data changed. Save to file?",
    /* 78 */ "Отчет", "Report",
    /* 79 */ "Добавлять комментарий проекта", "Add a Project Comment",
    /* 80 */ "Добавлять комментарии результатов", "Add Comments on Results",
    /* 81 */ "Автоустановка ширины столбцов", "Automatic column width setting",
};
} // namespace

// For k = 55 in English it reads entry 111, the "Read error" text.
std::string_view messageText(int k, Language lang) {
    // Negative k and k of 82 or more give an empty view; with Language's two values, no in-range k
    // reads past entry 163.
    if (k < 0 || k >= kMessageCount) return {};
    return kMessageTable[2 * static_cast<std::size_t>(k) + static_cast<std::size_t>(languageIndex(lang))];
}

// The language is read once per call, so a change from another thread shows on the next call.
std::string_view messageText(int k) { return messageText(k, currentLanguage()); }

// entry counts texts, not messages: entry 9 is the English text of message 4, "Last opened
// project...".
std::string_view messageEntry(int entry) {
    // The bound is twice the message count, 164 entries.
    if (entry < 0 || entry >= 2 * kMessageCount) return {};
    return kMessageTable[static_cast<std::size_t>(entry)];
}

} // namespace vardo
