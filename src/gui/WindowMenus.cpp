/*
 * Builds the main window's menu bar and tool bar from a table of actions looked up by name. The
 * constructor creates the window's own actions; the project and instrument actions come from other
 * parts through the partAction hook. Every own action must exist before buildMenus and
 * buildToolBar run, because both fetch actions by name. A switch item keeps its on/off state in
 * the action's data and shows it with one of two icons. load reads the switches, the appearance
 * and the border from the profile, and save writes back the appearance and the border. The report
 * switches and the statistics panel are written at once when toggled. retranslate gives captions
 * to everything, since menus start with empty titles.
 */
#include "WindowMenus.h"

#include "Appearance.h"
#include "Icons.h"
#include "StatusBar.h"

#include "app/Profile.h"
#include "app/SettingsKeys.h"
#include "text/Messages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <tuple>

namespace vardo::gui {

namespace {
// Reads the message's bytes for id k as UTF-8.
QString m(msg::Id k) {
    return QString::fromUtf8(messageText(k).data());
}
// A menu bar title with its Alt key; the Russian titles share first letters, so some take another one.
QString withMnemonic(const QString& caption, int position) {
    // The position is clamped to the caption's length, so a position past the end puts the marker
    // after the last letter. For example, "Help" with position 2 gives "He&lp", whose Alt key is
    // l.
    QString title = caption;
    return title.insert(std::min<int>(position, static_cast<int>(title.size())), '&');
}
// Each row pairs an action's object name with its key in the profile's "Config" section. The
// constructor makes one toggle per row, buildMenus lists them in this order in the report submenu,
// and load reads their stored state.
const char* const kReportSwitches[][2] = {{"itmConfReportAddProjComment", "ReportAddProjComment"},
                                          {"itmConfReportAddComments", "ReportAddComments"},
                                          {"itmConfReportAutoWidth", "ReportAutoWidth"},
                                          {"itmConfReportAddStatistics", "ReportAddStatistics"}};
} // namespace

// The window is the QObject parent, so this object is deleted with the window; the hooks are moved
// in.
WindowMenus::WindowMenus(QMainWindow& window, Profile& settings, StatusBar& status, Hooks hooks)
    : QObject(&window), window_(window), settings_(settings), status_(status), hooks_(std::move(hooks)) {
    // An image of -1 sets no icon; any other number is passed to icon().
    add("AReport", 4, [this] { hooks_.report(); });
    add("AExportCsv", 13, [this] { hooks_.exportCsv(); });
    // The statistics toggle gets no run callback from add. Its own handler flips the stored state
    // first, then writes it and tells the panel's owner, so the profile, the panel and the icon
    // agree.
    QAction* statistics = add("itmStatistics", -1, {});
    connect(statistics, &QAction::triggered, this, [this, statistics] {
        setToggle(statistics, !isOn(statistics));
        settings_.writeBool("FormMain", "StatisticsPanel", isOn(statistics));
        hooks_.showStatistics(isOn(statistics));
    });
    // Exit calls the window's close(), so the window's usual close handling runs instead of the
    // program quitting directly.
    add("AExit", 10, [this] { window_.close(); })->setShortcut(QKeySequence("Ctrl+Q"));
    add("ALangRus", 6, [this] { hooks_.chooseLanguage(Language::Russian); });
    add("ALangEng", 5, [this] { hooks_.chooseLanguage(Language::English); });
    QAction* help = add("AHelpChm", 8, [this] { hooks_.help(); });
    // F1 in any window of the program opens the manual.
    help->setShortcut(QKeySequence::HelpContents);
    // With an application-wide context, the key also works while another top-level window of the
    // program has focus.
    help->setShortcutContext(Qt::ApplicationShortcut);
    add("AAbout", 7, [this] { hooks_.about(); });
    // Every click on a report switch writes its new state under "Config" straight away, so these
    // switches need nothing from save.
    for (const auto& sw : kReportSwitches) {
        const std::string key = sw[1];
        QAction* a = add(sw[0], -1, {});
        connect(a, &QAction::triggered, this, [this, a, key] {
            setToggle(a, !isOn(a));
            settings_.writeBool("Config", key, isOn(a));
        });
    }
    // The border toggle is only applied here; save stores it later.
    QAction* border = add("itmExtraBorder", -1, {});
    connect(border, &QAction::triggered, this, [this, border] {
        setToggle(border, !isOn(border));
        applyBorder(isOn(border));
    });
    // F10 opens the menu bar, as on other desktops.
    QAction* menuKey = add("itmMenuKey", -1, [this] {
        QMenuBar* bar = window_.menuBar();
        // Making the first menu the active action opens the bar for keyboard navigation; with no
        // menus it does nothing.
        if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().front());
    });
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    // The action belongs to no menu, so it is added to the window itself; otherwise its shortcut
    // would have no widget to fire from.
    window_.addAction(menuKey);
    // Menus and the tool bar come last because they look up the actions created above by name.
    buildMenus();
    buildToolBar();
}

// The action is registered in actions_ under its name; a second add with the same name replaces
// the map entry. The run callback is optional: toggles pass an empty function and connect their
// own handlers.
QAction* WindowMenus::add(const char* name, int image, const std::function<void()>& run) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (image >= 0) a->setIcon(icon(image));
    if (run) connect(a, &QAction::triggered, this, [run] { run(); });
    actions_[name] = a;
    return a;
}

// Own actions are searched first, then other parts through hooks_.partAction, so a name found in
// both resolves to the own action.
QAction* WindowMenus::any(const QString& name) const {
    QAction* own = action(name);
    return own ? own : hooks_.partAction(name);
}

// Menus are added with empty titles and kept in menus_ by name so retranslate can title them; the
// order of the addMenu calls is the order on the bar.
void WindowMenus::buildMenus() {
    QMenuBar* bar = window_.menuBar();
    QMenu* file = bar->addMenu(QString());
    menus_["itmFile"] = file;
    file->addAction(any("ANewFile"));
    file->addAction(any("AOpen"));
    file->addMenu(hooks_.recentMenu);
    file->addSeparator();
    file->addAction(any("ASave"));
    file->addAction(any("ASaveAs"));
    file->addAction(any("AClose"));
    file->addSeparator();
    file->addAction(any("ADeleteProject"));
    file->addSeparator();
    file->addAction(any("AReport"));
    QMenu* exports = file->addMenu(QString());
    menus_["itmExport"] = exports;
    exports->addAction(action("AExportCsv"));
    file->addSeparator();
    file->addAction(any("AExit"));

    QMenu* device = bar->addMenu(QString());
    menus_["itmDevice"] = device;
    device->addAction(any("AGaugeRead"));
    device->addAction(any("AScreenshot"));
    device->addAction(any("ASyncDateTime"));
    // The separator before EEPROM reading is stored under itmEEPROMRdSplash so it can be found by
    // name. It starts with the same visibility as the EEPROM action, so a hidden EEPROM item
    // leaves no bare separator; that action must already be available from a part here.
    QAction* eepromSplash = device->addSeparator();
    eepromSplash->setVisible(any("AEEPROMRead")->isVisible());
    actions_["itmEEPROMRdSplash"] = eepromSplash;
    device->addAction(any("AEEPROMRead"));

    QMenu* param = bar->addMenu(QString());
    menus_["itmParam"] = param;
    QMenu* language = param->addMenu(QString());
    menus_["itmLanguage"] = language;
    language->addAction(any("ALangRus"));
    language->addAction(any("ALangEng"));
    QMenu* report = param->addMenu(QString());
    menus_["itmReportParam"] = report;
    for (const auto& sw : kReportSwitches)
        report->addAction(action(sw[0]));
    QMenu* skins = param->addMenu(icon(22), QString());
    menus_["itmSkinSelect"] = skins;
    // The group makes the appearance items exclusive, so checking one unchecks the others.
    auto* group = new QActionGroup(this);
    QStringList names = appearanceNames();
    // "Windows" is appended as the plain look, named itmNoSkin. Every other item is named
    // "itmSkin" plus its name without spaces, e.g. "Dark Blue" becomes itmSkinDarkBlue.
    names << "Windows";
    for (const QString& name : names) {
        QAction* a = skins->addAction(name);
        a->setCheckable(true);
        a->setObjectName(name == "Windows" ? "itmNoSkin" : "itmSkin" + QString(name).remove(' '));
        group->addAction(a);
        skinItems_ << a;
        connect(a, &QAction::triggered, this, [this, name] {
            // skinName_ holds the stored form of the chosen name, the form that save writes and
            // load compares against; empty means the plain look.
            skinName_ = name == "Windows" ? QString() : storedAppearanceName(name);
            applyAppearance(*qApp, skinName_);
            status_.setGeneral(m(msg::SkinSelected) + name + "\"");
        });
    }
    skins->addSeparator();
    skins->addAction(action("itmExtraBorder"));
    param->addAction(any("AClockSynchroAuto"));
    param->addAction(action("itmStatistics"));

    QMenu* help = bar->addMenu(QString());
    menus_["itmHelp"] = help;
    help->addAction(any("AHelpChm"));
    help->addSeparator();
    help->addAction(any("AAbout"));
}

// The tool bar's object name lets QMainWindow save and restore its placement.
void WindowMenus::buildToolBar() {
    QToolBar* bar = window_.addToolBar("PanelButtonMenu");
    bar->setObjectName("PanelButtonMenu");
    bar->setMovable(false);
    bar->setIconSize(QSize(28, 28));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const char* const layout[] = {"ANewFile", "AOpen",   "ASave",         "AClose",     nullptr,
                                  "AUndo",    "ARedo",   nullptr,         "AGaugeRead", "AScreenshot",
                                  nullptr,    "AReport", "ASyncDateTime", nullptr,      "AHelpChm"};
    // In layout, a nullptr stands for a separator; every other entry is an action name resolved
    // through any.
    for (const char* name : layout) {
        if (name)
            bar->addAction(any(name));
        else
            bar->addSeparator();
    }
}

// Own actions get both text and tooltip from the message table; the tool bar shows icons only, so
// the tooltip is its caption there.
void WindowMenus::retranslate() {
    const std::pair<const char*, msg::Id> captions[] = {
        {"AReport", msg::PrintReport},
        {"AExit", msg::Exit},
        {"ALangRus", msg::Russian},
        {"ALangEng", msg::English},
        {"itmConfReportAddProjComment", msg::ReportAddProjComment},
        {"itmConfReportAddComments", msg::ReportAddComments},
        {"itmConfReportAutoWidth", msg::ReportAutoWidth},
        {"AHelpChm", msg::Help},
        {"AAbout", msg::About},
        {"itmExtraBorder", msg::ExtraBorder}};
    for (const auto& [name, k] : captions) {
        action(name)->setText(m(k));
        action(name)->setToolTip(m(k));
    }
    // In Russian, the Parameters and Help titles put their Alt marker on the second and third
    // letters because first letters repeat; every other title marks its first letter.
    const bool russian = currentLanguage() == Language::Russian;
    const std::tuple<const char*, msg::Id, int> bar[] = {{"itmFile", msg::File, 0},
                                                         {"itmDevice", msg::Instrument, 0},
                                                         {"itmParam", msg::Parameters, russian ? 1 : 0},
                                                         {"itmHelp", msg::HelpMenu, russian ? 2 : 0}};
    for (const auto& [name, k, key] : bar)
        menus_[name]->setTitle(withMnemonic(m(k), key));
    // These four captions come from literals in both languages rather than the message table;
    // itmConfReportAddStatistics gets its text here, not in the captions list above.
    const bool ru = currentLanguage() == Language::Russian;
    action("AExportCsv")->setText(ru ? "Таблица в CSV..." : "Table as CSV...");
    action("itmStatistics")->setText(ru ? "Панель статистики" : "Statistics panel");
    action("itmConfReportAddStatistics")->setText(ru ? "Добавлять статистику" : "Add statistics");
    menus_["itmExport"]->setTitle(ru ? "Экспорт" : "Export");
    const std::pair<const char*, msg::Id> submenus[] = {{"itmLanguage", msg::LanguageMenu},
                                                        {"itmReportParam", msg::Report},
                                                        {"itmSkinSelect", msg::SkinSelection}};
    for (const auto& [name, k] : submenus)
        menus_[name]->setTitle(m(k));
    // The language submenu shows the same image as the current language's action.
    menus_["itmLanguage"]->setIcon(icon(currentLanguage() == Language::Russian ? 6 : 5));
}

// The state lives in the action's data, not its checked flag; the icon is the only visible sign of
// it.
void WindowMenus::setToggle(QAction* a, bool on) {
    a->setData(on);
    a->setIcon(icon(on ? 15 : 16));
}

// An action whose data was never set reads as false, so a switch counts as off until load or a
// click sets it.
bool WindowMenus::isOn(const QAction* a) const {
    return a->data().toBool();
}

// Nothing happens without a central widget; when on, a 3-pixel margin goes on every side.
void WindowMenus::applyBorder(bool on) {
    if (window_.centralWidget())
        window_.centralWidget()->setContentsMargins(on ? QMargins(3, 3, 3, 3) : QMargins());
}

// load needs the actions and menus built by the constructor. It also pushes the statistics setting
// to the panel and applies the border, not only the icons.
void WindowMenus::load() {
    for (const auto& sw : kReportSwitches)
        setToggle(action(sw[0]), readSettingBool(settings_, "Config", sw[1]));
    const QString skin = QString::fromStdString(readSetting(settings_, "FormMain", "Skin"));
    // A stored name that applyAppearance rejects falls back to the plain look, so an unknown name
    // in the profile is dropped, not kept.
    skinName_ = applyAppearance(*qApp, skin) ? skin : QString();
    // Each item is compared by the stored form of its caption, the same form the click handler
    // keeps; the plain item is checked when no name is kept.
    for (QAction* a : skinItems_)
        a->setChecked(skinName_.isEmpty() ? a->objectName() == "itmNoSkin"
                                          : storedAppearanceName(a->text()) == skinName_);
    const bool statistics = readSettingBool(settings_, "FormMain", "StatisticsPanel");
    setToggle(action("itmStatistics"), statistics);
    hooks_.showStatistics(statistics);
    const bool border = readSettingBool(settings_, "FormMain", "Border");
    setToggle(action("itmExtraBorder"), border);
    applyBorder(border);
}

void WindowMenus::save() const {
    // An empty name is written as "Windows", the plain look's entry, which load then passes to
    // applyAppearance.
    settings_.writeString("FormMain", "Skin", skinName_.isEmpty() ? "Windows" : skinName_.toStdString());
    settings_.writeBool("FormMain", "Border", isOn(action("itmExtraBorder")));
}

} // namespace vardo::gui
