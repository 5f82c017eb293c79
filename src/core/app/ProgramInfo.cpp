/*
 * Works out the language and version text that are available before settings are read, and the
 * folder of the running executable, taken from /proc/self/exe.
 */
#include "app/ProgramInfo.h"

#include <cstdlib>
#include <unistd.h>

namespace vardo {

namespace {

constexpr auto kAbout =
    makePairs("Программа для измерителя защитного слоя бетона и локатора арматуры ВАРДО.",
              "Companion program of the VARDO reinforcement locator and concrete-cover meter.");

} // namespace

Language environmentLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    // An empty variable counts as unset: with LC_ALL="" and LANG="ru_RU.UTF-8" the result is
    // Russian, but LC_ALL="C" makes it English whatever LANG says.
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) return std::string_view(v).starts_with("ru") ? Language::Russian : Language::English;
    return Language::English;
}

Language environmentLanguage() {
    return environmentLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string versionText(std::string_view program, Language lang) {
    return std::string(program) + " " + VARDO_VERSION + "\n" + std::string(kAbout.get(0, lang)) + "\n";
}

std::string executableFolder() {
    char buf[4096];
    // readlink adds no terminating NUL, so the path is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    const std::string path(buf, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace vardo
