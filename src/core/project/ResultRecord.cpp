#include "project/ResultRecord.h"

#include <cstdio>

namespace vardo {

std::uint16_t checkWordBitwise(std::uint16_t initial, const std::uint16_t* words, std::size_t count) {
    std::uint32_t reg = initial;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t w = words[i];
        for (int b = 0; b < 16; ++b) {
            const std::uint32_t feedback = ((w >> b) & 1u) ^ ((reg >> 15) & 1u) ^ ((reg >> 11) & 1u) ^
                                           ((reg >> 8) & 1u) ^ ((reg >> 6) & 1u);
            reg = ((reg << 1) | feedback) & 0xFFFFu;
        }
    }
    return static_cast<std::uint16_t>(reg);
}

namespace {

// The register is linear over GF(2): eight steps map (register, input byte) to
// step8(low byte of register) ^ step8(high byte of register) ^ step8(input byte), so three tables built
// from the bitwise definition give the same value a byte at a time.
constexpr std::uint16_t step8(std::uint16_t reg, std::uint8_t input) {
    std::uint32_t r = reg;
    for (int b = 0; b < 8; ++b) {
        const std::uint32_t feedback =
            ((input >> b) & 1u) ^ ((r >> 15) & 1u) ^ ((r >> 11) & 1u) ^ ((r >> 8) & 1u) ^ ((r >> 6) & 1u);
        r = ((r << 1) | feedback) & 0xFFFFu;
    }
    return static_cast<std::uint16_t>(r);
}

struct CheckTables {
    std::uint16_t low[256], high[256], input[256];
};

constexpr CheckTables makeCheckTables() {
    CheckTables t{};
    for (int i = 0; i < 256; ++i) {
        t.low[i] = step8(static_cast<std::uint16_t>(i), 0);
        t.high[i] = step8(static_cast<std::uint16_t>(i << 8), 0);
        t.input[i] = step8(0, static_cast<std::uint8_t>(i));
    }
    return t;
}

constexpr CheckTables kCheck = makeCheckTables();

} // namespace

std::uint16_t checkWord(std::uint16_t initial, const std::uint16_t* words, std::size_t count) {
    std::uint16_t reg = initial;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(words[i]),
                                       static_cast<std::uint8_t>(words[i] >> 8)};
        for (const std::uint8_t in : bytes)
            reg = kCheck.low[reg & 0xFF] ^ kCheck.high[reg >> 8] ^ kCheck.input[in];
    }
    return reg;
}

namespace {

// For a record the whole check word is linear in its 30 bytes: the check word of 30 zero bytes, XORed
// with what each byte contributes at its position. The tables are built from the definition itself.
struct RecordCheckTables {
    std::uint16_t zero = 0;
    std::uint16_t byte[30][256] = {};
};

const RecordCheckTables& recordCheckTables() {
    static const RecordCheckTables tables = [] {
        RecordCheckTables t;
        std::uint16_t words[15] = {};
        t.zero = checkWord(0xAA55, words, 15);
        for (int pos = 0; pos < 30; ++pos) {
            for (int v = 0; v < 256; ++v) {
                std::uint8_t bytes[30] = {};
                bytes[pos] = static_cast<std::uint8_t>(v);
                std::memcpy(words, bytes, sizeof words);
                t.byte[pos][v] = static_cast<std::uint16_t>(checkWord(0xAA55, words, 15) ^ t.zero);
            }
        }
        return t;
    }();
    return tables;
}

} // namespace

std::uint16_t recordCheckWord(const std::uint8_t* bytes30) {
    const RecordCheckTables& t = recordCheckTables();
    std::uint16_t reg = t.zero;
    for (int i = 0; i < 30; ++i)
        reg ^= t.byte[i][bytes30[i]];
    return reg;
}

void sealRecord(ResultRecord& r) {
    r.CheckWord = recordCheckWord(r);
}

bool isValidRecord(const ResultRecord& r) {
    return r.Number != 0 && r.Number != 0xFFFFFFFFu && r.CheckWord == recordCheckWord(r);
}

bool isKnownKind(const ResultRecord& r) {
    return r.Kind <= static_cast<std::uint8_t>(ResultKind::Scan);
}

std::string CommentKey(const ResultRecord& r) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "N%02u%02u%02u%02u%02u%02u%06u", r.Year, r.Month, r.Day, r.Hour, r.Minute,
                  r.Second, r.Number);
    return buf;
}

std::string_view rebarTypeText(std::uint8_t code, Language lang) {
    static constexpr auto kRebar =
        makePairs("Стержни", "Rod", "Проволока", "Wire", "Канаты", "Rope", "Пряди", "Lock");
    return code < kRebar.size() ? kRebar.get(code, lang) : std::string_view();
}

} // namespace vardo
