#pragma once

#include "project/ResultRecord.h"
#include "text/Language.h"

#include <ctime>
#include <string>
#include <string_view>

namespace vardo {

// The report's heading by table.
std::string_view reportTitle(ResultKind kind, Language lang);
// "(report created on 2024.03.05, 9:07)" / "(отчет создан 5.03.2024, 9:07)" for a local time.
std::string creationLine(const std::tm& when, Language lang);
// The project file's name without its folder and without ".expl": "/x/Obj5.expl" gives "Obj5".
std::string projectName(std::string_view projectFile);
// What an export proposes: the project's folder + its name + "." + extension ("Obj5.pdf").
std::string exportFileName(std::string_view projectFile, std::string_view extension);
// One picture per page: page 1 is the name itself, later pages get "_2", "_3", … before the extension.
std::string pageFileName(std::string_view fileName, int page);
// What the status bar says once a report is made: the project and the tab, each in quotation marks.
std::string reportStatusText(std::string_view projectName, std::string_view pageCaption, Language lang);

} // namespace vardo
