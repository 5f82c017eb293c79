#pragma once

namespace vardo::gui {

class ProjectCommands;
class StatusBar;

// At start, once the settings (and with them the language) are in: offers back, newest first, the
// unsaved work of copies of the program that ended without closing. The first one taken becomes the open
// project, marked modified, so that the user saves it where they like; the others come again at the next
// start.
void offerRecovery(ProjectCommands& project, StatusBar& status);

} // namespace vardo::gui
