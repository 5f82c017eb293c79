// The instrument commands of the main window and the device worker's client side.
#include "MainWindow.h"

#include "ScreenshotWindow.h"

#include "app/Titles.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>

namespace vardo::gui {

namespace {
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
} // namespace

// Runs a local event loop until the worker's report for this command is in finished_, the window
// starts closing, or the timeout passes. A timeoutMs of 0 or less waits without limit. The loop is
// polled every 5 ms. Returns whether the report arrived, so a timeout or a close gives false.
bool MainWindow::waitForDevice(DeviceCommand command, int timeoutMs) {
    const int key = static_cast<int>(command);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutMs > 0) timer.start(timeoutMs);
    // Poll the report between events: hand-overs run in this loop, one of them delivers the report.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished_.contains(key) || closing_) loop.quit();
    });
    poll.start(5);
    // A report that is already there returns at once without entering the loop.
    if (!finished_.contains(key)) loop.exec();
    return finished_.contains(key);
}

// While the device works, disables the project, undo, read and clear-history commands and every
// recent-project item.
void MainWindow::setBusy(bool busy) {
    busy_ = busy;
    for (const char* name : {"ANewFile", "AOpen", "ASave", "ASaveAs", "AClose", "ADeleteProject", "AUndo",
                             "ARedo", "AGaugeRead", "AHistoryClear"})
        action(name)->setEnabled(!busy);
    for (QAction* item : recentItems_)
        item->setEnabled(!busy);
    // On leaving the busy state, undo and redo are set from the store rather than simply enabled,
    // since either may have nothing to do.
    if (!busy) undoRedoAvailable(store_->canUndo(), store_->canRedo());
}

void MainWindow::AGaugeReadExecute() {
    guarded(prompt_, "AGaugeReadExecute", [&] {
        // A read starts only when nothing is busy, a worker exists, the user does not cancel over
        // unsaved changes, and the link is connected.
        if (busy_ || !worker_) return;
        if (store_->CheckModifyProject() == Answer::Cancel) return;
        if (!link_.connected) return;
        bool newProject = false;
        // With no project open, one is created under a generated name in the last folder. Its file
        // is removed and written again by Save as at the end of the read.
        if (!store_->isOpen()) {
            const std::string name = ProjectStore::GetNewProjName(lastProjectDir_);
            if (store_->CreateProject(name)) {
                removeFile(name); // written again by "Save project as" after the read
                SetStatusBarGeneral(u(messageText(msg::NewProjectCreated)) + NewApplicationTitle() + "\"");
            }
            ClearAllTables();
            // Without a project the results would have nowhere to go; the store has said why.
            if (!store_->isOpen()) return;
            newProject = true;
        }
        store_->clearCounters();
        SetStatusBarGeneral(currentLanguage() == Language::Russian ? "Чтение из прибора"
                                                                   : "Read from instrument");
        const UndoTexts texts = undoTexts(UndoableOperation::Read, currentLanguage());
        // An undo point is saved before the read, so the whole read can be undone as one step.
        store_->UndoSave(texts.afterUndo, texts.afterRedo, texts.undoTooltip, texts.redoTooltip);

        setBusy(true);
        // The old report is removed before signalling, so a report from an earlier read cannot end
        // this wait at once.
        finished_.remove(static_cast<int>(DeviceCommand::DataRd));
        events_.set(DeviceEvent::DataRdEvent);
        // Waits without a time limit: only the worker's report or closing ends it.
        waitForDevice(DeviceCommand::DataRd, 0);
        setBusy(false);
        // After a close, the window is being torn down, so the steps after the read are skipped.
        if (closing_) return;

        // The scan index is rebuilt before the scan table reloads, and the detail view then
        // follows the selected run.
        store_->ArchScanIndCreate();
        models_[2]->reload();
        StringGridScanClick();
        if (store_->counters().AppendFailed)
            SetStatusBarGeneral(u(kStoreTexts[storetext::AppendFailed]) +
                                QString(" (%1)").arg(store_->counters().AppendFailed));
        showSummary();
        // A project created for this read gets its chosen file name only now.
        if (newProject) ASaveAsExecute();
    });
}

void MainWindow::ASyncDateTimeExecute() {
    guarded(prompt_, "ASyncDateTimeExecute", [&] {
        // Clock sync is only signalled; there is no busy check and no wait.
        if (link_.connected) events_.set(DeviceEvent::SyncDateTime);
    });
}

void MainWindow::AEEPROMReadExecute() {
    guarded(prompt_, "AEEPROMReadExecute", [&] {
        if (busy_ || !worker_) return;
        setBusy(true);
        finished_.remove(static_cast<int>(DeviceCommand::EEPROMRd));
        events_.set(DeviceEvent::EEPROMRdEvent);
        waitForDevice(DeviceCommand::EEPROMRd, 0);
        setBusy(false);
    });
}

void MainWindow::AScreenshotExecute() {
    guarded(prompt_, "AScreenshotExecute", [&] {
        // A later call brings the open screenshot window forward and asks it for a new picture
        // instead of creating another.
        if (screenshot_) {
            screenshot_->raise();
            screenshot_->activateWindow();
            screenshot_->BtnGetPictureClick();
            return;
        }
        screenshot_ = new ScreenshotWindow(
            this, *settings_, dataFolder_, link_, events_,
            [this](int timeout) {
                // The report of an earlier read must not end this wait.
                finished_.remove(static_cast<int>(DeviceCommand::ScreenshotRd));
                events_.set(DeviceEvent::ScreenRdEvent);
                return waitForDevice(DeviceCommand::ScreenshotRd, timeout);
            },
            [this](const QString& t) { SetStatusBarGeneral(t); }, prompt_);
        screenshot_->show();
    });
}

// ---------------------------------------------------------------- DeviceClient (window thread)

void MainWindow::mergeRecord(const ResultRecord& record) {
    store_->CheckNewResult(record);
}
void MainWindow::clearReadCounters() {
    store_->clearCounters();
}
bool MainWindow::autoClockSetting() {
    // Tells the worker whether the AClockSynchroAuto action is on.
    return isToggleOn(action("AClockSynchroAuto"));
}
void MainWindow::commandFinished(DeviceCommand command, CommandOutcome outcome) {
    // The stored outcome is what waitForDevice looks for, keyed by the command's integer value.
    finished_[static_cast<int>(command)] = outcome;
}
void MainWindow::showException(std::string_view text) {
    prompt_.inform(text);
}

} // namespace vardo::gui
