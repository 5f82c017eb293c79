#pragma once

#include <string>
#include <vector>

namespace vardo::cli {

// sort and delete: the table commands that change a project and save it.
bool isEditCommand(const std::string& command);
// args are the words after the command; returns the exit status (Usage says nothing itself).
int runEditCommand(const std::string& command, const std::vector<std::string>& args);

} // namespace vardo::cli
