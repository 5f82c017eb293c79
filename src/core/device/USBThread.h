#pragma once

#include "app/StatusSink.h"
#include "device/DeviceClient.h"
#include "device/DeviceEvents.h"
#include "device/DeviceLink.h"
#include "device/Handover.h"
#include "device/LibUsb.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vardo {

struct WorkerOptions {
    std::chrono::milliseconds startDelay{1000};
    std::chrono::milliseconds libraryRetry{1000};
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
    static std::array<std::uint8_t, 6> clockPayload(const std::tm& local);
    // Protocol variant from the version text: a digit at position 11 gives 1, 'M' gives 2, else 0.
    static int variantOf(const std::string& version);

private:
    void Execute();
    void presenceCheck();
    unsigned RdVersionCmd();
    unsigned DataRd();
    unsigned SetTime();
    unsigned ScreenshotRd();
    unsigned EEPROMRd();
    void Error(const char* name);
    void DeviceNotFound();
    // FindDevice with the report of a failure: "Check Connection", or the missing permission.
    bool findInstrument();
    // The same for the screen and EEPROM commands: the failure is a status text, pending requests stay.
    bool findInstrumentShown();

    // Archive read steps; `fetch` says whether the record step has anything to do.
    bool beginParameterStep();               // connected and found: "Reading parameters..."
    bool announceCount(std::uint32_t count); // the new-record count; false when there is nothing to fetch
    unsigned paramStep0(bool& fetch);
    unsigned recordStep0();
    unsigned paramStep12(bool& fetch);
    unsigned recordStep12();
    unsigned imageRead0();
    unsigned segmentRead();
    void integrityFailure(int text);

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
    // After a command and its error report: the outcome reaches the link, the completion event and the
    // client.
    void complete(DeviceCommand command);
    void setStatus(std::string_view text) { statusText_ = std::string(text); }
    void setStatus(int deviceText);

    // Transfers that refuse to start once the worker is stopping. Exact: a short transfer is a failure.
    bool send(const std::uint8_t* bytes, std::uint32_t count);
    bool receive(void* buffer, std::uint32_t count);
    bool receiveLength(std::uint32_t& length);
    bool sleepFor(std::chrono::milliseconds ms); // false when stopping

    LibUsb& usb_;
    DeviceEvents& events_;
    DeviceLink& link_;
    Handover& handover_;
    StatusSink& status_;
    DeviceClient& client_;
    WorkerOptions options_;

    std::string statusText_;
    std::uint16_t recordCount_ = 0;
    CommandOutcome stepOutcome_ = CommandOutcome::Done; // how a step that returned 0 ended
    CommandOutcome outcome_ = CommandOutcome::Done;     // how the current command ended
    int progress_ = 0;
    std::array<std::uint8_t, 64> versionBuffer_{};
    std::array<std::uint8_t, 512> replyBuffer_{};
    std::array<std::uint8_t, 15848> parameterBlock_{};
    std::array<std::uint8_t, 28> recordReply_{};

    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepCv_;
    std::thread thread_;
};

} // namespace vardo
