#pragma once

#include "GuiPrompt.h"
#include "ResultTableModel.h"

#include "app/Folders.h"
#include "app/Profile.h"
#include "app/RecentProjects.h"
#include "app/StatusSink.h"
#include "app/UsbLog.h"
#include "device/DeviceClient.h"
#include "device/DeviceEvents.h"
#include "device/DeviceLink.h"
#include "device/DeviceMonitor.h"
#include "device/Handover.h"
#include "device/LibUsb.h"
#include "device/USBThread.h"
#include "project/ProjectStore.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;

namespace vardo::gui {

class StatusWindow;
class ScreenshotWindow;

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

// TForm1: the main window. It implements what the core asks of a window: the project store's view and
// view state, the worker's status sink and client.
class MainWindow : public QMainWindow,
                   private ProjectView,
                   private ViewState,
                   private StatusSink,
                   private DeviceClient {
public:
    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    // Test seams: a file dialog (save? initial path -> chosen path, empty on cancel) and how modal
    // dialogs are shown.
    std::function<QString(bool save, const QString& initial)> fileDialog;
    std::function<void(QDialog&)> showModal;

    GuiPrompt& prompt() { return prompt_; }
    ProjectStore& store() { return *store_; }
    Profile& settings() { return *settings_; }
    DeviceLink& deviceLink() { return link_; }
    const std::string& dataFolder() const { return dataFolder_; }
    QAction* action(const QString& name) const { return actions_.value(name); }
    QTableView* grid(ResultKind kind) const { return grids_[static_cast<int>(kind)]; }
    QPlainTextEdit* memo(int i) const {
        return memos_[static_cast<std::size_t>(i)];
    } // 0 project, 1 H, 2 D, 3 Scan
    QTabWidget* pages() const { return pages_; }
    StatusWindow* statusWindow() const { return status_; }
    QString generalStatus() const;
    bool readRunning() const { return busy_; }

    // Commands.
    void ANewFileExecute();
    void AOpenExecute();
    bool openFromCommandLine(const QStringList& arguments);
    void ASaveExecute();
    void ASaveAsExecute();
    void ACloseExecute();
    void ADeleteProjectExecute();
    void AGaugeReadExecute();
    void ASyncDateTimeExecute();
    void AEEPROMReadExecute();
    void AScreenshotExecute();
    void AUndoExecute();
    void ARedoExecute();
    void ALangRusExecute();
    void ALangEngExecute();
    void AHistoryClearExecute();
    void openRecent(const QString& file);
    void MenuFill();
    QString NewApplicationTitle();
    void SetStatusBarGeneral(const QString& text);
    void TimerWriteCommentTimer();
    bool commentTimerRunning() const { return commentTimer_.isActive(); }

    // Waits (processing events) until a device command reports; false on time-out.
    bool waitForDevice(DeviceCommand command, int timeoutMs);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ProjectView
    void titleChanged() override;
    void rowAppended(ResultKind kind, const ResultRecord& record) override;
    void tablesReloaded() override;
    void flushPendingComments() override;
    void undoRedoAvailable(bool undo, bool redo) override;
    void statusText(std::string_view text) override;
    // ViewState
    ViewSnapshot capture() const override;
    void restore(const ViewSnapshot& view) override;
    // StatusSink
    void general(std::string_view text) override;
    void link(std::string_view text) override;
    void history(std::string_view text) override;
    void panel0(std::string_view text) override;
    void panel2(std::string_view text) override;
    void error(std::string_view text) override;
    void progressShow() override;
    void progressSet(int percent) override;
    void progressHide() override;
    void linkColour(LinkColour colour) override;
    // DeviceClient
    void mergeRecord(const ResultRecord& record) override;
    void clearReadCounters() override;
    bool autoClockSetting() override;
    void commandFinished(DeviceCommand command, CommandOutcome outcome) override;
    void showException(std::string_view text) override;

    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildPages();
    void buildStatusBar();
    void LoadSettings();
    void saveSettings();
    void applyLanguage(Language lang);
    void fillRecentMenu(const RecentProjects::Entries& entries);
    void ClearAllTables();
    void setToggle(QAction* action, bool on);
    bool isToggleOn(const QAction* action) const { return action->data().toBool(); }
    void setBusy(bool busy);
    void showSummary();
    void runModal(QDialog& dialog);
    QString chooseSaveName(const QString& initial);
    void afterProjectLoaded();
    void showComment(ResultKind kind, int row);
    void commentEdited(int memo);
    void StringGridScanClick();
    void stopDevice();
    void snapStatus();
    QString fileFilter() const;

    MainWindowOptions options_;
    std::string dataFolder_;
    std::unique_ptr<Profile> settings_;
    std::unique_ptr<RecentProjects> recent_;
    GuiPrompt prompt_;
    std::unique_ptr<ProjectStore> store_;
    std::string lastProjectDir_;

    // device link
    std::unique_ptr<UsbLog> log_;
    std::unique_ptr<LibUsb> usb_;
    DeviceEvents events_;
    DeviceLink link_;
    std::unique_ptr<PumpedHandover> handover_;
    std::unique_ptr<USBThread> worker_;
    std::unique_ptr<DeviceMonitor> monitor_;
    QMap<int, CommandOutcome> finished_;

    // widgets
    QMap<QString, QAction*> actions_;
    QMenu* recentMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMap<QString, QMenu*> menus_;
    QList<QAction*> recentItems_;
    QList<QAction*> skinItems_;
    QTabWidget* pages_ = nullptr;
    std::array<QTableView*, 3> grids_{};
    QTableView* detail_ = nullptr;
    std::array<ResultTableModel*, 3> models_{};
    ScanDetailModel* detailModel_ = nullptr;
    std::array<QPlainTextEdit*, 4> memos_{};
    std::array<QSplitter*, 4> splitters_{}; // H, D, scan vertical (Splitter1), scan horizontal
    QPushButton* sbStatus_ = nullptr;
    QLabel* linkText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* shapeLink_ = nullptr;
    QLabel* panel2_ = nullptr;
    StatusWindow* status_ = nullptr;
    QPointer<ScreenshotWindow> screenshot_;

    // comments
    std::array<bool, 4> pending_{};
    std::array<int, 3> commentRow_{}; // row from 1, 0 none
    bool loadingComment_ = false;
    QTimer commentTimer_;

    bool busy_ = false;
    bool closing_ = false;
    QString skinName_;
    QTranslator qtTexts_; // Qt's own dialogs speak Russian when the program does
};

} // namespace vardo::gui
