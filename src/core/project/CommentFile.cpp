/*
 * Reads and writes comments in the project's comment file, a profile file parsed by IniDocument.
 * Section, key and text are converted between UTF-8 and Windows-1251 on each call. Every call
 * reads the whole file afresh, and write rewrites it whole through replaceFileContents.
 */
#include "project/CommentFile.h"

#include "app/IniDocument.h"
#include "io/File.h"
#include "text/Cp1251.h"

namespace vardo {

// Example: "a\r\nb\nc" becomes "a\x01b\x01c"; a lone CR vanishes too.
std::string CommentToLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') continue;
        out += (c == '\n') ? '\x01' : c;
    }
    return out;
}

std::string LineToComment(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\x01')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> CommentFile::read(std::string_view section, std::string_view key) const {
    const auto bytes = readWholeFile(path_);
    if (!bytes) return std::nullopt;
    const auto value = IniDocument::parse(*bytes).get(utf8ToCp1251(section), utf8ToCp1251(key));
    // The value is decoded to UTF-8 before U+0001 turns back into CR LF.
    return value ? LineToComment(cp1251ToUtf8(*value)) : std::string();
}

std::optional<std::unordered_map<std::string, std::string>>
CommentFile::readSection(std::string_view section) const {
    const auto bytes = readWholeFile(path_);
    if (!bytes) return std::nullopt;
    std::unordered_map<std::string, std::string> out;
    IniDocument::parse(*bytes).forEachKey(utf8ToCp1251(section), [&](std::string_view key, std::string_view value) {
        std::string k = cp1251ToUtf8(key);
        // Keys are upper-cased in ASCII only; try_emplace keeps the first value when a key
        // repeats.
        for (char& c : k)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out.try_emplace(std::move(k), LineToComment(cp1251ToUtf8(value)));
    });
    return out;
}

bool CommentFile::write(std::string_view section, std::string_view key, std::string_view text) {
    const auto bytes = readWholeFile(path_);
    if (!bytes) return false;
    IniDocument doc = IniDocument::parse(*bytes);
    const std::string s = utf8ToCp1251(section);
    const std::string k = utf8ToCp1251(key);
    if (text.empty()) {
        // Removing a key that is not there changes nothing, so the file is not rewritten.
        if (!doc.remove(s, k)) return true;
    } else {
        doc.set(s, k, utf8ToCp1251(CommentToLine(text)));
    }
    return replaceFileContents(path_, doc.serialize("\r\n"), File::Links::Refuse);
}

} // namespace vardo
