/*
 * Test fixture that joins a project store taken from StoreTest, the USB simulator and a
 * DeviceSession. start() configures the simulator and builds a new session whose records merge
 * into the store. read() runs one data read and then builds the scan index. All pauses are zero so
 * tests run quickly, the EEPROM dump goes into the test directory, and local time is fixed so the
 * clock bytes can be checked.
 */
#pragma once

#include "device/DeviceSession.h"

#include "../project/StoreFixture.h"
#include "SimControl.h"
#include "StatusLog.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace vardo::test {

using namespace std::chrono_literals;

// tm_year counts from 1900 and tm_mon from 0, so these fields give a fixed time two seconds before
// midnight on the last day of the year.
inline std::tm newYearsEve() {
    std::tm t{};
    t.tm_year = 125, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 58;
    return t;
}

// True when the bytes appear in this exact order anywhere in the written data.
inline bool contains(const std::vector<std::uint8_t>& hay, std::initializer_list<std::uint8_t> needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// A project, the simulator and a device session whose records merge into the project.
class Device : public StoreTest {
protected:
    Device() {
        newProject();
        options.startDelay = 0ms;
        options.screenPause = 0ms;
        options.errorPause = 0ms;
        options.eepromPath = dir.file("EEPROM.bin");
        options.localTime = newYearsEve;
    }
    // Status texts are cleared, so shown() and last() see only this session, and the previous
    // session object is destroyed by the reset. The first callback merges each record into the
    // store, and the second clears the store's counters.
    void start(const std::string& config) {
        sim.configure(config);
        status.clear();
        session =
            std::make_unique<DeviceSession>(SimControl::path(), options, SessionHooks{nullptr, &status});
        session->onRecord([this](const ResultRecord& r) { store.CheckNewResult(r); },
                          [this] { store.clearCounters(); });
    }
    // The counters are cleared first, so they describe only this read. The scan index is rebuilt
    // after every read, whatever its outcome.
    CommandOutcome read() {
        store.clearCounters();
        const CommandOutcome o = session->run(DeviceCommand::DataRd, 30s);
        store.ArchScanIndCreate();
        return o;
    }
    std::size_t recordsInProject() const {
        return store.records(ResultKind::H).size() + store.records(ResultKind::D).size() +
               store.records(ResultKind::Scan).size();
    }
    bool shown(const std::string& fragment) const {
        for (const auto& t : session->statusTexts())
            if (t.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Every kind's archive must equal its in-memory mirror; faulty reads are checked the same way.
    void expectConsistent() const {
        for (int k = 0; k < kResultKindCount; ++k)
            expectArchiveMatchesMirror(static_cast<ResultKind>(k));
    }

    SimControl sim;
    StatusLog status;
    WorkerOptions options;
    std::unique_ptr<DeviceSession> session;
};

} // namespace vardo::test
