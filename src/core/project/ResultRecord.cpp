#include "project/ResultRecord.h"

#include <cstdio>

namespace vardo {

std::uint16_t checkWord(std::uint16_t initial, const std::uint16_t* words, std::size_t count) {
    std::uint32_t reg = initial;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t w = words[i];
        for (int b = 0; b < 16; ++b) {
            const std::uint32_t feedback =
                ((w >> b) & 1u) ^ ((reg >> 15) & 1u) ^ ((reg >> 11) & 1u) ^ ((reg >> 8) & 1u) ^ ((reg >> 6) & 1u);
            reg = ((reg << 1) | feedback) & 0xFFFFu;
        }
    }
    return static_cast<std::uint16_t>(reg);
}

std::uint16_t recordCheckWord(const std::uint8_t* bytes30) {
    std::uint16_t words[15];
    std::memcpy(words, bytes30, sizeof words);
    return checkWord(0xAA55, words, 15);
}

void sealRecord(ResultRecord& r) { r.CheckWord = recordCheckWord(r); }

bool isValidRecord(const ResultRecord& r) {
    return r.Number != 0 && r.Number != 0xFFFFFFFFu && r.CheckWord == recordCheckWord(r);
}

bool isKnownKind(const ResultRecord& r) { return r.Kind <= static_cast<std::uint8_t>(ResultKind::Scan); }

std::string commentKey(const ResultRecord& r) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "N%02u%02u%02u%02u%02u%02u%06u", r.Year, r.Month, r.Day, r.Hour, r.Minute,
                  r.Second, r.Number);
    return buf;
}

std::string_view rebarTypeText(std::uint8_t code, Language lang) {
    static constexpr auto kRebar = makePairs("Стержни", "Rod", "Проволока", "Wire", "Канаты", "Rope", "Пряди", "Lock");
    return code < kRebar.size() ? kRebar.get(code, lang) : std::string_view();
}

} // namespace vardo
