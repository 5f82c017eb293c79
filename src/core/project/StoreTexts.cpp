/*
 * Builds texts the user sees for the project store: the four captions of each undoable operation,
 * a local date and time in the style of the chosen language, and the message shown when another
 * copy of the program holds a project's lock. Fixed wording comes from [Russian, English] pair
 * tables, and the language argument picks one side.
 */
#include "project/StoreTexts.h"

#include "app/Prompt.h"
#include "app/Titles.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace vardo {

UndoTexts undoTexts(UndoableOperation op, Language lang) {
    // Each operation has four entries in a fixed order: after undo, after redo, Undo tooltip, Redo
    // tooltip. The groups follow the order of the UndoableOperation enumerators.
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
    // Sort has value 1, so its entries are 4 through 7.
    const std::size_t base = 4 * static_cast<std::size_t>(op);
    return {kTexts.get(base, lang), kTexts.get(base + 1, lang), kTexts.get(base + 2, lang),
            kTexts.get(base + 3, lang)};
}

std::string dateTimeText(std::int64_t secondsSinceEpoch, Language lang) {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    // If the time cannot be converted to local time, the result is an empty string.
    if (!::localtime_r(&t, &tm)) return {};
    char text[40];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900.
    if (lang == Language::Russian)
        std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                      tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    else
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min);
    return text;
}

std::string heldElsewhereText(const std::string& projectFile, const LockHolder& holder) {
    using namespace storetext;
    // Only known details are listed: an empty user or host, a pid of 0 or less, and a since of 0
    // or less are all left out.
    std::vector<std::string> known;
    if (!holder.user.empty()) known.push_back(std::string(kStoreTexts[HolderUser]) + holder.user);
    if (!holder.host.empty()) known.push_back(std::string(kStoreTexts[HolderHost]) + holder.host);
    if (holder.pid > 0) known.push_back(std::string(kStoreTexts[HolderProcess]) + std::to_string(holder.pid));
    if (holder.since > 0)
        known.push_back(std::string(kStoreTexts[HolderSince]) +
                        dateTimeText(holder.since, currentLanguage()));
    std::string text = std::string(kStoreTexts[ProjectWord]) + quoted(projectNameOf(projectFile)) +
                       std::string(kStoreTexts[LockedElsewhere]);
    // For user "ann" and process 4242 this appends " (user ann, process 4242" and then ")." is
    // added. With no details, the text just ends in ".".
    for (std::size_t i = 0; i < known.size(); ++i)
        text += (i == 0 ? " (" : ", ") + known[i];
    return text + (known.empty() ? "." : ").");
}

} // namespace vardo
