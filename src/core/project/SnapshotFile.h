#pragma once

#include "io/File.h"
#include "project/ProjectHeader.h"
#include "project/ProjectView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardo {

// Where the parts of an undo snapshot lie: header, ScanRunCount, comment block, the three archives, the
// scan index, 64 bytes of selections and the page, then four counted texts.
struct SnapshotLayout {
    ProjectHeader header;
    std::uint32_t runCount = 0;
    std::uint64_t bodyOffset = 28;
    std::uint64_t viewOffset = 0;
    std::uint64_t textsOffset = 0;
    std::uint64_t fileLength = 0;
};

inline constexpr std::uint64_t kSnapshotViewBytes = 68;
inline constexpr std::size_t kSnapshotTextMax = 255;

// Reads the first 28 bytes and checks that the file is long enough for every part they announce.
std::optional<SnapshotLayout> readSnapshotLayout(File& file);
// The four texts as UTF-8; nullopt when the file is missing, short or damaged.
std::optional<std::array<std::string, 4>> readSnapshotTexts(const std::string& path);
std::optional<ViewSnapshot> readSnapshotView(File& file, const SnapshotLayout& layout);

// A text as stored: uint32 count, then at most 255 bytes of Windows-1251.
std::string encodeSnapshotText(std::string_view utf8);
std::string encodeSnapshotView(const ViewSnapshot& view);

} // namespace vardo
