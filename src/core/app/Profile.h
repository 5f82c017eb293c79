#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vardo {

// The settings file. Nothing is cached: every read looks at the file and every write reaches it at
// once (written beside it and renamed over it), so a value written is what the next read sees.
// Safe to use from the device worker too (the USB log reads its switch there).
// A file that exists but cannot be read is never written: the write would replace everything in it by
// one key. The first such refusal is reported, in the current language.
class Profile {
public:
    using Report = std::function<void(std::string_view text)>;

    explicit Profile(std::string path, Report report = {})
        : path_(std::move(path)), report_(std::move(report)) {}

    const std::string& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    int readInt(std::string_view section, std::string_view key, int def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;
    // A switch stored as text: on when its first character is an upper-case Y.
    bool readFlag(std::string_view section, std::string_view key, bool def) const;

    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInt(std::string_view section, std::string_view key, int value);
    bool writeBool(std::string_view section, std::string_view key, bool value);
    bool writeFlag(std::string_view section, std::string_view key, bool on) {
        return writeString(section, key, on ? "Y" : "N");
    }

private:
    std::string refusalText() const;

    std::string path_;
    Report report_;
    bool reported_ = false;
    mutable std::mutex mutex_;
};

// Decimal (or 0x hexadecimal) whole number with an optional sign; anything else is not a number.
bool parseInt(std::string_view text, int& out);
bool isFlagOn(std::string_view value);

} // namespace vardo
