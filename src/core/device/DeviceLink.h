#pragma once

#include "device/Protocol.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace vardo {

inline constexpr std::size_t kScreenImageBytes = protocol::kScreenBytes;

enum class DeviceCommand { PresenceCheck, RdVersion, SetTime, DataRd, ScreenshotRd, EEPROMRd };

// How a command ended; carried with its completion so that no wait depends on success alone.
enum class CommandOutcome : int {
    Done,
    NotConnected,     // nothing was sent
    NotFound,         // the instrument is not on the bus
    NothingNew,       // an archive read found no new records
    IntegrityFailure, // a check value, a size or a length from the instrument was wrong
    TransferFailed,
    Unsupported, // the instrument does not have the command (the clock of a variant-0 instrument)
    FileError,   // the EEPROM dump could not be stored
    Stopped,     // the program is closing
    Unplugged,   // the instrument left the bus during the command
    TimedOut,    // the caller stopped waiting (a session's run ends the worker then)
};

// State shared by the device worker and the window.
struct DeviceLink {
    std::atomic<bool> connected{false}; // written by the window thread only (in hand-overs)
    std::atomic<int> variant{0};        // protocol variant, set by each version read

    // The screen image: written between "ScreenRdEvent" and "ScrReadedEvent", read after.
    std::array<std::uint8_t, kScreenImageBytes> image{};
    std::atomic<std::uint32_t> imageLength{0};

    std::atomic<CommandOutcome> dataOutcome{CommandOutcome::Done};
    std::atomic<CommandOutcome> screenOutcome{CommandOutcome::Done};
    std::atomic<CommandOutcome> eepromOutcome{CommandOutcome::Done};

    std::string versionText() const {
        std::lock_guard lock(mutex);
        return version;
    }
    void setVersionText(std::string text) {
        std::lock_guard lock(mutex);
        version = std::move(text);
    }
    // What the last command that failed showed as its failure; empty after a command that succeeded.
    std::string failureText() const {
        std::lock_guard lock(mutex);
        return failure;
    }
    void setFailureText(std::string text) {
        std::lock_guard lock(mutex);
        failure = std::move(text);
    }

private:
    mutable std::mutex mutex;
    std::string version;
    std::string failure;
};

} // namespace vardo
