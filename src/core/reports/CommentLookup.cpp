/*
 * Builds a map from lower-case key to UTF-8 comment out of the first matching section of an
 * INI-style comment file, in one pass. After that, find() is a single hash lookup.
 */
#include "reports/CommentLookup.h"

#include "app/IniDocument.h"
#include "io/File.h"
#include "project/CommentFile.h"
#include "text/Cp1251.h"

namespace vardo {

namespace {

// Folds only ASCII A–Z; other bytes, such as Windows-1251 Cyrillic letters, keep their case.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

CommentLookup::CommentLookup(const std::string& path, std::string_view section) {
    const auto bytes = readWholeFile(path);
    if (!bytes) return;
    // The file's bytes are Windows-1251, so the section name is converted before the comparison.
    const std::string name = utf8ToCp1251(section);
    // Only the first section of that name counts, as for a single lookup.
    enum class Where { Before, Inside, After } where = Where::Before;
    std::string_view text = *bytes;
    std::size_t pos = 0;
    while (pos < text.size() && where != Where::After) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After the last line pos may pass the end; the loop test stops there.
        pos = end + 1;
        // Lines ending in CR LF lose the CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view t = trimBlanks(line);
        if (t.size() >= 2 && t.front() == '[') {
            const auto close = t.find(']');
            if (close != std::string_view::npos) {
                const bool match = equalsIgnoreCase(trimBlanks(t.substr(1, close - 1)), name);
                // Any section header after the matching one ends the scan, even one with the same
                // name.
                if (where == Where::Inside)
                    where = Where::After;
                else if (match)
                    where = Where::Inside;
                continue;
            }
        }
        if (where != Where::Inside) continue;
        const auto eq = t.find('=');
        // Skips lines without '=', lines with an empty key such as "=x", and comment lines
        // starting with ';'.
        if (eq == std::string_view::npos || eq == 0 || t.front() == ';') continue;
        const std::string_view key = trimBlanks(t.substr(0, eq));
        if (key.empty()) continue;
        // try_emplace keeps the first value for a key and ignores later duplicates. Keys stay in
        // the file's bytes; only the values are converted.
        comments_.try_emplace(lowered(key), LineToComment(cp1251ToUtf8(trimBlanks(t.substr(eq + 1)))));
    }
}

const std::string& CommentLookup::find(std::string_view key) const {
    // A static empty string lets a miss return a reference that outlives the call.
    static const std::string none;
    const auto it = comments_.find(lowered(key));
    return it == comments_.end() ? none : it->second;
}

} // namespace vardo
