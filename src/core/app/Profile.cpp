/*
 * Reads and writes the settings file through IniDocument, re-reading the whole file under the
 * mutex on every call so nothing is cached between calls. The typed readers all funnel into
 * readString, which falls back to the caller's default when the file or key is missing. The typed
 * writers all funnel into writeString, which parses the current file, sets one key and replaces
 * the file whole. parseInt and isFlagOn decide how stored text becomes numbers and switches.
 */
#include "app/Profile.h"

#include "app/IniDocument.h"
#include "io/File.h"
#include "text/Language.h"

#include <charconv>
#include <cstdint>

namespace vardo {

// The sign is taken off before any "0x", so "-0x10" gives -16, while "0x" alone stays base 10 and
// fails because from_chars stops at the 'x'. Values are parsed as long long and rejected outside
// the 32-bit range, so "-2147483648" passes and "2147483648" fails; out is left untouched on
// failure.
bool parseInt(std::string_view text, int& out) {
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool isFlagOn(std::string_view value) {
    return !value.empty() && value.front() == 'Y';
}

std::string Profile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    const auto text = readWholeFile(path_);
    if (!text) return std::string(def);
    auto v = IniDocument::parse(*text).get(section, key);
    return v ? *v : std::string(def);
}

int Profile::readInt(std::string_view section, std::string_view key, int def) const {
    int v = def;
    // A key that is present but empty or not a number gives def, just as a missing key does,
    // because readString's own default "" makes the parse fail.
    return parseInt(readString(section, key, ""), v) ? v : def;
}

bool Profile::readBool(std::string_view section, std::string_view key, bool def) const {
    // Any non-zero number reads as true, so a stored "2" is on; text such as "true" is not a
    // number and gives def.
    return readInt(section, key, def ? 1 : 0) != 0;
}

bool Profile::readFlag(std::string_view section, std::string_view key, bool def) const {
    // The default is passed as text, so a missing key and a stored value go through the same
    // first-character test; a stored lower-case "y" reads as off.
    return isFlagOn(readString(section, key, def ? "Y" : "N"));
}

std::string Profile::refusalText() const {
    constexpr auto kTexts = makePairs(
        "Файл настроек существует, но не читается; настройки в него не записываются, чтобы не потерять его "
        "содержимое: ",
        "The settings file exists but cannot be read; no settings are written to it, so that its content is "
        "not lost: ");
    return std::string(kTexts[0]) + "\"" + path_ + "\"";
}

bool Profile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    bool report = false;
    {
        std::lock_guard lock(mutex_);
        const FileContents text = readFileIfPresent(path_);
        // Only an unreadable file blocks the write; a missing file parses as empty, and a new file
        // is written holding this one key.
        if (text.status != FileContents::Status::Unreadable) {
            IniDocument doc = IniDocument::parse(text.bytes);
            // A value is one line; a line break would split it into a garbage line.
            std::string clean(value);
            for (char& c : clean)
                if (c == '\n' || c == '\r') c = ' ';
            doc.set(section, key, clean);
            // The result is whatever replaceFileContents reports; the lock is held until the file
            // is replaced, so two writers cannot lose each other's key.
            return replaceFileContents(path_, doc.serialize("\n"));
        }
        // reported_ is set even when no report_ callback was given, so at most one refusal is ever
        // passed on by this Profile.
        report = !reported_ && report_;
        reported_ = true;
    }
    // Outside the lock: whoever is told may well write a setting.
    if (report) report_(refusalText());
    return false;
}

bool Profile::writeInt(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool Profile::writeBool(std::string_view section, std::string_view key, bool value) {
    return writeString(section, key, value ? "1" : "0");
}

} // namespace vardo
