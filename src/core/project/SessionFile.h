#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardo {

// What the working folder says about the project open in it, so that a later start can recover unsaved
// work after a crash or a power cut. Written beside and renamed over on every change.
struct SessionRecord {
    std::string projectFile;
    bool modified = false;
    std::int64_t changed = 0;                  // time of the last change, seconds since the epoch
    std::array<std::uint8_t, 3> reserved = {}; // the header bytes a save must carry over
};

inline constexpr const char* kSessionFileName = "TmpSession.arch";

std::string encodeSession(const SessionRecord& session);
// nullopt for anything that is not a whole session record.
std::optional<SessionRecord> decodeSession(std::string_view text);

} // namespace vardo
