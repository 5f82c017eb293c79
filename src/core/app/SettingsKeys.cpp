/*
 * Holds the table of every settings key with its type, stored-text default and read limit, and the
 * helpers that read keys through it, so a default lives in one place. Lookups go through
 * findSetting, which scans the table case-insensitively; the read helpers throw for names outside
 * the table. Whole-number window sizes and positions pass through limitSetting, and the main
 * window geometry reads width and height before the edges that are clamped against them. The start
 * page setting maps to and from its first character.
 */
#include "app/SettingsKeys.h"

#include "app/IniDocument.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vardo {

namespace {
// Defaults are stored as the text the file would hold and are parsed on use; the empty default of
// Left and Top means the centre is computed in readLimitedInt.
constexpr SettingKey kSettings[] = {
    {"FormMain", "Width", SettingType::Int, "500", SettingLimit::ScreenWidth},
    {"FormMain", "Height", SettingType::Int, "400", SettingLimit::ScreenHeight},
    {"FormMain", "Left", SettingType::Int, "", SettingLimit::LeftEdge},
    {"FormMain", "Top", SettingType::Int, "", SettingLimit::TopEdge},
    {"FormMain", "Maximized", SettingType::Int, "0", SettingLimit::None},
    {"FormMain", "HeightStringGridH", SettingType::Int, "50", SettingLimit::HalfHeight},
    {"FormMain", "HeightStringGridD", SettingType::Int, "50", SettingLimit::HalfHeight},
    {"FormMain", "HeightMemoCommentScan", SettingType::Int, "50", SettingLimit::HalfHeight},
    {"FormMain", "WidthStringGridScan", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridH_0", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridH_1", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridH_2", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridH_3", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridH_4", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridH_5", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridD_0", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridD_1", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridD_2", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridD_3", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridD_4", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridD_5", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScan_0", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScan_1", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScan_2", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScan_3", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScan_4", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScanDetail_0", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "WidthStringGridScanDetail_1", SettingType::Int, "50", SettingLimit::HalfWidth},
    {"FormMain", "OpenTab", SettingType::Text, "C", SettingLimit::None},
    {"FormMain", "Skin", SettingType::Text, "Acryl (internal)", SettingLimit::None},
    {"FormMain", "Border", SettingType::Bool, "1", SettingLimit::None},
    {"FormMain", "StatisticsPanel", SettingType::Bool, "1", SettingLimit::None},
    {"Config", "LangId", SettingType::Text, "First", SettingLimit::None},
    {"Config", "ClockSynchro", SettingType::Flag, "Y", SettingLimit::None},
    {"Config", "ReportAddProjComment", SettingType::Bool, "1", SettingLimit::None},
    {"Config", "ReportAddComments", SettingType::Bool, "0", SettingLimit::None},
    {"Config", "ReportAutoWidth", SettingType::Bool, "1", SettingLimit::None},
    {"Config", "ReportAddStatistics", SettingType::Bool, "0", SettingLimit::None},
    // mm, with '.' or ','; 0: no minimum cover unless a project has its own
    {"Config", "MinCover", SettingType::Text, "0", SettingLimit::None},
    {"Config", "Uses", SettingType::Int, "0", SettingLimit::None},
    {"Debug", "EEPROM", SettingType::Flag, "N", SettingLimit::None},
    {"Debug", "LogUSB", SettingType::Flag, "N", SettingLimit::None},
    {"Projects", "LastProjectDir", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile1", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile2", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile3", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile4", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile5", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile6", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile7", SettingType::Text, "", SettingLimit::None},
    {"Projects", "ProjectFile8", SettingType::Text, "", SettingLimit::None},
    {"frmStatus", "Height", SettingType::Int, "400", SettingLimit::ScreenHeight},
    {"frmStatus", "Width", SettingType::Int, "", SettingLimit::None},
    {"Screenshot", "Double", SettingType::Flag, "N", SettingLimit::None},
    {"Screenshot", "AutoInc", SettingType::Bool, "0", SettingLimit::None},
    {"Screenshot", "PenColor", SettingType::Int, "2436127", SettingLimit::None},
    {"Screenshot", "BackgroundColor", SettingType::Int, "15395553", SettingLimit::None},
    {"Screenshot", "FileType", SettingType::Text, ".png", SettingLimit::None},
    {"Screenshot", "AutoCopy", SettingType::Flag, "Y", SettingLimit::None},
    {"Screenshot", "AutoSave", SettingType::Flag, "Y", SettingLimit::None},
    {"Screenshot", "LastReadPath", SettingType::Text, "", SettingLimit::None},
};
} // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const SettingKey> settingsTable() {
    return kSettings;
}

// Linear scan in table order; the returned pointer points into the static table, and nullptr means
// the name is unknown.
const SettingKey* findSetting(std::string_view section, std::string_view key) {
    for (const auto& k : kSettings)
        if (equalsIgnoreCase(k.section, section) && equalsIgnoreCase(k.key, key)) return &k;
    return nullptr;
}

namespace {
// Turns an unknown name into std::logic_error, so a misspelled key fails at once rather than
// reading without a table default.
const SettingKey& tableKey(std::string_view section, std::string_view key) {
    const SettingKey* k = findSetting(section, key);
    if (!k)
        throw std::logic_error("setting not in the table: " + std::string(section) + "/" + std::string(key));
    return *k;
}
} // namespace

std::string readSetting(const Profile& profile, std::string_view section, std::string_view key) {
    const SettingKey& k = tableKey(section, key);
    // The table's own spelling of section and key is passed on, not the caller's.
    return profile.readString(k.section, k.key, k.def);
}

int readSettingInt(const Profile& profile, std::string_view section, std::string_view key) {
    const SettingKey& k = tableKey(section, key);
    int def = 0;
    // A default that is not a number, such as the empty text of Left or Top, leaves def at 0.
    parseInt(k.def, def);
    return profile.readInt(k.section, k.key, def);
}

bool readSettingBool(const Profile& profile, std::string_view section, std::string_view key) {
    return readSettingInt(profile, section, key) != 0;
}

bool readSettingFlag(const Profile& profile, std::string_view section, std::string_view key) {
    const SettingKey& k = tableKey(section, key);
    // The table default goes through the same first-character test as stored values, so "Y"
    // defaults to on and "N" to off.
    return profile.readFlag(k.section, k.key, isFlagOn(k.def));
}

// w and h are the window's own width and height; only the edge and half limits use them.
int limitSetting(SettingLimit limit, int value, ScreenSize screen, int w, int h) {
    switch (limit) {
    case SettingLimit::None:
        return value;
    case SettingLimit::ScreenWidth:
        // Only an upper bound: a negative stored value is returned as it is.
        return std::min(value, screen.width);
    case SettingLimit::ScreenHeight:
        return std::min(value, screen.height);
    // Upper limit first: a window wider than the screen still starts at the left edge.
    case SettingLimit::LeftEdge:
        // Example: screen width 1920 and w 500 allow 0..1420; with w 2000 the upper bound is -80,
        // and max then gives 0.
        return std::max(0, std::min(value, screen.width - w));
    case SettingLimit::TopEdge:
        return std::max(0, std::min(value, screen.height - h));
    case SettingLimit::HalfWidth:
        // max(0, w / 2) keeps the range valid when w is 0 or negative: w 0 pins every value to 0,
        // and w 301 allows 0..150.
        return std::clamp(value, 0, std::max(0, w / 2));
    case SettingLimit::HalfHeight:
        return std::clamp(value, 0, std::max(0, h / 2));
    }
    // Reached only for a value outside the enumeration.
    return value;
}

int readLimitedInt(const Profile& profile, const SettingKey& key, ScreenSize screen, int w, int h) {
    int def = 0;
    // Centring: screen width 1920 and w 500 give a default Left of 710, and this default still
    // goes through the limit below.
    if (key.limit == SettingLimit::LeftEdge)
        def = (screen.width - w) / 2;
    else if (key.limit == SettingLimit::TopEdge)
        def = (screen.height - h) / 2;
    else
        parseInt(key.def, def);
    // A stored value that is missing or not a number gives def, and the limit is applied to
    // either.
    return limitSetting(key.limit, profile.readInt(key.section, key.key, def), screen, w, h);
}

MainWindowGeometry readMainWindowGeometry(const Profile& profile, ScreenSize screen) {
    MainWindowGeometry g;
    // Width and height need no window size, so 0, 0 is passed; they are read first because Left
    // and Top are limited by them.
    g.width = readLimitedInt(profile, *findSetting("FormMain", "Width"), screen, 0, 0);
    g.height = readLimitedInt(profile, *findSetting("FormMain", "Height"), screen, 0, 0);
    g.left = readLimitedInt(profile, *findSetting("FormMain", "Left"), screen, g.width, g.height);
    g.top = readLimitedInt(profile, *findSetting("FormMain", "Top"), screen, g.width, g.height);
    // Maximized has no limit and is read as a plain whole number, non-zero meaning true.
    g.maximized = readSettingBool(profile, "FormMain", "Maximized");
    return g;
}

StartPage startPageFromText(std::string_view text) {
    // Empty text and any unknown first character both give Comment, which is also what the table
    // default "C" yields.
    if (text.empty()) return StartPage::Comment;
    // Only the first character counts, and it is case-sensitive: "Scan" and "S" give Scan, while
    // "scan" gives Comment.
    switch (text.front()) {
    case 'H':
        return StartPage::H;
    case 'D':
        return StartPage::D;
    case 'S':
        return StartPage::Scan;
    default:
        return StartPage::Comment;
    }
}

std::string_view startPageText(StartPage page) {
    // The names are in enumeration order, and their first characters map back through
    // startPageFromText, so a page written and read back is the same page.
    constexpr std::array<std::string_view, 4> names = {"Comment", "H", "D", "Scan"};
    return names[static_cast<std::size_t>(page)];
}

} // namespace vardo
