#pragma once

#include "text/Language.h"

#include <string>

namespace vardo {

// The project name shown in the title: the file name without its folder and without its first ".expl".
std::string projectNameOf(const std::string& projectFile);
// "VARDO - Bridge *" with a project open, "VARDO * (version)" without.
std::string applicationTitle(const std::string& projectFile, bool modified, const std::string& versionString,
                             Language lang);
// "0.1.0 from 2024/02/15" or "0.1.0 от 15.02.2024" from a build date "Feb 15 2024".
std::string versionString(const std::string& version, const std::string& buildDate, Language lang);
// The about box's date text: ", 2024/Feb/15" or " от 15 февраля 2024 г.".
std::string aboutDateText(const std::string& buildDate, Language lang);
// "3 записи", "11 записей", "55 records".
std::string RecordsWord(unsigned long n, Language lang);

} // namespace vardo
