#pragma once

#include <string>
#include <vector>

namespace vardo::cli {

// stats and export: what a table holds, as numbers or as a file for other programs.
bool isAnalysisCommand(const std::string& command);
// args are the words after the command; returns the exit status (Usage says nothing itself).
int runAnalysisCommand(const std::string& command, const std::vector<std::string>& args);

} // namespace vardo::cli
