#include "project/StoreTexts.h"

namespace vardo {

UndoTexts undoTexts(UndoableOperation op, Language lang) {
    static constexpr auto kTexts = makePairs(
        // Read from the instrument
        "Чтение из прибора отменено", "Reading from the instrument revoked",
        "Чтение из прибора восстановлено", "Reading from the instrument restored", "Отмена чтения из прибора",
        "Undo reading from the instrument", "Восстановление чтения из прибора",
        "Redo read from the instrument",
        // Sorting
        "Сортировка отменена", "Sorting canceled", "Сортировка восстановлена", "Sorting restored",
        "Отмена сортировки", "Cancel sorting", "Восстановление сортировки", "Restore sorting",
        // Deleting rows
        "Удаление строк отменено", "Delete rows canceled", "Удаление строк восстановлено",
        "Delete lines restored", "Отмена удаления строк", "Undo deleting rows",
        "Восстановление удаления строк", "Redo delete rows",
        // Minimum cover
        "Изменение минимального защитного слоя отменено", "Minimum cover change canceled",
        "Изменение минимального защитного слоя восстановлено", "Minimum cover change restored",
        "Отмена изменения минимального защитного слоя", "Undo minimum cover change",
        "Восстановление изменения минимального защитного слоя", "Redo minimum cover change");
    const std::size_t base = 4 * static_cast<std::size_t>(op);
    return {kTexts.get(base, lang), kTexts.get(base + 1, lang), kTexts.get(base + 2, lang),
            kTexts.get(base + 3, lang)};
}

} // namespace vardo
