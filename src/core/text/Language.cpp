/*
 * Keeps the interface language as one atomic index, so threads read and change it without a lock.
 */
#include "text/Language.h"

#include <atomic>

namespace vardo {

namespace {
std::atomic<int> g_languageIndex{0};
}

Language currentLanguage() {
    return static_cast<Language>(g_languageIndex.load(std::memory_order_relaxed));
}

void setCurrentLanguage(Language lang) {
    g_languageIndex.store(languageIndex(lang), std::memory_order_relaxed);
}

} // namespace vardo
