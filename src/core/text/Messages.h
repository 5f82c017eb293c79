#pragma once

#include "text/Language.h"

#include <string_view>

namespace vardo {

inline constexpr int kMessageCount = 82;

// The messages by name: call sites say msg::ReadError, never a number.
namespace msg {
enum Id : int {
    AppTitle = 0,
    File = 1,
    NewProject = 2,
    OpenProject = 3,
    LastOpened = 4,
    ClearList = 5,
    SaveProject = 6,
    SaveProjectAs = 7,
    CloseProject = 8,
    DeleteProject = 9,
    PrintReport = 10,
    Exit = 11,
    UndoLastAction = 12,
    Redo = 13,
    Instrument = 14,
    Read = 15,
    Screenshot = 16,
    TimeSync = 17,
    EepromRead = 18,
    Parameters = 19,
    LanguageMenu = 20,
    Russian = 21,
    English = 22,
    AutoClock = 23,
    HelpMenu = 24,
    Help = 25,
    About = 26,
    CommentPage = 27,
    ThicknessPage = 28,
    DiameterPage = 29,
    ScanningPage = 30,
    Date = 31,
    Time = 32,
    Number = 33,
    DiameterMm = 34,
    ThicknessMm = 35,
    Rebar = 36,
    CopyTable = 37,
    CopySelected = 38,
    SortTableAscending = 39,
    SortTableDescending = 40,
    SortBlockAscending = 41,
    SortBlockDescending = 42,
    DeleteSelectedRows = 43,
    Comment = 44,
    VersionRead = 45,
    ParametersRead = 46,
    ScreenshotReading = 47,
    ScreenshotRead = 48,
    ScreenSavedToFile = 49,
    ScreenSavedToClipboard = 50,
    ParamReaded = 51,
    ParamWrited = 52,
    NoDataToCopy = 53,
    CheckConnection = 54,
    ReadError = 55,
    WriteError = 56,
    SelectedDeleted = 57,
    EepromReading = 58,
    EepromReadComplete = 59,
    TimeSet = 60,
    TimeNotSet = 61,
    TimeNotSupported = 62,
    CantCreateFolder = 63,
    CantOpenFile = 64,
    CantDeleteFile = 65,
    CantRenameFile = 66,
    RenameTo = 67,
    NewProjectCreated = 68,
    CantSaveFile = 69,
    RetryWrite = 70,
    StatusHistory = 71,
    SkinSelection = 72,
    ExtraBorder = 73,
    SkinSelected = 74,
    UsbErrorRestart = 75,
    UsbError = 76,
    DataChanged = 77,
    Report = 78,
    ReportAddProjComment = 79,
    ReportAddComments = 80,
    ReportAutoWidth = 81,
};
} // namespace msg
static_assert(msg::ReportAutoWidth + 1 == kMessageCount, "every message has its name");

// The text of message k in the given language; empty for a number outside the table.
std::string_view messageText(int k, Language lang);
// The text of message k in the current language.
std::string_view messageText(int k);
// Raw table access: entry 2k + LanguageIndex.
std::string_view messageEntry(int entry);

} // namespace vardo
