#pragma once

#include "app/StatusSink.h"
#include "device/DeviceClient.h"
#include "device/DeviceEvents.h"
#include "device/DeviceLink.h"
#include "device/Handover.h"
#include "device/LibUsb.h"
#include "device/Protocol.h"
#include "device/StepResult.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vardo {

struct WorkerOptions {
    std::chrono::milliseconds startDelay{1000};
    std::chrono::milliseconds screenPause{300}; // the instrument needs it before a variant-0 image
    std::chrono::milliseconds errorPause{100};
    std::string eepromPath = "EEPROM.bin";
    std::function<std::tm()> localTime; // the clock sent to the instrument; empty: the computer's
};

// The device worker: the only thread that talks to the instrument. It serves the request events in
// priority order and reaches the window only through hand-overs.
class USBThread {
public:
    USBThread(LibUsb& usb, DeviceEvents& events, DeviceLink& link, Handover& handover, StatusSink& status,
              DeviceClient& client, WorkerOptions options = {});
    ~USBThread();
    USBThread(const USBThread&) = delete;
    USBThread& operator=(const USBThread&) = delete;

    // Ends the worker: the current command stops at its next transfer or record, hand-overs return at
    // once, and the thread is joined. Safe to call more than once.
    void stop();
    bool isRunning() const { return thread_.joinable() && !finished_; }

    // The 6-byte clock payload for a local time.
    static std::array<std::uint8_t, protocol::kClockPayload> clockPayload(const std::tm& local);
    // Protocol variant from the version text: a digit at position 11 gives 1, 'M' gives 2, else 0.
    static int variantOf(const std::string& version);

private:
    struct Command;
    void Execute();
    void serve(const Command& command);
    void presenceCheck();
    StepResult RdVersionCmd();
    StepResult DataRd();
    StepResult SetTime();
    StepResult ScreenshotRd();
    StepResult EEPROMRd();
    void Error(const char* name, StepResult& result);
    void DeviceNotFound();
    // Loads the library when it is not loaded yet; a failure is shown (quietly: only the first time).
    bool libraryReady(bool quiet);
    // FindDevice with the report of a failure: "Check Connection", or the missing permission.
    bool findInstrument();
    // The same for the screen and EEPROM commands: the failure is a status text, pending requests stay.
    bool findInstrumentShown();
    // A user's command with the link down: "Check Connection".
    StepResult notConnected();
    // The requests that a failed search dropped are reported, so that nobody waits for them.
    void reportDropped(const std::vector<DeviceEvent>& dropped);

    // Archive read steps.
    bool beginParameterStep();                     // found: "Reading parameters..."
    StepResult announceCount(std::uint32_t count); // Done when there are records to fetch
    StepResult paramStep0();
    StepResult recordStep0();
    StepResult paramStep12();
    StepResult recordStep12();
    StepResult imageRead0();
    StepResult segmentRead();
    // The check's own text, then the outdated-protocol text; returns the integrity failure.
    StepResult integrityFailure(int text);

    // Hand-overs.
    bool handover(const std::function<void()>& fn);
    void ShowStatus() {
        handover([&] { status_.general(statusText_); });
    }
    void ShowHistory() {
        handover([&] { status_.history(statusText_); });
    }
    void ShowPanel0() {
        handover([&] { status_.panel0(statusText_); });
    }
    void ShowLink() {
        handover([&] { status_.link(statusText_); });
    }
    void ProgressShow() {
        handover([&] { status_.progressShow(); });
    }
    void ProgressSet() {
        handover([&] { status_.progressSet(progress_); });
    }
    void ProgressHide() {
        handover([&] { status_.progressHide(); });
    }
    void Link(LinkColour c) {
        handover([&] { status_.linkColour(c); });
    }
    void DeviceAttached();
    void DeviceDetached();
    void finished(DeviceCommand command, CommandOutcome outcome);
    // After a command and its error report: the outcome and the failure text reach the link, the
    // completion event and the client.
    void complete(DeviceCommand command, CommandOutcome outcome);
    void setStatus(std::string_view text) { statusText_ = std::string(text); }
    void setStatus(int deviceText);
    // The status text that ends a failed command; it is also what the link keeps as the failure.
    void showFailure(const std::string& text);

    // Transfers that refuse to start once the worker is stopping. Exact: a short transfer is a failure.
    bool send(const std::uint8_t* bytes, std::uint32_t count);
    template <std::size_t N> bool send(const std::array<std::uint8_t, N>& bytes) {
        return send(bytes.data(), static_cast<std::uint32_t>(N));
    }
    bool receive(void* buffer, std::uint32_t count);
    bool receiveLength(std::uint32_t& length);
    // The failure of the last transfer, with the code the system reports for it.
    StepResult failed(unsigned code) const;
    bool sleepFor(std::chrono::milliseconds ms); // false when stopping

    LibUsb& usb_;
    DeviceEvents& events_;
    DeviceLink& link_;
    Handover& handover_;
    StatusSink& status_;
    DeviceClient& client_;
    WorkerOptions options_;

    std::string statusText_;
    std::string failureText_;    // the failure the current command has shown
    bool linkPanelBusy_ = false; // "Reading parameters..." is in the link panel
    bool libraryReported_ = false;
    int lastTransfer_ = 0; // the libusb result of the last transfer
    std::uint16_t recordCount_ = 0;
    int progress_ = 0;
    std::array<std::uint8_t, protocol::kVersionBuffer> versionBuffer_{};
    std::array<std::uint8_t, protocol::kReplyBuffer> replyBuffer_{};
    std::array<std::uint8_t, protocol::kParameterBlock> parameterBlock_{};
    std::array<std::uint8_t, protocol::kRecordReply> recordReply_{};

    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepCv_;
    std::thread thread_;
};

} // namespace vardo
