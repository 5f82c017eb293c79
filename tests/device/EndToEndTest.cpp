#include "device/DeviceSession.h"

#include "../project/StoreFixture.h"
#include "SimControl.h"
#include "io/File.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace vardo::test {
namespace {

using namespace std::chrono_literals;

std::tm newYearsEve() {
    std::tm t{};
    t.tm_year = 125, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 58;
    return t;
}

bool contains(const std::vector<std::uint8_t>& hay, std::initializer_list<std::uint8_t> needle) {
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
    void start(const std::string& config) {
        sim.configure(config);
        session = std::make_unique<DeviceSession>(SimControl::path(), options);
        session->onRecord([this](const ResultRecord& r) { store.CheckNewResult(r); },
                          [this] { store.clearCounters(); });
    }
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
    void expectConsistent() const {
        for (int k = 0; k < kResultKindCount; ++k)
            expectArchiveMatchesMirror(static_cast<ResultKind>(k));
    }

    SimControl sim;
    WorkerOptions options;
    std::unique_ptr<DeviceSession> session;
};

class EveryVariant : public Device, public ::testing::WithParamInterface<int> {
protected:
    std::string config(const std::string& more = "") const {
        return "variant=" + std::to_string(GetParam()) + ";" + more;
    }
};

TEST_P(EveryVariant, VersionThenReadThenASecondReadThatAddsNothing) {
    start(config("h=12;d=7;runs=3"));
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    EXPECT_EQ(session->link().variant, GetParam());
    EXPECT_TRUE(shown("is connected to the USB port"));

    ASSERT_EQ(read(), CommandOutcome::Done);
    const ReadCounters first = store.counters();
    EXPECT_EQ(first.AddedH, 12u);
    EXPECT_EQ(first.AddedD, 7u);
    EXPECT_EQ(first.AddedScanRuns, 3u);
    EXPECT_EQ(store.scanRunCount(), 3u);
    EXPECT_EQ(first.ScanPointsRead, store.records(ResultKind::Scan).size());
    EXPECT_TRUE(shown("Data Readed (" + std::to_string(12 + 7 + first.ScanPointsRead) + ")"));
    expectConsistent();

    const std::string h = readFile(store.archivePath(ResultKind::H));
    ASSERT_EQ(read(), CommandOutcome::Done);
    const ReadCounters second = store.counters();
    EXPECT_EQ(second.MatchedH, 12u);
    EXPECT_EQ(second.MatchedScanRuns, 3u);
    EXPECT_EQ(second.AddedH + second.AddedD + second.AddedScanRuns, 0u);
    EXPECT_EQ(readFile(store.archivePath(ResultKind::H)), h);
}

TEST_P(EveryVariant, TheClockIsSetWhereTheInstrumentHasOne) {
    start(config());
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    const CommandOutcome o = session->run(DeviceCommand::SetTime, 10s);
    if (GetParam() == 0) {
        EXPECT_EQ(o, CommandOutcome::Unsupported);
        EXPECT_TRUE(shown("Time is not set, not supported by this device"));
        EXPECT_FALSE(contains(sim.written(), {0x0D, 0xF2}));
    } else {
        EXPECT_EQ(o, CommandOutcome::Done);
        EXPECT_TRUE(shown("Time is successful"));
        EXPECT_TRUE(contains(sim.written(), {0x0D, 0xF2, 58, 59, 23, 31, 12, 25}));
    }
}

TEST_P(EveryVariant, TheScreenArrivesWhole) {
    start(config());
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    session->link().imageLength = 0;
    ASSERT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::Done);
    EXPECT_EQ(session->link().imageLength, GetParam() == 0 ? 1024u : 153600u)
        << "variant 0 has the monochrome display";
    EXPECT_TRUE(shown("Screenshot readed"));
    if (GetParam() == 2) {
        EXPECT_TRUE(contains(sim.written(), {0x0C, 0xF3, 0xEF, 0x00})) << "segment 239";
    }
}

TEST_P(EveryVariant, TheEepromIsDumped) {
    start(config("eeprom=256:32"));
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    ASSERT_EQ(session->run(DeviceCommand::EEPROMRd, 10s), CommandOutcome::Done);
    const std::string dump = readFile(dir.file("EEPROM.bin"));
    ASSERT_EQ(dump.size(), 8192u);
    EXPECT_EQ(static_cast<std::uint8_t>(dump[256 + 3]), 7 + 3);
    EXPECT_TRUE(shown("EEPROM-memory of the device is read to file \"EEPROM.bin\""));
}

INSTANTIATE_TEST_SUITE_P(Variants, EveryVariant, ::testing::Values(0, 1, 2));

TEST_F(Device, AColourScreenOfVariantZeroAndAnOversizedOne) {
    start("variant=0;screen=colour");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    ASSERT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::Done);
    EXPECT_EQ(session->link().imageLength, 153600u);
    sim.configure("variant=0;oversize=image");
    ASSERT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::Done);
    EXPECT_EQ(session->link().imageLength, 200000u) << "kept as announced, drawn as monochrome";
}

TEST_F(Device, OrdinalsAreSentLowByteFirst) {
    start("variant=1;h=400;d=0;runs=0");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    ASSERT_EQ(read(), CommandOutcome::Done);
    EXPECT_TRUE(contains(sim.written(), {0x0B, 0xF4, 0x2C, 0x01}));
    EXPECT_EQ(store.records(ResultKind::H).size(), 400u);
}

TEST_F(Device, AnAbsentInstrumentIsReportedAndNothingWaitsForever) {
    start("present=0");
    EXPECT_EQ(session->connect(1s), CommandOutcome::NotFound);
    start("variant=1");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    sim.plug(false);
    EXPECT_EQ(read(), CommandOutcome::NotFound);
    EXPECT_TRUE(shown("Check Connection"));
    EXPECT_EQ(session->run(DeviceCommand::ScreenshotRd, 5s), CommandOutcome::NotFound);
    EXPECT_EQ(session->run(DeviceCommand::EEPROMRd, 5s), CommandOutcome::NotFound);
}

TEST_F(Device, AnInstrumentThatCannotBeOpenedPointsAtThePermission) {
    start("variant=1;noaccess=1");
    EXPECT_EQ(session->connect(), CommandOutcome::NotFound);
    EXPECT_TRUE(shown("install the udev rule 60-vardo.rules"));
    EXPECT_EQ(session->run(DeviceCommand::EEPROMRd, 5s), CommandOutcome::NotFound);
}

TEST_F(Device, NothingNewEndsTheReadAtOnce) {
    start("variant=0;h=0;d=0;runs=0");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    EXPECT_EQ(read(), CommandOutcome::NothingNew);
    EXPECT_TRUE(shown("No new data for reading"));
    EXPECT_FALSE(contains(sim.written(), {0x03, 0xFC})) << "no record step on a closed link";
}

// Malformed replies: no crash, a clear status text, and only the records merged before the fault.
TEST_F(Device, FaultsEndTheReadCleanly) {
    struct Case {
        const char* config;
        CommandOutcome outcome;
        const char* status;
        std::size_t maxRecords;
    };
    const Case cases[] = {
        {"variant=1;timeout=40", CommandOutcome::TransferFailed, "USB communication error (DataRd)", 20},
        {"variant=1;short=14", CommandOutcome::TransferFailed, "USB communication error (DataRd)", 0},
        {"variant=0;short=15", CommandOutcome::TransferFailed, "USB communication error (DataRd)", 6},
        {"variant=1;badcrc=map", CommandOutcome::IntegrityFailure, "CRC Error", 0},
        {"variant=1;badcrc=record:10", CommandOutcome::IntegrityFailure, "CRC16 Error", 10},
        {"variant=1;oversize=chunk", CommandOutcome::TransferFailed, "longer than expected", 0},
        {"variant=1;oversize=record", CommandOutcome::TransferFailed, "longer than expected", 0},
        {"variant=0;oversize=param", CommandOutcome::TransferFailed, "longer than expected", 0},
        {"variant=0;h=1600", CommandOutcome::IntegrityFailure,
         "The number of records exceeds the archive size", 0},
        {"variant=1;unplug=50", CommandOutcome::TransferFailed, "USB communication error (DataRd)", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        ASSERT_TRUE(store.CreateProject(dir.file(std::string("f") + std::to_string(&c - cases) + ".expl")));
        start(c.config);
        ASSERT_EQ(session->connect(), CommandOutcome::Done);
        EXPECT_EQ(read(), c.outcome);
        EXPECT_TRUE(shown(c.status));
        EXPECT_LE(recordsInProject(), c.maxRecords);
        const ReadCounters& n = store.counters();
        EXPECT_EQ(store.records(ResultKind::H).size(), n.AddedH);
        expectConsistent();
    }
}

TEST_F(Device, AVariantZeroRecordWithABadCheckWordIsSkipped) {
    start("variant=0;h=5;d=0;runs=0;badcrc=record:2");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    EXPECT_EQ(read(), CommandOutcome::Done);
    EXPECT_EQ(store.records(ResultKind::H).size(), 4u);
}

TEST_F(Device, ScreenAndEepromFaults) {
    start("variant=2;badcrc=segment:5");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    session->link().imageLength = 0;
    EXPECT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::IntegrityFailure);
    EXPECT_EQ(session->link().imageLength, 0u) << "a partial image is never shown";

    writeFile(dir.file("EEPROM.bin"), "previous dump");
    for (const char* config :
         {"variant=1;eeprom=600:4", "variant=1;eeprom=256:0", "variant=1;eeprom=256:4;timeout=3"}) {
        sim.configure(config);
        EXPECT_NE(session->run(DeviceCommand::EEPROMRd, 10s), CommandOutcome::Done) << config;
        EXPECT_EQ(readFile(dir.file("EEPROM.bin")), "previous dump") << config;
    }
}

TEST_F(Device, StoppingInTheMiddleOfALongReadIsQuickAndLeavesTheProjectConsistent) {
    start("variant=1;h=2000;d=1000;runs=30;latency_us=100");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    std::atomic<int> merged{0};
    session->onRecord(
        [&](const ResultRecord& r) {
            store.CheckNewResult(r);
            ++merged;
        },
        [] {});
    sim.configure("variant=1;h=2000;d=1000;runs=30;latency_us=100");
    std::thread reader([&] { session->run(DeviceCommand::DataRd, 60s); });
    while (merged < 300)
        std::this_thread::sleep_for(1ms);
    const auto t0 = std::chrono::steady_clock::now();
    session->stop();
    const auto took = std::chrono::steady_clock::now() - t0;
    reader.join();
    EXPECT_LT(took, 1s);
    EXPECT_LT(merged.load(), 3840);
    expectConsistent();
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    const std::size_t count = recordsInProject();
    ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    EXPECT_EQ(recordsInProject(), count);
}

} // namespace
} // namespace vardo::test
