#pragma once

#include "text/Language.h"

#include <string>
#include <string_view>

namespace vardo {

// The language of the environment for texts printed before any setting is read: the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides; "ru…" is Russian, anything else English.
Language environmentLanguage(const char* lcAll, const char* lcMessages, const char* lang);
Language environmentLanguage();

// "PROGRAM VERSION" and a line saying what the program is, in the given language.
std::string versionText(std::string_view program, Language lang);

// The folder of the running executable, ending in '/'; "./" when it cannot be found.
std::string executableFolder();

} // namespace vardo
