/*
 * Numbers every message of the project store and holds their [Russian, English] texts in
 * kStoreTexts, where each number is the index of its pair. The static_assert ties the count of
 * pairs to the last number, so a new message needs its number and its pair at the same position.
 * Also declares the undo captions and the helpers for dates and lock messages that StoreTexts.cpp
 * defines.
 */
#pragma once

#include "project/ProjectLock.h"
#include "text/Language.h"

#include <cstdint>
#include <string>

namespace vardo {

// The project store's own texts, [Russian, English] pairs.
namespace storetext {
// Numbers 0 to 5 report failures that stop work on the project; their texts say that continuing is
// impossible.
inline constexpr int CantCreateTempFolder = 0;
inline constexpr int FileExistsOverwrite = 1;
inline constexpr int CantOpenProject = 2;
inline constexpr int ProjectDamaged = 3;
inline constexpr int CantCreateTempFile = 4;
inline constexpr int CantCopyProjectData = 5;
inline constexpr int DataChangedSave = 6;
inline constexpr int SaveUnderNewName = 7;
// The text ends with a space because the archive's name is expected to follow.
inline constexpr int AppendFailed = 8;
inline constexpr int SnapshotDamaged = 9;
inline constexpr int StepNotRecorded = 10;
inline constexpr int ShownStateNotSaved = 11;
// This text and NotRegularFile begin with a line break, so they are added to the end of another
// message.
inline constexpr int FileReadOnly = 12;
inline constexpr int NotRegularFile = 13;
// The text ends in ": " and is followed by the quoted folder.
inline constexpr int UnsafeWorkFolder = 14;
// The text ends in "in " and is followed by the quoted parent folder.
inline constexpr int NoWorkFolderLeft = 15;
inline constexpr int ProjectWord = 16; // "Project " + quoted name + LockedElsewhere
// The text starts with a space so it can follow the quoted project name directly.
inline constexpr int LockedElsewhere = 17;
// HolderUser to HolderSince are prefixes that heldElsewhereText puts before each known detail of
// the lock holder.
inline constexpr int HolderUser = 18;
inline constexpr int HolderHost = 19;
inline constexpr int HolderProcess = 20;
inline constexpr int HolderSince = 21;
// Numbers 22 to 24 begin with a line break and are added after the text from heldElsewhereText.
inline constexpr int OpenReadOnlyQuestion = 22;
inline constexpr int NotOpened = 23;
inline constexpr int CannotReplaceHeld = 24;
inline constexpr int ReadOnlyNotSaved = 25;
inline constexpr int SaveUnderAnotherName = 26;
inline constexpr int ReadOnlyNotDeleted = 27;
inline constexpr int RecoverFound = 28; // RecoverFound + name + RecoverFrom + date + RecoverQuestion
// RecoverFrom and RecoverQuestion both begin with a space or a point, so they join the project
// name and the date without extra spacing.
inline constexpr int RecoverFrom = 29;
inline constexpr int RecoverQuestion = 30;
inline constexpr int LeftoverDamaged = 31; // + quoted folder + LeftoverLeftAlone
inline constexpr int LeftoverLeftAlone = 32;
// The text begins with a line break, so it is added to another message.
inline constexpr int RecoveredReadOnly = 33;
inline constexpr int Recovered = 34;
} // namespace storetext

// Pairs are listed Russian first and English second, and the pair's position is its storetext
// number. Reordering or dropping a pair shifts every message after it.
inline constexpr auto kStoreTexts = makePairs(
    "Программе не удалось создать временную папку для работы.\nПродолжение работы с проектом невозможно",
    "Can't create temp folder.\nContinuing is impossible.", "Файл существует. Перезаписать?",
    "File exists. Overwrite?",
    "Программе не удалось открыть файл проекта.\nПродолжение работы с проектом невозможно",
    "Can't open project file.\nContinuing is impossible.",
    "Нарушена структура файла проекта.\nПродолжение работы с проектом невозможно",
    "Project file is damaged.\nContinuing is impossible.",
    "Программе не удалось создать временный файл для работы с проектом.\nПродолжение работы с проектом "
    "невозможно",
    "Can't create temporary file to work with project.\nContinuing is impossible.",
    "Программе не удалось скопировать данные проекта во временный файл.\nПродолжение работы с проектом "
    "невозможно",
    "Can't copy project file data to temporary file.\nContinuing is impossible.",
    "Данные были изменены\nСохранить изменения?", "Data has changed\nDo you want to save changes?",
    "Рекомендуется сохранить проект под новым именем и открыть его повторно.",
    "It is recommended to save the project under a new name and open it again.",
    "Не удалось записать результат в архив ", "Can't write the result to the archive ",
    "Файл отмены повреждён, шаг не может быть отменён или восстановлен.",
    "The undo file is damaged; the step cannot be undone or redone.",
    "Не удалось записать шаг отмены (возможно, диск заполнен). Это действие нельзя будет отменить.",
    "The undo step could not be written (the disk may be full). This action cannot be undone.",
    "Не удалось сохранить текущее состояние проекта (возможно, диск заполнен). Ничего не изменено.",
    "The current state of the project could not be saved (the disk may be full). Nothing was changed.",
    "\nФайл доступен только для чтения.", "\nThe file is read-only.", "\nЭто не обычный файл.",
    "\nIt is not a regular file.",
    "Папка рабочих файлов небезопасна, проект не открыт. Это должна быть настоящая папка (не ссылка), "
    "принадлежащая вам и закрытая для записи другим: ",
    "The folder for working files is not safe, so no project is opened. It must be a real folder (not a "
    "link) that belongs to you and that nobody else can write to: ",
    "Нет свободной рабочей папки (все 1000 заняты), проект не открыт. Закройте другие копии программы или "
    "удалите лишние папки в ",
    "No working folder is free (all 1000 are in use), so no project is opened. Close other copies of the "
    "program or remove the folders you do not need in ",
    // Projects held by another copy of the program
    "Проект ", "Project ", " открыт в другой копии программы", " is open in another copy of the program",
    "пользователь ", "user ", "компьютер ", "computer ", "процесс ", "process ", "с ", "since ",
    "\nОткрыть его только для чтения? («Нет» — не открывать)", "\nOpen it read-only? (No: do not open it)",
    "\nПроект не открыт.", "\nThe project was not opened.", "\nЕго нельзя заменить, пока он там открыт.",
    "\nIt cannot be replaced while it is open there.",
    "Проект открыт только для чтения: его файл сейчас принадлежит другой копии программы. Сохраните "
    "изменения под другим именем.",
    "The project is open read-only: its file belongs to another copy of the program now. Save the changes "
    "under another name.",
    "\nСохранить под другим именем?", "\nSave under another name?",
    "Проект открыт только для чтения и не может быть удалён.",
    "The project is open read-only and cannot be deleted.",
    // Recovery of work that a crash left behind
    "Найдены несохранённые изменения проекта ", "Unsaved changes to project ", " от ", " from ",
    ". Восстановить их?", " were found. Recover them?", "Несохранённые изменения в папке ",
    "The unsaved changes in the folder ",
    " повреждены и не могут быть восстановлены. Папка оставлена как есть.",
    " are damaged and cannot be recovered. The folder is left as it is.",
    "\nВосстановленные изменения открыты только для чтения: сохраните их под другим именем.",
    "\nThe recovered changes are open read-only: save them under another name.",
    "Восстановлены несохранённые изменения проекта ", "Recovered unsaved changes to project ");

// A missing or extra pair stops the build.
static_assert(kStoreTexts.size() == storetext::Recovered + 1, "every store text number has its pair");

// Texts of the undoable operations: after undo, after redo, Undo tooltip, Redo tooltip.
struct UndoTexts {
    // These are views of the constant text tables, not copies.
    std::string_view afterUndo, afterRedo, undoTooltip, redoTooltip;
};
// The enumerator values pick the group of four in undoTexts, so their order must match the order
// of the groups there.
enum class UndoableOperation { Read, Sort, DeleteRows, MinCover };
UndoTexts undoTexts(UndoableOperation op, Language lang);

// "15.03.2024 14:30" in Russian, "2024/03/15 14:30" in English, local time.
std::string dateTimeText(std::int64_t secondsSinceEpoch, Language lang);
// Project "site" is open in another copy of the program (user ann, computer lab, process 4242, since …)
std::string heldElsewhereText(const std::string& projectFile, const LockHolder& holder);

} // namespace vardo
