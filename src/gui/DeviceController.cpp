/*
 * Connects the window's device actions to a DeviceSession. start creates the USB log, a hand-over
 * pumped from the GUI event loop, the session, and a monitor that rechecks the connection; stop,
 * also run by the destructor, tears them down. Commands that need a result go through runAndWait.
 * It spins a nested event loop until commandFinished, called by the session, delivers the outcome.
 * busy_ keeps a read and an EEPROM read from overlapping.
 */
#include "DeviceController.h"

#include "GuiPrompt.h"
#include "Icons.h"
#include "ProjectCommands.h"
#include "ScreenshotWindow.h"
#include "StatusBar.h"

#include "app/Folders.h"
#include "app/SettingsKeys.h"
#include "app/UsbLog.h"
#include "device/DeviceMonitor.h"
#include "device/DeviceSession.h"
#include "device/Handover.h"
#include "text/Messages.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>

namespace vardo::gui {

namespace {
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
std::string pick(const char* russian, const char* english) {
    // Chooses by the language in effect at the call, so a text built before a switch keeps the old
    // language.
    return currentLanguage() == Language::Russian ? russian : english;
}
} // namespace

DeviceController::DeviceController(QWidget* window, GuiPrompt& prompt, Profile& settings, StatusBar& status,
                                   ProjectCommands& project, std::string dataFolder)
    : QObject(window), window_(window), prompt_(prompt), settings_(settings), status_(status),
      project_(project), dataFolder_(std::move(dataFolder)), idleLink_(std::make_unique<DeviceLink>()) {
    makeAction("AGaugeRead", 3, &DeviceController::AGaugeReadExecute)->setShortcut(QKeySequence("Ctrl+R"));
    makeAction("AScreenshot", 12, &DeviceController::AScreenshotExecute);
    makeAction("ASyncDateTime", 14, &DeviceController::ASyncDateTimeExecute);
    makeAction("AEEPROMRead", 17, &DeviceController::AEEPROMReadExecute);
    auto* clock = new QAction(this);
    clock->setObjectName("AClockSynchroAuto");
    actions_["AClockSynchroAuto"] = clock;
    // The on/off state lives in the action's data, and each toggle is written straight to
    // Config/ClockSynchro.
    connect(clock, &QAction::triggered, this, [this] {
        setAutoClock(!autoClock());
        settings_.writeFlag("Config", "ClockSynchro", autoClock());
    });
    setAutoClock(readSettingFlag(settings, "Config", "ClockSynchro"));
    const bool eeprom = readSettingFlag(settings, "Debug", "EEPROM");
    // The EEPROM read is only offered when the Debug/EEPROM flag is set.
    action("AEEPROMRead")->setVisible(eeprom);
}

DeviceController::~DeviceController() {
    stop();
}

QAction* DeviceController::makeAction(const char* name, int image, void (DeviceController::*run)()) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    a->setIcon(icon(image));
    // Each action calls its member through the pointer run. actions_ keeps the action under its
    // object name for later lookups by name.
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    actions_[name] = a;
    return a;
}

void DeviceController::start(const std::string& libusbPath, std::chrono::milliseconds startDelay) {
    log_ = std::make_unique<UsbLog>(&settings_, dataFolder_ + kUsbLogFileName);
    log_->LogBegin();
    // A hand-over request does not pump at once. It queues a call on this object's event loop,
    // which then pumps for 15 ms; the call is skipped if no hand-over exists by then.
    handover_ = std::make_unique<PumpedHandover>([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (handover_) handover_->pumpFor(std::chrono::milliseconds(15));
            },
            Qt::QueuedConnection);
    });
    WorkerOptions worker;
    worker.startDelay = startDelay;
    worker.eepromPath = dataFolder_ + "EEPROM.bin";
    SessionHooks hooks;
    hooks.handover = handover_.get();
    hooks.status = &status_;
    hooks.client = this;
    hooks.log = log_.get();
    session_ = std::make_unique<DeviceSession>(libusbPath, worker, hooks);
    // The connection is checked once at start, then again on each monitor notification.
    session_->checkConnection();
    monitor_ = std::make_unique<DeviceMonitor>([this] {
        if (session_) session_->checkConnection();
    });
}

void DeviceController::stop() {
    // This is set first so that runAndWait refuses new waits, and a read that returns afterwards
    // does not go on to report.
    stopped_ = true;
    monitor_.reset();
    if (session_) session_->stop(); // shuts the hand-overs down first, so a waiting worker is released
    // Every nested loop still waiting is ended, and those waits return without an outcome.
    for (Wait* w : waits_)
        w->loop->quit();
}

DeviceLink& DeviceController::link() {
    // Before start, callers get idleLink_, a DeviceLink that no session drives.
    return session_ ? session_->link() : *idleLink_;
}

bool DeviceController::autoClock() const {
    return action("AClockSynchroAuto")->data().toBool();
}

void DeviceController::setAutoClock(bool on) {
    QAction* a = action("AClockSynchroAuto");
    a->setData(on);
    a->setIcon(icon(on ? 15 : 16));
}

void DeviceController::retranslate() {
    const std::pair<const char*, msg::Id> captions[] = {{"AGaugeRead", msg::Read},
                                                        {"AScreenshot", msg::Screenshot},
                                                        {"ASyncDateTime", msg::TimeSync},
                                                        {"AEEPROMRead", msg::EepromRead},
                                                        {"AClockSynchroAuto", msg::AutoClock}};
    for (const auto& [name, k] : captions) {
        action(name)->setText(u(messageText(k)));
        action(name)->setToolTip(u(messageText(k)));
    }
}

void DeviceController::setBusy(bool busy) {
    busy_ = busy;
    // Only reading and the EEPROM read are blocked; screenshot and time sync stay enabled.
    action("AGaugeRead")->setEnabled(!busy);
    action("AEEPROMRead")->setEnabled(!busy);
    project_.setBusy(busy);
    if (onBusyChanged) onBusyChanged(busy);
}

// ---------------------------------------------------------------- waits

std::optional<CommandOutcome> DeviceController::runAndWait(DeviceCommand command, int timeoutMs) {
    // With no session, or after stop, nothing is sent and the result is empty.
    if (!session_ || stopped_) return std::nullopt;
    QEventLoop loop;
    Wait wait{command, &loop, std::nullopt};
    // The Wait lives on this stack frame. It is listed before the request goes out, so a finish
    // reported during request is not missed, and it is removed before the frame ends.
    waits_.push_back(&wait);
    session_->request(command);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timeout of 0 or less waits with no limit. When the timer fires, the outcome stays empty.
    if (timeoutMs > 0) timer.start(timeoutMs);
    loop.exec(); // hand-overs run here; the one that reports the command ends it
    std::erase(waits_, &wait);
    return wait.outcome;
}

void DeviceController::commandFinished(DeviceCommand command, CommandOutcome outcome) {
    for (Wait* w : waits_) {
        // Every waiting call for this command that has no outcome yet gets this one. Waits for
        // other commands are left alone.
        if (w->command != command || w->outcome) continue;
        w->outcome = outcome;
        w->loop->quit();
    }
}

void DeviceController::mergeRecord(const ResultRecord& record) {
    project_.store().CheckNewResult(record);
}
void DeviceController::clearReadCounters() {
    project_.store().clearCounters();
}
bool DeviceController::autoClockSetting() {
    return autoClock();
}
void DeviceController::showException(std::string_view text) {
    prompt_.inform(text);
}

// ---------------------------------------------------------------- commands

void DeviceController::AGaugeReadExecute() {
    guarded(prompt_, "AGaugeReadExecute", [&] {
        if (busy_ || !session_) return;
        setBusy(true);
        if (!link().connected) {
            // When not connected, the read is still requested so the worker reports the reason,
            // and the project is not touched.
            runAndWait(DeviceCommand::DataRd, 0); // the worker says why nothing can be read
            setBusy(false);
            return;
        }
        bool newProject = false;
        // beginRead may refuse the read. The newProject flag it fills in is handed back to
        // endRead.
        if (!project_.beginRead(newProject)) {
            setBusy(false);
            return;
        }
        // An empty result, from stop or a timeout, counts as Stopped.
        const CommandOutcome outcome = runAndWait(DeviceCommand::DataRd, 0).value_or(CommandOutcome::Stopped);
        setBusy(false);
        // After stop, nothing is reported and endRead is not called.
        if (stopped_) return;
        warnReadFailed(outcome);
        project_.endRead(outcome, newProject);
    });
}

void DeviceController::warnReadFailed(CommandOutcome outcome) {
    // Only a transfer failure, a failed check or an unplug is reported; any other outcome passes
    // silently.
    if (outcome != CommandOutcome::TransferFailed && outcome != CommandOutcome::IntegrityFailure &&
        outcome != CommandOutcome::Unplugged)
        return;
    // The worker's own words for what failed; the outcome's kind when it had none.
    std::string what = link().failureText();
    if (what.empty())
        what = outcome == CommandOutcome::IntegrityFailure
                   ? pick("данные прибора не прошли проверку", "the instrument's data failed their check")
               : outcome == CommandOutcome::Unplugged
                   ? pick("прибор отключен", "the instrument was disconnected")
                   : pick("ошибка связи по USB", "a USB transfer failed");
    prompt_.ask(pick("Считывание не завершено: ", "The read did not complete: ") + what +
                    pick(".\nРезультаты, считанные до сбоя, сохранены в проекте.",
                         ".\nThe results read before the failure are kept in the project."),
                Buttons::Ok, Answer::Ok, Icon::Warning);
}

void DeviceController::ASyncDateTimeExecute() {
    guarded(prompt_, "ASyncDateTimeExecute", [&] {
        // The request is sent without waiting and without the busy check, so it can go out during
        // a read.
        if (session_) session_->request(DeviceCommand::SetTime); // not connected: the worker says so
    });
}

void DeviceController::AEEPROMReadExecute() {
    guarded(prompt_, "AEEPROMReadExecute", [&] {
        if (busy_ || !session_) return;
        setBusy(true);
        runAndWait(DeviceCommand::EEPROMRd, 0);
        setBusy(false);
    });
}

void DeviceController::AScreenshotExecute() {
    guarded(prompt_, "AScreenshotExecute", [&] {
        // There is only one screenshot window. A second use brings it forward and asks it for a
        // new picture.
        if (screenshot_) {
            screenshot_->raise();
            screenshot_->activateWindow();
            screenshot_->BtnGetPictureClick();
            return;
        }
        // The window reads through link(), requests pictures through runAndWait with its own
        // timeout, and writes to the status bar.
        screenshot_ = new ScreenshotWindow(
            window_, settings_, dataFolder_, link(),
            [this](int timeout) { return runAndWait(DeviceCommand::ScreenshotRd, timeout); },
            [this](const QString& t) { status_.setGeneral(t); }, prompt_);
        screenshot_->show();
    });
}

} // namespace vardo::gui
