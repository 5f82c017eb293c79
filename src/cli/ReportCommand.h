#pragma once

#include <string>
#include <vector>

namespace vardo::cli {

// report: the report of a table written to a PDF, HTML, text or picture file, as the window exports it.
bool isReportCommand(const std::string& command);
// args are the words after the command; returns the exit status (Usage says nothing itself).
int runReportCommand(const std::vector<std::string>& args);

} // namespace vardo::cli
