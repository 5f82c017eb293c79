#pragma once

#include "project/ResultRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The instrument's command protocol: command bytes, reply sizes and the little-endian numbers in them.
// The simulator spells these out on its own, so that a wrong number here is caught by the tests.
namespace vardo::protocol {

// Command codes. A command is the code, its complement, and for some a 16-bit index.
inline constexpr std::uint8_t kVersion = 0x01;
inline constexpr std::uint8_t kParameters = 0x02; // variant 0
inline constexpr std::uint8_t kRecords = 0x03;    // variant 0
inline constexpr std::uint8_t kEeprom = 0x04;
inline constexpr std::uint8_t kImage = 0x05;     // variant 0
inline constexpr std::uint8_t kRecordMap = 0x0A; // variants 1, 2
inline constexpr std::uint8_t kRecord = 0x0B;    // variants 1, 2, with the record ordinal
inline constexpr std::uint8_t kSegment = 0x0C;   // variants 1, 2, with the segment number
inline constexpr std::uint8_t kClock = 0x0D;     // variants 1, 2, then the 6-byte clock payload

inline constexpr std::uint8_t kClockAccepted = 0x0D; // the one-byte answer to a clock that was set

inline constexpr std::array<std::uint8_t, 2> command(std::uint8_t code) {
    return {code, static_cast<std::uint8_t>(0xFF - code)};
}
inline constexpr std::array<std::uint8_t, 4> command(std::uint8_t code, std::uint32_t index) {
    return {code, static_cast<std::uint8_t>(0xFF - code), static_cast<std::uint8_t>(index & 0xFF),
            static_cast<std::uint8_t>((index >> 8) & 0xFF)};
}

// Replies and the buffers that take them.
inline constexpr std::size_t kLengthPrefix = 4;
inline constexpr std::size_t kCheckValue = 4;
inline constexpr std::size_t kVersionBuffer = 64;
inline constexpr std::size_t kReplyBuffer = 512; // variant-0 parameters, EEPROM header and chunks
inline constexpr std::size_t kParameterBlock = 15848;
inline constexpr std::size_t kRecordMapBytes = 480; // 3840 bits, one per new record
inline constexpr std::size_t kRecordReply = 28;
inline constexpr std::size_t kRecordReplyData = kRecordReply - kCheckValue;
inline constexpr std::size_t kRecordsHeader = 8;
inline constexpr std::size_t kEepromHeader = 4;
inline constexpr std::size_t kClockPayload = 6;

// Variant 0's archive parameters.
inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::uint8_t kRecordBytes = kRecordSize; // the records arrive as they are stored
inline constexpr std::uint32_t kMaxRecordsVariant0 = 1500;

// The screen: a colour image of 320 x 240 two-byte pixels, sent whole (variant 0, in pieces of
// kImagePiece) or in segments of one screen row each (variants 1 and 2).
inline constexpr std::size_t kScreenBytes = 153600;
inline constexpr std::size_t kImagePiece = 480;
struct Segments {
    std::size_t count;
    std::size_t dataBytes;
};
inline constexpr Segments kSegments1{320, 480};
inline constexpr Segments kSegments2{240, 640};
static_assert(kScreenBytes % kImagePiece == 0);
static_assert(kSegments1.count * kSegments1.dataBytes == kScreenBytes);
static_assert(kSegments2.count * kSegments2.dataBytes == kScreenBytes);

// Little-endian numbers in replies.
inline constexpr std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline constexpr std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace vardo::protocol
