#pragma once

#include <cstdint>
#include <cstring>

namespace vardo {

// The first 24 bytes of a project file and of every undo snapshot.
struct ProjectHeader {
    char Version[4];
    std::uint32_t CommentSize;
    std::uint32_t CountH;
    std::uint32_t CountD;
    std::uint32_t CountScan;
    std::uint8_t Modified;
    std::uint8_t Reserved[3];

    static ProjectHeader fresh() {
        ProjectHeader h;
        std::memset(&h, 0, sizeof h);
        std::memcpy(h.Version, "1.00", 4);
        return h;
    }
    // Bytes of the comment block and the three archives that follow the header in a project file.
    std::uint64_t bodyLength() const {
        return std::uint64_t{CommentSize} + 32 * (std::uint64_t{CountH} + CountD + CountScan);
    }
};
static_assert(sizeof(ProjectHeader) == 24);

inline constexpr std::uint64_t kProjectHeaderSize = sizeof(ProjectHeader);
inline constexpr std::uint64_t kModifiedOffset = 20;

} // namespace vardo
