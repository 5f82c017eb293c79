#pragma once

#include "app/Profile.h"
#include "app/Prompt.h"

#include <string>

namespace vardo {

// Folder paths here always end in '/'.
std::string withSlash(std::string path);

// The per-user data folder and its fallback, from the environment (XDG, else ~/Documents and ~/.local/share).
struct DataFolderCandidates {
    std::string primary;
    std::string fallback;
};
DataFolderCandidates dataFolderCandidates();

// Makes the folder exist with its parents; asks Retry/Cancel while that fails. True when it exists
// afterwards.
bool CheckAndCreateFolder(const std::string& folder, Prompt& prompt);

// Establishes the data folder (with its "Projects" folder), falling back when the primary cannot be made,
// and moves the settings file of an older installation into it. Returns the data folder.
std::string CheckAndCreateMyDoc(Prompt& prompt, const DataFolderCandidates& candidates,
                                const std::string& oldSettingsFile);

// Moves the projects of an older installation from oldDataFolder into newProjectsFolder once, and points
// the recent list and "LastProjectDir" at their new place.
void CheckOldProjDir(Profile& profile, Prompt& prompt, const std::string& oldDataFolder,
                     const std::string& newProjectsFolder);

inline constexpr const char* kSettingsFileName = "Vardo.ini";
inline constexpr const char* kUsbLogFileName = "LogUSB.log";

} // namespace vardo
