#pragma once

#include "app/Profile.h"

#include <span>
#include <string>
#include <string_view>

namespace vardo {

enum class SettingType { Int, Bool, Text, Flag };

// How a stored whole number is limited when it is read.
enum class SettingLimit {
    None,
    ScreenWidth,  // more than the screen width gives the screen width
    ScreenHeight, // more than the screen height gives the screen height
    LeftEdge,     // default centred; 0 .. screen width - W
    TopEdge,      // default centred; 0 .. screen height - H
    HalfWidth,    // 0 .. W / 2
    HalfHeight,   // 0 .. H / 2
};

struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingType type;
    std::string_view
        def; // as stored text; "" where the default is computed (LeftEdge, TopEdge, LastReadPath)
    SettingLimit limit;
};

// Every key the program reads or writes, with its type, default and limit.
std::span<const SettingKey> settingsTable();
const SettingKey* findSetting(std::string_view section, std::string_view key);

// Reads a key of the table with the table's default, so each default is written once. A key missing
// from the table is a programming error (std::logic_error).
std::string readSetting(const Profile& profile, std::string_view section, std::string_view key);
int readSettingInt(const Profile& profile, std::string_view section, std::string_view key);
bool readSettingBool(const Profile& profile, std::string_view section, std::string_view key);
bool readSettingFlag(const Profile& profile, std::string_view section, std::string_view key);

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The main window's restored geometry: W and H first, then the edges that depend on them. The defaults
// come from the key table.
struct MainWindowGeometry {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool maximized = false;
};

int limitSetting(SettingLimit limit, int value, ScreenSize screen, int w, int h);
MainWindowGeometry readMainWindowGeometry(const Profile& profile, ScreenSize screen);
// Reads a whole-number key of the table with its default and limit applied.
int readLimitedInt(const Profile& profile, const SettingKey& key, ScreenSize screen, int w, int h);

enum class StartPage { Comment, H, D, Scan };
// "OpenTab" is decided by its first character.
StartPage startPageFromText(std::string_view text);
std::string_view startPageText(StartPage page);

} // namespace vardo
