/*
 * Keeps the recent project list in eight Projects keys. Every change reads the stored list packed
 * to the front, edits it in memory and writes all eight slots back, so emptied slots are written
 * as empty strings.
 */
#include "app/RecentProjects.h"

#include "app/Folders.h"
#include "app/SettingsKeys.h"
#include "io/File.h"

#include <algorithm>

namespace vardo {

std::string withoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

RecentProjects::Entries RecentProjects::read() const {
    Entries e;
    for (std::size_t i = 0; i < e.size(); ++i)
        e[i] = readSetting(profile_, "Projects", "ProjectFile" + std::to_string(i + 1));
    return e;
}

void RecentProjects::write(const Entries& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        profile_.writeString("Projects", "ProjectFile" + std::to_string(i + 1),
                             withoutAmpersands(entries[i]));
}

RecentProjects::Entries RecentProjects::FillLastOpened() const {
    Entries packed;
    std::size_t n = 0;
    for (const auto& v : read())
        if (!v.empty()) packed[n++] = v;
    return packed;
}

RecentProjects::Entries RecentProjects::NewLastOpened(const std::string& file) {
    Entries e = FillLastOpened();
    std::size_t p = 0; // 1-based position of the last equal entry
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i] == file) p = i + 1;
    // Shifting from the matched slot upwards overwrites the old copy: with [a,b,c] and file c, p
    // is 3, slots 3 and 2 become b and a, and the list becomes [c,a,b]. A file not in the list
    // starts the shift at slot 8, so the eighth entry drops off.
    for (std::size_t j = (p > 0 ? p : e.size()); j >= 2; --j)
        e[j - 1] = e[j - 2];
    e[0] = file;
    write(e);
    const auto slash = file.rfind('/');
    // The folder keeps its trailing '/'; a bare file name gives no folder, and LastProjectDir is
    // left unchanged.
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    if (!folder.empty() && folderExists(folder)) profile_.writeString("Projects", "LastProjectDir", folder);
    return e;
}

RecentProjects::Entries RecentProjects::DelLastOpened(const std::string& file) {
    Entries e = FillLastOpened();
    std::size_t p = 0;
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i] == file) p = i + 1;
    if (p > 0) {
        // Later entries move up one slot and the last is emptied: removing slot 2 copies slots
        // 3..8 into 2..7.
        for (std::size_t j = p; j <= 7; ++j)
            e[j - 1] = e[j];
        e[7].clear();
    }
    // Written even when the file was not found, which stores the list packed.
    write(e);
    return e;
}

void RecentProjects::clear() {
    write(Entries{});
}

} // namespace vardo
