/*
 * Turns a SessionRecord into text lines and back. encodeSession writes the modified, changed and
 * reserved lines and then the project path. decodeSession accepts only these keys, in that order,
 * with the path last.
 */
#include "project/SessionFile.h"

#include <charconv>

namespace vardo {

namespace {

constexpr std::string_view kHex = "0123456789abcdef";

// "key=value\n" at text's front; the rest of text after it.
std::optional<std::string_view> takeLine(std::string_view& text, std::string_view key) {
    const std::size_t end = text.find('\n');
    // The key must be followed directly by '=' and the line must end in a newline, so
    // "modifiedX=1" or a final line with no newline gives nullopt.
    if (end == std::string_view::npos || !text.starts_with(key) || text.substr(key.size(), 1) != "=")
        return std::nullopt;
    const std::string_view value = text.substr(key.size() + 1, end - key.size() - 1);
    text.remove_prefix(end + 1);
    return value;
}

std::optional<std::int64_t> number(std::string_view text) {
    std::int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Trailing characters, overflow and negative values are all refused: "12a" and "-5" give
    // nullopt.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

} // namespace

std::string encodeSession(const SessionRecord& s) {
    std::string reserved;
    for (const std::uint8_t b : s.reserved) {
        reserved += kHex[b >> 4];
        reserved += kHex[b & 15];
    }
    // The path goes last and runs to the end: a file name may hold any byte but NUL.
    return "modified=" + std::string(s.modified ? "1" : "0") + "\nchanged=" + std::to_string(s.changed) +
           "\nreserved=" + reserved + "\nproject=" + s.projectFile;
}

std::optional<SessionRecord> decodeSession(std::string_view text) {
    SessionRecord s;
    const auto modified = takeLine(text, "modified");
    const auto changed = takeLine(text, "changed");
    const auto reserved = takeLine(text, "reserved");
    if (!modified || !changed || !reserved || (*modified != "0" && *modified != "1") ||
        reserved->size() != 6 || !text.starts_with("project=/"))
        return std::nullopt;
    s.modified = *modified == "1";
    const auto when = number(*changed);
    if (!when) return std::nullopt;
    s.changed = *when;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto hi = kHex.find((*reserved)[2 * i]);
        const auto lo = kHex.find((*reserved)[2 * i + 1]);
        if (hi == std::string_view::npos || lo == std::string_view::npos) return std::nullopt;
        // For example, "0a" gives 10. Only lower-case digits are found, so "0A" is refused.
        s.reserved[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Skips "project=" and keeps the leading '/' and the rest of the text.
    s.projectFile = text.substr(8);
    if (s.projectFile.find('\0') != std::string::npos) return std::nullopt;
    return s;
}

} // namespace vardo
