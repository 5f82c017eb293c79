#pragma once

#include "device/DeviceClient.h"
#include "device/DeviceLink.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QEventLoop;
class QWidget;

namespace vardo {
class DeviceMonitor;
class DeviceSession;
class PumpedHandover;
class Profile;
class UsbLog;
} // namespace vardo

namespace vardo::gui {

class GuiPrompt;
class ProjectCommands;
class ScreenshotWindow;
class StatusBar;

// The instrument commands of the window (read, clock, screenshot, EEPROM) with their actions. Owns the
// device session: its requests, their completions and the waits for them. Every wait ends — on the
// command's report, on its time-out, or when the window closes.
class DeviceController : public QObject, private DeviceClient {
public:
    DeviceController(QWidget* window, GuiPrompt& prompt, Profile& settings, StatusBar& status,
                     ProjectCommands& project, std::string dataFolder);
    ~DeviceController() override;

    void start(const std::string& libusbPath, std::chrono::milliseconds startDelay);
    // Ends the worker and every wait; safe to call more than once.
    void stop();

    QAction* action(const QString& name) const { return actions_.value(name); }
    DeviceLink& link();
    bool busy() const { return busy_; }
    // While a read, a sort or a deletion runs, nothing else may change the project.
    void setBusy(bool busy);
    std::function<void(bool)> onBusyChanged; // the other parts that change the project follow
    bool autoClock() const;
    void setAutoClock(bool on);
    void retranslate();

    void AGaugeReadExecute();
    void ASyncDateTimeExecute();
    void AEEPROMReadExecute();
    void AScreenshotExecute();

    // Asks for a command and waits (the window stays live) until it reports, timeoutMs passes (0: no
    // time-out) or the window closes; nullopt when no report came.
    std::optional<CommandOutcome> runAndWait(DeviceCommand command, int timeoutMs);

private:
    // DeviceClient, in the window thread
    void mergeRecord(const ResultRecord& record) override;
    void clearReadCounters() override;
    bool autoClockSetting() override;
    void commandFinished(DeviceCommand command, CommandOutcome outcome) override;
    void showException(std::string_view text) override;

    QAction* makeAction(const char* name, int image, void (DeviceController::*run)());
    void warnReadFailed(CommandOutcome outcome);

    struct Wait {
        DeviceCommand command;
        QEventLoop* loop;
        std::optional<CommandOutcome> outcome;
    };

    QWidget* window_;
    GuiPrompt& prompt_;
    Profile& settings_;
    StatusBar& status_;
    ProjectCommands& project_;
    std::string dataFolder_;
    std::unique_ptr<UsbLog> log_;
    std::unique_ptr<PumpedHandover> handover_;
    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<DeviceMonitor> monitor_;
    std::unique_ptr<DeviceLink> idleLink_; // the link state when no session runs
    std::vector<Wait*> waits_;
    QMap<QString, QAction*> actions_;
    QPointer<ScreenshotWindow> screenshot_;
    bool busy_ = false;
    bool stopped_ = false;
};

} // namespace vardo::gui
