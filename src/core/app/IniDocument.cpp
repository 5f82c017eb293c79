/*
 * Holds an INI text as lines kept per section, so it can be read, changed and written back with
 * unrelated lines intact. parse splits the text into a preamble before the first header and
 * sections of lines, each line either a key/value pair or a raw line. get, set and remove find
 * sections and keys case-insensitively. serialize writes everything back with the caller's line
 * ending.
 */
#include "app/IniDocument.h"

#include <algorithm>

namespace vardo {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded; any other byte must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without '\n' runs to the end of the text; a trailing '\n' adds no empty
        // line, because pos then equals the size.
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Drops the '\r' of CRLF endings, so either ending parses alike.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view t = trimBlanks(line);
        // A header needs '[' and a later ']': "[Config] x" drops the tail, "[Config" stays an
        // ordinary line, and "[]" gives an empty name.
        if (t.size() >= 2 && t.front() == '[') {
            const auto close = t.find(']');
            if (close != std::string_view::npos) {
                doc.sections_.push_back({std::string(trimBlanks(t.substr(1, close - 1))), {}});
                continue;
            }
        }
        // Lines before the first header are kept verbatim and written back first.
        if (doc.sections_.empty()) {
            doc.preamble_.emplace_back(line);
            continue;
        }
        Line l;
        const auto eq = t.find('=');
        // A key needs an '=' after at least one character and a line not starting with ';', so
        // "=x" and ";a=b" stay raw.
        if (eq != std::string_view::npos && eq > 0 && t.front() != ';') {
            l.key = std::string(trimBlanks(t.substr(0, eq)));
            l.value = std::string(trimBlanks(t.substr(eq + 1)));
        }
        // Keyless lines keep their untrimmed text, so comments and blank lines come back
        // unchanged.
        if (l.key.empty()) l.raw = std::string(line);
        doc.sections_.back().lines.push_back(std::move(l));
    }
    return doc;
}

std::string IniDocument::serialize(std::string_view lineEnd) const {
    std::string out;
    for (const auto& p : preamble_)
        out.append(p).append(lineEnd);
    for (const auto& s : sections_) {
        out.append("[").append(s.name).append("]").append(lineEnd);
        // Key lines are rebuilt as key=value, so blanks around '=' are lost, and headers as
        // "[name]".
        for (const auto& l : s.lines) {
            if (l.key.empty())
                out.append(l.raw);
            else
                out.append(l.key).append("=").append(l.value);
            out.append(lineEnd);
        }
    }
    return out;
}

IniDocument::Section* IniDocument::findSection(std::string_view name) {
    for (auto& s : sections_)
        if (equalsIgnoreCase(s.name, name)) return &s;
    return nullptr;
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    return const_cast<IniDocument*>(this)->findSection(name);
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s) return std::nullopt;
    for (const auto& l : s->lines)
        if (!l.key.empty() && equalsIgnoreCase(l.key, key)) return l.value;
    return std::nullopt;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = findSection(section);
    if (!s) {
        // A missing section is appended at the end under the name as given.
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    for (auto& l : s->lines) {
        // Only the first line of a repeated key is updated.
        if (!l.key.empty() && equalsIgnoreCase(l.key, key)) {
            l.value = std::string(value);
            return;
        }
    }
    // After the last key, before trailing blank lines, as Windows does.
    auto at = s->lines.end();
    // Lines "a=1", "", "" put the new key at position 1, so the blank lines stay between it and
    // the next section.
    while (at != s->lines.begin() && std::prev(at)->key.empty() && trimBlanks(std::prev(at)->raw).empty())
        --at;
    s->lines.insert(at, Line{std::string(key), std::string(value), {}});
}

bool IniDocument::remove(std::string_view section, std::string_view key) {
    Section* s = findSection(section);
    if (!s) return false;
    // Every line of the key goes: a second one left behind would come back as the value just removed.
    const auto removed = std::erase_if(
        s->lines, [&](const Line& l) { return !l.key.empty() && equalsIgnoreCase(l.key, key); });
    // True when at least one line went.
    return removed != 0;
}

} // namespace vardo
