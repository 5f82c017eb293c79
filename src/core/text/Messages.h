#pragma once

#include "text/Language.h"

#include <string_view>

namespace vardo {

inline constexpr int kMessageCount = 82;

// Message numbers that the core refers to by name.
namespace msg {
inline constexpr int AppTitle = 0;
inline constexpr int UndoLastAction = 12;
inline constexpr int Redo = 13;
inline constexpr int CheckConnection = 54;
inline constexpr int CantCreateFolder = 63;
inline constexpr int CantOpenFile = 64;
inline constexpr int CantDeleteFile = 65;
inline constexpr int CantRenameFile = 66;
inline constexpr int RenameTo = 67;
inline constexpr int NewProjectCreated = 68;
inline constexpr int CantSaveFile = 69;
inline constexpr int RetryWrite = 70;
} // namespace msg

// The text of message k in the given language; empty for a number outside the table.
std::string_view messageText(int k, Language lang);
// The text of message k in the current language.
std::string_view messageText(int k);
// Raw table access: entry 2k + LanguageIndex.
std::string_view messageEntry(int entry);

} // namespace vardo
