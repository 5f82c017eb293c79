#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vardo {

// 0 = Russian, 1 = English. Process-wide: the worker reads it while building status texts.
enum class Language : int { Russian = 0, English = 1 };

Language currentLanguage();
void setCurrentLanguage(Language lang);

inline int languageIndex(Language lang) {
    return static_cast<int>(lang);
}

// A [Russian, English] pair table: element 2i is Russian, 2i + 1 English.
template <std::size_t N> struct PairTable {
    std::array<std::string_view, N> entries;

    static constexpr std::size_t size() { return N / 2; }
    std::string_view get(std::size_t i, Language lang) const {
        return i < size() ? entries[2 * i + static_cast<std::size_t>(languageIndex(lang))]
                          : std::string_view();
    }
    std::string_view operator[](std::size_t i) const { return get(i, currentLanguage()); }
};

template <typename... T> constexpr auto makePairs(T... texts) {
    static_assert(sizeof...(T) % 2 == 0, "a pair table holds Russian and English texts");
    return PairTable<sizeof...(T)>{{std::string_view(texts)...}};
}

} // namespace vardo
