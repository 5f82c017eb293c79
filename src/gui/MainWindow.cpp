/*
 * Builds the main window out of its parts and wires them together: a status bar, project commands
 * with their store, a workspace of result pages, a device controller, table commands and the
 * menus. The parts talk to each other only through the callbacks and hooks set in build. The
 * constructor goes through a fixed order of steps: find the data folder, open the settings
 * profile, build the parts, load settings, give every part its texts, then offer recovery and
 * start the device worker. Closing saves settings once and removes the project's temporary folder.
 * An application-wide event filter turns Alt+R into a device read.
 */
#include "MainWindow.h"

#include "DeviceController.h"
#include "Dialogs.h"
#include "HelpWindow.h"
#include "Icons.h"
#include "ProjectCommands.h"
#include "Recovery.h"
#include "ReportAction.h"
#include "StatusBar.h"
#include "StatusHistory.h"
#include "TableCommands.h"
#include "WindowMenus.h"
#include "Workspace.h"

#include "analysis/MinCoverSetting.h"
#include "app/SettingsKeys.h"
#include "app/Titles.h"
#include "text/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {
// The length is passed explicitly, so the view need not end in a null character.
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
constexpr int kCyrillicKa = 0x041A; // the key that carries R on a Russian layout
} // namespace

// The answerer is installed before anything below can ask a question, so tests can answer the
// prompts that come during start-up.
MainWindow::MainWindow(MainWindowOptions options) : options_(std::move(options)), prompt_(this) {
    if (options_.answerer) prompt_.setAnswerer(options_.answerer);
    setObjectName("TForm1");
    setMinimumSize(300, 200);
    setWindowIcon(icon(3));
    try {
        // The data folder is joined to file and folder names by plain concatenation here and
        // below, so it must exist before the profile is opened inside it.
        dataFolder_ = CheckAndCreateMyDoc(prompt_, options_.dataFolders, options_.oldSettingsFile);
        // A settings file that cannot be read is left alone; the user hears of it once, after start-up.
        settings_ = std::make_unique<Profile>(dataFolder_ + kSettingsFileName, [this](std::string_view text) {
            // The complaint is queued rather than shown at once, because the profile may report it
            // while the window is still being built. The text is copied into the lambda because
            // the view need not outlive the call.
            QMetaObject::invokeMethod(
                this, [this, message = std::string(text)] { prompt_.inform(message); }, Qt::QueuedConnection);
        });
        // The order matters: build creates the parts that the settings are loaded into,
        // LoadSettings chooses the language, and MenuFill then gives every part its texts in that
        // language.
        build();
        LoadSettings();
        MenuFill();
        status_->createHistory(*settings_);
        project_->fillRecentMenu();
        offerRecovery(*project_, *status_);
        // Tests can keep the worker from starting. Otherwise its start is delayed by
        // workerStartDelay, which is 1000 ms unless set.
        if (options_.startDevice) device_->start(options_.libusbPath, options_.workerStartDelay);
    } catch (...) {
        // An exception from any step above ends the remaining steps but not the window. Parts may
        // then be unbuilt, which is why the destructor and the resize and move handlers test their
        // pointers.
        reportException(prompt_, "FormCreate");
    }
}

// The filter is removed first, so no key press reaches a part being torn down. The device is
// stopped in this body, before the child parts are destroyed with the QObject tree, and the
// pointer checks cover a constructor that threw before build finished.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    if (device_) device_->stop();
    if (project_) project_->store().RemoveTempDir();
}

// Parts are created in dependency order. The status bar comes first because every other part
// reports to it, the project commands come before the workspace that shows their store, and the
// device comes after the project it merges results into.
void MainWindow::build() {
    status_ = new StatusBar(*this, prompt_);
    project_ = new ProjectCommands(this, prompt_, *settings_, *status_, options_.storeConfig);
    // Dialogs of the project part go through runModal, so the showModal test seam covers them too.
    project_->runModal = [this](QDialog& d) { runModal(d); };
    project_->onTitleChanged = [this] { NewApplicationTitle(); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    workspace_ = new Workspace(central, project_->store(), prompt_, *status_);
    layout->addWidget(workspace_->pages());
    setCentralWidget(central);
    project_->attach(*workspace_);

    device_ = new DeviceController(this, prompt_, *settings_, *status_, *project_, dataFolder_);
    tables_ = new TableCommands(this, *workspace_, project_->store(), prompt_, *status_);
    // The busy state flows both ways. Table commands mark the device busy, and while the device is
    // busy, edits in the tables and the workspace are locked, so results cannot change while a
    // read merges into them.
    tables_->setBusy = [this](bool busy) { device_->setBusy(busy); };
    device_->onBusyChanged = [this](bool busy) {
        tables_->lockChanges(busy);
        workspace_->lockChanges(busy);
    };

    WindowMenus::Hooks hooks;
    // An action named by a menu is looked up in the project commands first, then in the device
    // controller; if neither has it, the device controller's answer is returned.
    hooks.partAction = [this](const QString& name) {
        QAction* a = project_->action(name);
        return a ? a : device_->action(name);
    };
    // The handler name used for error reports depends on the language chosen, matching the menu
    // command that was used.
    hooks.chooseLanguage = [this](Language lang) {
        guarded(prompt_, lang == Language::Russian ? "ALangRusExecute" : "ALangEngExecute",
                [&] { applyLanguage(lang); });
    };
    hooks.help = [this] { AHelpChmExecute(); };
    hooks.about = [this] {
        // The build date taken from __DATE__ is shown beside the version.
        AboutBox box(this, VARDO_VERSION, __DATE__);
        runModal(box);
    };
    hooks.report = [this] { AReportExecute(); };
    hooks.exportCsv = [this] { tables_->exportCsv(); };
    hooks.showStatistics = [this](bool on) { workspace_->setStatisticsVisible(on); };
    hooks.recentMenu = project_->recentMenu();
    menus_ = new WindowMenus(*this, *settings_, *status_, std::move(hooks));
    project_->followOpenProject(menus_->action("AReport"));
    project_->followOpenProject(menus_->action("AExportCsv"));
    qApp->installEventFilter(this); // Alt+R reads from anywhere in this window
}

ProjectStore& MainWindow::store() {
    return project_->store();
}
DeviceLink& MainWindow::deviceLink() {
    return device_->link();
}
// Searches the menus, then the project commands, the table commands and lastly the device
// controller. The first match wins, so a name defined in two parts resolves to the earlier one,
// and an unknown name gives whatever the device controller returns.
QAction* MainWindow::action(const QString& name) const {
    if (QAction* a = menus_->action(name)) return a;
    if (QAction* a = project_->action(name)) return a;
    if (QAction* a = tables_->action(name)) return a;
    return device_->action(name);
}
QTableView* MainWindow::grid(ResultKind kind) const {
    return workspace_->page(kind).grid();
}
// Index 0 is the project memo. Indexes 1 to 3 map to the result kinds 0 to 2, so i = 2 gives the
// page of ResultKind value 1.
QPlainTextEdit* MainWindow::memo(int i) const {
    return i == 0 ? workspace_->projectMemo() : workspace_->page(static_cast<ResultKind>(i - 1)).memo();
}
QTabWidget* MainWindow::pages() const {
    return workspace_->pages();
}
StatusHistory* MainWindow::statusWindow() const {
    return status_->history();
}
QString MainWindow::generalStatus() const {
    return status_->generalText();
}
bool MainWindow::openFromCommandLine(const QStringList& arguments) {
    // A project recovered at start is not given up for the one named on the command line unasked.
    if (arguments.isEmpty() || project_->store().CheckModifyProject() == Answer::Cancel) return false;
    return project_->openFromCommandLine(arguments);
}

// Tests supply showModal to handle dialogs without a blocking exec.
void MainWindow::runModal(QDialog& dialog) {
    if (options_.showModal)
        options_.showModal(dialog);
    else
        dialog.exec();
}

// ---------------------------------------------------------------- settings

void MainWindow::restoreGeometry() {
    // With no screen, a 1920 by 1080 area at the origin is assumed.
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    const ScreenSize sz{avail.width(), avail.height()};
    const MainWindowGeometry g = readMainWindowGeometry(*settings_, sz);
    // Left and Top are the frame's corner, as saved: the title bar does not push the window up each start.
    resize(g.width, g.height);
    // Saved Left and Top are relative to the available area, so they are added to its origin. For
    // an area starting at y 40, a saved Top of 100 puts the frame at y 140, which mirrors the
    // subtraction in saveSettings.
    move(avail.x() + g.left, avail.y() + g.top);
    // Maximizing comes after resize and move, so the saved size and position become the normal
    // geometry that Qt restores when the window is un-maximized.
    if (g.maximized) setWindowState(Qt::WindowMaximized);
    workspace_->restoreLayout(*settings_, {sz, g.width, g.height});
}

// Runs once from the constructor inside one guarded block, so a failure skips the steps after it
// but does not stop window creation.
void MainWindow::LoadSettings() {
    guarded(prompt_, "LoadSettings", [&] {
        Profile& p = *settings_;
        restoreGeometry();
        // The saved tab is read as text and turned into a StartPage, whose numeric value is used
        // as the page index.
        workspace_->showPage(static_cast<int>(startPageFromText(readSetting(p, "FormMain", "OpenTab"))));
        menus_->load();
        // Projects of an older installation are checked only when that folder was given.
        if (!options_.oldDataFolder.empty())
            CheckOldProjDir(p, prompt_, options_.oldDataFolder, dataFolder_ + "Projects/");
        std::string lastDir = readSetting(p, "Projects", "LastProjectDir");
        // A last folder that is unset or no longer exists falls back to Projects inside the data
        // folder. The fallback is written back only if that folder could be created.
        if (lastDir.empty() || !folderExists(lastDir)) {
            lastDir = dataFolder_ + "Projects/";
            if (CheckAndCreateFolder(lastDir, prompt_)) p.writeString("Projects", "LastProjectDir", lastDir);
        }
        project_->setLastProjectDir(lastDir);
        project_->store().setMinCoverDefault(minCoverSetting(p));
        chooseLanguage();
        status_->setGeneral(QString());
        // Adds one to the start count kept under Config/Uses on each load.
        p.writeInt("Config", "Uses", readSettingInt(p, "Config", "Uses") + 1);
    });
}

// A LangId of First marks the first start and shows the chooser. Any other value applies directly:
// Rus means Russian and everything else means English.
void MainWindow::chooseLanguage() {
    const std::string lang = readSetting(*settings_, "Config", "LangId");
    if (lang != "First") {
        applyLanguage(lang == "Rus" ? Language::Russian : Language::English);
        return;
    }
    // The chooser applies its choice itself, and index 0 means Russian.
    LanguageDialog chooser(this,
                           [this](int l) { applyLanguage(l == 0 ? Language::Russian : Language::English); });
    runModal(chooser);
    // Writing the current language again covers a chooser closed without a choice, so First is
    // replaced and the chooser is not shown at the next start.
    settings_->writeString("Config", "LangId", currentLanguage() == Language::Russian ? "Rus" : "Eng");
}

// Position and size are saved only while the window is not maximized, so a maximized window keeps
// its last normal geometry for the next start.
void MainWindow::saveSettings() {
    Profile& p = *settings_;
    const bool maximized = isMaximized();
    p.writeString("FormMain", "Maximized", maximized ? "1" : "0");
    if (!maximized) {
        // Without a screen, an empty rectangle at 0,0 is subtracted, so the raw coordinates are
        // saved.
        const QRect avail = screen() ? screen()->availableGeometry() : QRect();
        p.writeInt("FormMain", "Left", x() - avail.x()); // the frame's corner
        p.writeInt("FormMain", "Top", y() - avail.y());
        p.writeInt("FormMain", "Width", width());
        p.writeInt("FormMain", "Height", height());
    }
    menus_->save();
    workspace_->saveLayout(p);
    // A current index of -1, meaning no tabs, is raised to 0 before it is converted to a
    // StartPage.
    p.writeString("FormMain", "OpenTab",
                  std::string(startPageText(static_cast<StartPage>(std::max(0, pages()->currentIndex())))));
    status_->saveSettings(p);
}

// ---------------------------------------------------------------- language, title, help

void MainWindow::applyLanguage(Language lang) {
    setCurrentLanguage(lang);
    // The translator is always removed and is installed again only for Russian, so switching to
    // English drops Qt's Russian texts. If the catalog fails to load, Qt's own dialogs stay in
    // English.
    QApplication::removeTranslator(&qtTexts_);
    if (lang == Language::Russian &&
        qtTexts_.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts_);
    // The message asks for a restart, but MenuFill below still updates the texts that the parts of
    // this window own.
    status_->setGeneral(lang == Language::Russian ? "Выбран русский язык. Перезапустите программу"
                                                  : "English is selected. Restart the program");
    settings_->writeString("Config", "LangId", lang == Language::Russian ? "Rus" : "Eng");
    MenuFill();
}

// The title is set first and then each part is retranslated. All steps run in one guarded block,
// so a failure skips the parts after it.
void MainWindow::MenuFill() {
    guarded(prompt_, "MenuFill", [&] {
        NewApplicationTitle();
        menus_->retranslate();
        project_->retranslate();
        device_->retranslate();
        tables_->retranslate();
        workspace_->retranslate();
        status_->retranslate();
    });
}

// The application display name is cleared so that Qt does not add it to the title set here.
void MainWindow::NewApplicationTitle() {
    guarded(prompt_, "NewApplicationTitle", [&] {
        const ProjectStore& s = project_->store();
        const std::string version = versionString(VARDO_VERSION, __DATE__, currentLanguage());
        setWindowTitle(u(applicationTitle(s.projectFile(), s.isModified(), version, currentLanguage())));
        QApplication::setApplicationDisplayName(QString());
    });
}

// Chooses the section by the object name of the active window. The screenshot and status windows
// map to fixed sections, and an open help window keeps its own section. Anything else, including
// the main window, gives comments on the first tab and tables on the others.
QString MainWindow::helpSection() const {
    const QWidget* active = QApplication::activeWindow();
    const QString name = active ? active->objectName() : objectName();
    if (name == "TfrmScreenshot") return "screenshots";
    if (name == "TfrmStatus") return "troubleshooting";
    if (name == "HelpWindow" && help_) return help_->currentSection();
    return pages()->currentIndex() == 0 ? "comments" : "tables";
}

void MainWindow::AReportExecute() {
    guarded(prompt_, "AReportExecute", [&] {
        runReport({this,
                   store(),
                   prompt_,
                   *status_,
                   *settings_,
                   pages(),
                   {grid(ResultKind::H), grid(ResultKind::D), grid(ResultKind::Scan)},
                   workspace_->projectMemo(),
                   [this] {
                       // Comment text typed but not yet written is flushed before the report reads
                       // the comment file, so the report shows the latest text.
                       if (workspace_->commentTimerRunning()) workspace_->writeComments();
                   },
                   icon,
                   [this](QDialog& d) { runModal(d); }});
    });
}

// The section is read before the help window is created or shown, because showing it would make it
// the active window.
void MainWindow::AHelpChmExecute() {
    guarded(prompt_, "AHelpChmExecute", [&] {
        const QString section = helpSection();
        const QString file = helpFile(QString::fromStdString(options_.programFolder), currentLanguage());
        if (file.isEmpty()) {
            prompt_.inform(currentLanguage() == Language::Russian ? "Не найден файл справки"
                                                                  : "The help file was not found");
            return;
        }
        // One help window is kept and reused. QPointer becomes null when that window is destroyed,
        // so a deleted window is created again.
        if (!help_) help_ = new HelpWindow(this, file);
        help_->showSection(section);
        help_->show();
        help_->raise();
        help_->activateWindow();
    });
}

// ---------------------------------------------------------------- window events

void MainWindow::closeEvent(QCloseEvent* event) {
    // The closing_ flag makes any later close event accept at once, without asking again or saving
    // settings a second time.
    if (closing_) return event->accept();
    // A read in progress may be left: the worker stops at its next transfer and what was merged stays.
    if (project_->store().CheckModifyProject() == Answer::Cancel) {
        // Ignoring the event keeps the window open after the user cancels.
        event->ignore();
        return;
    }
    // The flag is set before shutdown, so a waitForDevice loop still running ends at its next
    // poll.
    closing_ = true;
    guarded(prompt_, "FormClose", [&] {
        // The device stops first, so no read writes into the store after the settings are saved
        // and the temporary folder is removed.
        device_->stop();
        saveSettings();
        project_->store().RemoveTempDir();
        status_->detachHistory();
        if (help_) help_->close();
    });
    // The close is accepted even if a step inside guarded failed.
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // status_ is null for events that arrive before build creates it or after a build that failed.
    if (status_) status_->mainWindowResized();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The status bar gets the move as a delta: a move from (100,100) to (130,90) passes (30,-10).
    if (status_) status_->mainWindowMoved(event->pos() - event->oldPos());
}

// Installed on the whole application, the filter sees key presses for every widget. Only presses
// whose top-level window is this one are handled, so Alt+R in another top-level window passes
// through.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt with the Latin R or with the Cyrillic letter on the same key starts a read, so the
        // shortcut works under either keyboard layout. The event is consumed.
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_R || key->key() == kCyrillicKa)) {
            device_->AGaugeReadExecute();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vardo::gui
