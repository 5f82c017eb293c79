#pragma once

#include "text/Language.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vardo {

static_assert(std::endian::native == std::endian::little,
              "records are stored little-endian as they are in memory");

enum class ResultKind : std::uint8_t { H = 0, D = 1, Scan = 2 };
inline constexpr int kResultKindCount = 3;

// One result as the instrument sends it, the archives store it and the project file holds it.
struct ResultRecord {
    std::uint32_t Number;
    std::uint8_t Second;
    std::uint8_t Minute;
    std::uint8_t Hour;
    std::uint8_t Day;
    std::uint8_t Month;
    std::uint8_t Year;
    std::uint8_t Kind;
    std::uint8_t Reserved11;
    std::uint8_t RebarType;
    std::uint8_t Reserved13;
    std::uint16_t Diameter;
    float Thickness;
    std::uint8_t Reserved20;
    std::uint8_t PointNumber;
    std::uint8_t Reserved22[8];
    std::uint16_t CheckWord;

    static ResultRecord fromBytes(const void* bytes) {
        ResultRecord r;
        std::memcpy(&r, bytes, sizeof r);
        return r;
    }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
    bool operator==(const ResultRecord& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

static_assert(sizeof(ResultRecord) == 32);
static_assert(offsetof(ResultRecord, Kind) == 10);
static_assert(offsetof(ResultRecord, Diameter) == 14);
static_assert(offsetof(ResultRecord, Thickness) == 16);
static_assert(offsetof(ResultRecord, PointNumber) == 21);
static_assert(offsetof(ResultRecord, Reserved22) == 22);
static_assert(offsetof(ResultRecord, CheckWord) == 30);

inline constexpr std::size_t kRecordSize = sizeof(ResultRecord);

// The instrument's check word: a shift register fed bit by bit, not a table CRC.
std::uint16_t checkWord(std::uint16_t initial, const std::uint16_t* words, std::size_t count);
// The same, a bit at a time exactly as defined; kept as the reference the fast form is tested against.
std::uint16_t checkWordBitwise(std::uint16_t initial, const std::uint16_t* words, std::size_t count);
// Over a record's bytes 0..29 with the initial value 0xAA55.
std::uint16_t recordCheckWord(const std::uint8_t* bytes30);
inline std::uint16_t recordCheckWord(const ResultRecord& r) {
    return recordCheckWord(r.bytes());
}
// Sets CheckWord from the other 30 bytes.
void sealRecord(ResultRecord& r);

// The stored check word matches bytes 0..29 (what a table needs to show the record).
inline bool hasValidCheckWord(const ResultRecord& r) {
    return r.CheckWord == recordCheckWord(r);
}
// Check word right and Number neither 0 nor 0xFFFFFFFF.
bool isValidRecord(const ResultRecord& r);
bool isKnownKind(const ResultRecord& r);

// "N" + YYMMDDhhmmss + number with at least six digits: the key of a result's comment.
std::string CommentKey(const ResultRecord& r);

// "Rod" / "Стержни" and so on; empty for a code beyond the list.
std::string_view rebarTypeText(std::uint8_t code, Language lang);

} // namespace vardo
