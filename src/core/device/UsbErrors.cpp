/*
 * Turns a libusb result into a text in the current language: a negated errno is looked up in a
 * fixed table of errno meanings, each with a Russian and an English text, and gets the prefix
 * "LibUsb: ". Anything not in the table is shown by its number.
 */
#include "device/UsbErrors.h"

#include "text/Language.h"

#include <cerrno>

namespace vardo {

namespace {

// One errno with its text in both languages; error holds the positive errno value.
struct ErrorRow {
    int error;
    const char* russian;
    const char* english;
};

// Keyed by meaning: the numbers are this platform's errno values.
constexpr ErrorRow kRows[] = {
    {EPERM, "Операция запрещена", "Operation not permitted"},
    {ENOENT, "Нет такого файла или папки", "No entry, ENOFILE, no such file or directory"},
    {ESRCH, "Нет такого процесса", "No such process"},
    {EINTR, "Прерванный вызов функции", "Interrupted function call"},
    {EIO, "Ошибка ввода/вывода", "I/O error"},
    {ENXIO, "Нет такого устройства или адреса", "No such device or address"},
    {E2BIG, "Слишком длинный список аргументов", "Arg list too long"},
    {ENOEXEC, "Ошибка формата", "Exec format error"},
    {EBADF, "Неверный дескриптор", "Bad file descriptor"},
    {ECHILD, "Нет порожденных процессов", "No child processes"},
    {EAGAIN, "Ресурс временно недоступен", "Resource temporarily unavailable"},
    {ENOMEM, "Не хватает места", "Not enough space"},
    {EACCES, "Доступ запрещен", "Permission denied"},
    {EFAULT, "Неверный адрес", "Bad address"},
    {EBUSY, "strerror reports \"Resource device\"", "strerror reports \"Resource device\""},
    {EEXIST, "Файл существует", "File exists"},
    {EXDEV, "Неправильная ссылка", "Improper link (cross-device link?)"},
    {ENODEV, "Нет такого устройства", "No such device"},
    {ENOTDIR, "Нет такой папки", "Not a directory"},
    {EISDIR, "Is a directory", "Is a directory"},
    {EINVAL, "Неправильный аргумент", "Invalid argument"},
    {ENFILE, "Слишком много открытых файлов в системе", "Too many open files in system"},
    {EMFILE, "Слишком много открытых файлов", "Too many open files"},
    {ENOTTY, "Неправильная операция ввода/вывода", "Inappropriate I/O control operation"},
    {EFBIG, "Файл слишком велик", "File too large"},
    {ENOSPC, "Нет свободного места на устройстве", "No space left on device"},
    {ESPIPE, "Invalid seek (seek on a pipe?)", "Invalid seek (seek on a pipe?)"},
    {EROFS, "Файловая система только для чтения", "Read-only file system"},
    {EMLINK, "Слишком много ссылок", "Too many links"},
    {EPIPE, "Обрыв в канале", "Broken pipe"},
    {EDOM, "Domain error (math functions)", "Domain error (math functions)"},
    {ERANGE, "Результат слишком велик (или мал)", "Result too large (possibly too small)"},
    {ENAMETOOLONG, "Слишком длинное имя файла", "Filename too long"},
    {ENOTEMPTY, "Папка не пуста", "Directory not empty"},
    {ETIMEDOUT, "Тайм-аут", "Time-out"},
};

} // namespace

std::string ErrorText(int code) {
    // Zero is no error, so there is no text.
    if (code == 0) return {};
    // The language is read on each call, so a switch applies to the next text.
    const bool russian = currentLanguage() == Language::Russian;
    // Results are negated errno values, so a row matches when code equals -error: -ENODEV gives
    // "LibUsb: No such device" in English.
    for (const auto& row : kRows)
        if (code == -row.error) return std::string("LibUsb: ") + (russian ? row.russian : row.english);
    // A positive count or an unlisted error is shown by number; a short count of 5 gives "LibUsb:
    // Error 5".
    return "LibUsb: Error " + std::to_string(code);
}

} // namespace vardo
