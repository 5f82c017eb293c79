#pragma once

#include "GuiPrompt.h"
#include "HelpWindow.h"

#include "app/Folders.h"
#include "app/Profile.h"
#include "device/DeviceLink.h"
#include "project/ProjectStore.h"

#include <QMainWindow>
#include <QPointer>
#include <QTranslator>
#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace vardo::gui {

class DeviceController;
class ProjectCommands;
class StatusBar;
class StatusHistory;
class TableCommands;
class WindowMenus;
class Workspace;

struct MainWindowOptions {
    std::string programFolder;
    DataFolderCandidates dataFolders;
    std::string oldDataFolder;   // projects of an older installation
    std::string oldSettingsFile; // settings of an older installation
    std::string libusbPath;
    StoreConfig storeConfig;
    bool startDevice = true;
    std::chrono::milliseconds workerStartDelay{1000};
    // Test seams, in force from the window's creation on (the first-start chooser is shown then).
    std::function<void(QDialog&)> showModal;
    GuiPrompt::Answerer answerer;
};

// TForm1: the main window. It creates the parts of the window and connects them; each part owns its
// state and its commands.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    GuiPrompt& prompt() { return prompt_; }
    Profile& settings() { return *settings_; }
    const std::string& dataFolder() const { return dataFolder_; }
    ProjectCommands& project() { return *project_; }
    ProjectStore& store();
    DeviceController& device() { return *device_; }
    DeviceLink& deviceLink();
    Workspace& workspace() { return *workspace_; }
    StatusBar& status() { return *status_; }
    WindowMenus& menus() { return *menus_; }
    TableCommands& tables() { return *tables_; }

    // Any action of the window, by name.
    QAction* action(const QString& name) const;
    QTableView* grid(ResultKind kind) const;
    QPlainTextEdit* memo(int i) const; // 0 project, 1 H, 2 D, 3 Scan
    QTabWidget* pages() const;
    StatusHistory* statusWindow() const;
    QString generalStatus() const;
    HelpWindow* helpWindow() const { return help_; }

    bool openFromCommandLine(const QStringList& arguments);
    void applyLanguage(Language lang);
    void MenuFill();
    // The manual at the section of the window that asked (the active one).
    void AHelpChmExecute();
    void AReportExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void LoadSettings();
    void restoreGeometry();
    void chooseLanguage();
    void saveSettings();
    void NewApplicationTitle();
    void runModal(QDialog& dialog);
    QString helpSection() const;

    MainWindowOptions options_;
    GuiPrompt prompt_;
    std::string dataFolder_;
    std::unique_ptr<Profile> settings_;
    StatusBar* status_ = nullptr;
    ProjectCommands* project_ = nullptr;
    Workspace* workspace_ = nullptr;
    DeviceController* device_ = nullptr;
    WindowMenus* menus_ = nullptr;
    TableCommands* tables_ = nullptr;
    QPointer<HelpWindow> help_;
    bool closing_ = false;
    QTranslator qtTexts_; // Qt's own dialogs speak Russian when the program does
};

} // namespace vardo::gui
