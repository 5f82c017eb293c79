/*
 * Drives DeviceSession against the simulator end to end through the Device fixture. It covers
 * connecting, reading records into a project, setting the clock, screenshots and EEPROM dumps for
 * each of three variants, then an absent or inaccessible instrument, malformed replies, bad check
 * words, a stop and a wait that runs out. The simulator text sets the variant, record counts and
 * injected faults. sim.written() returns the bytes the session sent, so tests check command bytes
 * as well as outcomes and status texts. After each faulty read the project must still match its
 * archives.
 */
#include "DeviceFixture.h"
#include "io/File.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace vardo::test {
namespace {

class EveryVariant : public Device, public ::testing::WithParamInterface<int> {
protected:
    // The current parameter becomes the variant, and further settings follow after the semicolon.
    std::string config(const std::string& more = "") const {
        return "variant=" + std::to_string(GetParam()) + ";" + more;
    }
};

TEST_P(EveryVariant, VersionThenReadThenASecondReadThatAddsNothing) {
    // 12 H records, 7 D records and 3 scan runs; the scan runs hold several points each.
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
    // The status text counts every record read: 12 + 7 + the number of scan points.
    EXPECT_TRUE(shown("Data Readed (" + std::to_string(12 + 7 + first.ScanPointsRead) + ")"));
    expectConsistent();

    // The archive bytes are kept so the second read can be shown to leave them unchanged.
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
    // Variant 0 has no clock, so the command is refused and no bytes starting 0x0D 0xF2 are sent.
    if (GetParam() == 0) {
        EXPECT_EQ(o, CommandOutcome::Unsupported);
        EXPECT_TRUE(shown("Time is not set, not supported by this device"));
        EXPECT_FALSE(contains(sim.written(), {0x0D, 0xF2}));
    } else {
        EXPECT_EQ(o, CommandOutcome::Done);
        EXPECT_TRUE(shown("Time is successful"));
        // After the two command bytes come newYearsEve's fields: second 58, minute 59, hour 23,
        // day 31, month 11 + 1 = 12 and year 125 - 100 = 25.
        EXPECT_TRUE(contains(sim.written(), {0x0D, 0xF2, 58, 59, 23, 31, 12, 25}));
    }
}

TEST_P(EveryVariant, TheScreenArrivesWhole) {
    start(config());
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    // The length is reset so the check below proves this run set it.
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
    // eeprom=256:32 gives a dump of 256 × 32 = 8192 bytes.
    ASSERT_EQ(dump.size(), 8192u);
    EXPECT_EQ(static_cast<std::uint8_t>(dump[256 + 3]), 7 + 3);
    EXPECT_TRUE(shown("EEPROM-memory of the device is read to file \"EEPROM.bin\""));
}

// Runs each TEST_P above once for each of the variants 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Variants, EveryVariant, ::testing::Values(0, 1, 2));

TEST_F(Device, AColourScreenOfVariantZeroAndAnOversizedOne) {
    start("variant=0;screen=colour");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    ASSERT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::Done);
    EXPECT_EQ(session->link().imageLength, 153600u);
    // The simulator is reconfigured without reconnecting, and the oversized image length is kept
    // as the instrument announced it.
    sim.configure("variant=0;oversize=image");
    ASSERT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::Done);
    EXPECT_EQ(session->link().imageLength, 200000u) << "kept as announced, drawn as monochrome";
}

TEST_F(Device, OrdinalsAreSentLowByteFirst) {
    start("variant=1;h=400;d=0;runs=0");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    ASSERT_EQ(read(), CommandOutcome::Done);
    // 400 H records are read one by one. 0x2C 0x01 is ordinal 300 with its low byte first, so
    // ordinals above 255 take two bytes.
    EXPECT_TRUE(contains(sim.written(), {0x0B, 0xF4, 0x2C, 0x01}));
    EXPECT_EQ(store.records(ResultKind::H).size(), 400u);
}

TEST_F(Device, AnAbsentInstrumentIsReportedAndNothingWaitsForever) {
    start("present=0");
    // With a one-second limit, connecting to an absent instrument ends with NotFound.
    EXPECT_EQ(session->connect(1s), CommandOutcome::NotFound);
    start("variant=1");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    // Unplugging after a good connect makes every command return NotFound instead of waiting for a
    // reply.
    sim.plug(false);
    EXPECT_EQ(read(), CommandOutcome::NotFound);
    EXPECT_TRUE(shown("Check Connection"));
    EXPECT_EQ(session->run(DeviceCommand::ScreenshotRd, 5s), CommandOutcome::NotFound);
    EXPECT_EQ(session->run(DeviceCommand::EEPROMRd, 5s), CommandOutcome::NotFound);
}

TEST_F(Device, AnInstrumentThatCannotBeOpenedPointsAtThePermission) {
    start("variant=1;noaccess=1");
    // When the instrument is present but cannot be opened, the status points at the udev rule and
    // later commands still report NotFound.
    EXPECT_EQ(session->connect(), CommandOutcome::NotFound);
    EXPECT_TRUE(shown("install the udev rule 60-vardo.rules"));
    EXPECT_EQ(session->run(DeviceCommand::EEPROMRd, 5s), CommandOutcome::NotFound);
}

TEST_F(Device, NothingNewEndsTheReadAtOnce) {
    start("variant=0;h=0;d=0;runs=0");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    // With no records on the instrument, the read ends after the first exchange with NothingNew.
    EXPECT_EQ(read(), CommandOutcome::NothingNew);
    EXPECT_EQ(status.last("general"), "No new data for reading");
    EXPECT_EQ(status.last("link"), "") << "\"Reading parameters...\" does not stay";
    EXPECT_FALSE(contains(sim.written(), {0x03, 0xFC})) << "no record step on a closed link";
}

// Malformed replies: no crash, a last status text that names the failure, the outcome that tells which,
// a cleared link panel and a hidden progress bar, and only the records merged before the fault.
TEST_F(Device, FaultsEndTheReadCleanly) {
    struct Case {
        const char* config;
        CommandOutcome outcome;
        const char* names; // in the last status text
        std::size_t maxRecords;
    };
    const Case cases[] = {
        {"variant=1;timeout=40", CommandOutcome::TransferFailed,
         "USB communication error (DataRd): LibUsb: Time-out", 20},
        {"variant=1;timeout=4", CommandOutcome::TransferFailed,
         "USB communication error (DataRd): LibUsb: Time-out", 0},
        {"variant=1;short=14", CommandOutcome::TransferFailed, "incomplete reply", 0},
        {"variant=0;short=15", CommandOutcome::TransferFailed, "incomplete reply", 6},
        {"variant=1;badcrc=map", CommandOutcome::IntegrityFailure,
         "USB communication error (DataRd): CRC Error", 0},
        {"variant=1;badcrc=record:10", CommandOutcome::IntegrityFailure, "not completed: CRC16 Error", 10},
        {"variant=1;oversize=chunk", CommandOutcome::IntegrityFailure, "longer than expected", 0},
        {"variant=1;oversize=record", CommandOutcome::IntegrityFailure, "longer than expected", 0},
        {"variant=0;oversize=param", CommandOutcome::IntegrityFailure, "longer than expected", 0},
        {"variant=0;h=1600", CommandOutcome::IntegrityFailure, "not completed: The number of records exceeds",
         0},
        {"variant=1;unplug=50", CommandOutcome::Unplugged, "Instrument disconnected from USB port", 20},
    };
    // Each case gets a new project file named from its index, &c - cases, and a new session.
    // maxRecords bounds what may be merged before the fault: a timeout after many exchanges allows
    // some records, while an early fault allows none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        ASSERT_TRUE(store.CreateProject(dir.file(std::string("f") + std::to_string(&c - cases) + ".expl")));
        start(c.config);
        ASSERT_EQ(session->connect(), CommandOutcome::Done);
        EXPECT_EQ(read(), c.outcome);
        const std::string last = status.last("general");
        EXPECT_NE(last.find(c.names), std::string::npos) << last;
        // The session's failure text and the last general status text are the same string.
        EXPECT_EQ(session->link().failureText(), last);
        EXPECT_EQ(status.last("link"), "");
        EXPECT_NE(status.last("progress"), "show");
        EXPECT_LE(recordsInProject(), c.maxRecords);
        const ReadCounters& n = store.counters();
        // The H records in the project equal AddedH, so no record was merged without being
        // counted.
        EXPECT_EQ(store.records(ResultKind::H).size(), n.AddedH);
        expectConsistent();
    }
}

TEST_F(Device, AVariantZeroRecordWithABadCheckWordIsSkipped) {
    start("variant=0;h=5;d=0;runs=0;badcrc=record:2");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    EXPECT_EQ(read(), CommandOutcome::Done);
    // On variant 0 a record with a bad check word is dropped and the read still succeeds: 5
    // records give 4.
    EXPECT_EQ(store.records(ResultKind::H).size(), 4u);
}

TEST_F(Device, ScreenAndEepromFaultsSaySoAndKeepWhatWasThere) {
    start("variant=2;badcrc=segment:5");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    session->link().imageLength = 0;
    EXPECT_EQ(session->run(DeviceCommand::ScreenshotRd, 10s), CommandOutcome::IntegrityFailure);
    // A segment with a bad check word fails the whole screenshot and leaves the length at its
    // reset value.
    EXPECT_EQ(session->link().imageLength, 0u) << "a partial image is never shown";
    EXPECT_FALSE(shown("Screenshot readed"));
    EXPECT_EQ(status.last("general"), "Screenshot not read: CRC16 Error");

    // A previous dump and a foreign .tmp file are placed first; every failed read below must leave
    // both untouched.
    writeFile(dir.file("EEPROM.bin"), "previous dump");
    writeFile(dir.file("EEPROM.bin.tmp"), "not ours");
    const std::pair<const char*, const char*> cases[] = {
        {"variant=1;eeprom=600:4", "EEPROM not read: The instrument reported an invalid EEPROM size"},
        {"variant=1;eeprom=256:0", "EEPROM not read: The instrument reported an invalid EEPROM size"},
        {"variant=1;eeprom=256:4;timeout=3", "USB communication error (EEPROMRd): LibUsb: Time-out"},
        {"variant=1;eeprom=256:4;timeout=1", "USB communication error (EEPROMRd): LibUsb: Time-out"},
    };
    for (const auto& [config, names] : cases) {
        SCOPED_TRACE(config);
        // The same session is reused for each case, with only the simulator changed. The invalid
        // sizes 600:4 and 256:0 are refused before any data is read.
        sim.configure(config);
        EXPECT_NE(session->run(DeviceCommand::EEPROMRd, 10s), CommandOutcome::Done);
        EXPECT_EQ(status.last("general"), names);
        EXPECT_NE(status.last("progress"), "show");
        EXPECT_EQ(readFile(dir.file("EEPROM.bin")), "previous dump");
    }
    EXPECT_EQ(readFile(dir.file("EEPROM.bin.tmp")), "not ours") << "the temporary name is our own";
    // No other file starting with "EEPROM.bin." may be left after the failed writes.
    for (const auto& name : folderEntries(dir.path()))
        EXPECT_TRUE(name.rfind("EEPROM.bin.", 0) != 0 || name == "EEPROM.bin.tmp") << "left behind: " << name;
}

// The command-line tool saves what a read merged: nothing of the read may run after its wait ended.
TEST_F(Device, ARunThatOutlivesItsWaitEndsTheWorkerFirst) {
    // 3000 records with added latency make the read last well beyond the 200 ms wait.
    start("variant=1;h=3000;d=0;runs=0;latency_us=300");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    std::atomic<int> merged{0};
    session->onRecord(
        [&](const ResultRecord& r) {
            store.CheckNewResult(r);
            ++merged;
        },
        [] {});
    EXPECT_EQ(session->run(DeviceCommand::DataRd, 200ms), CommandOutcome::TimedOut);
    // The count at return and the count 50 ms later must be equal, which shows the worker had
    // stopped before run returned.
    const int atReturn = merged;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(merged.load(), atReturn);
    EXPECT_GT(atReturn, 0);
    expectConsistent();
    // After a run ended by its wait, a further run returns Stopped.
    EXPECT_EQ(session->run(DeviceCommand::DataRd, 1s), CommandOutcome::Stopped);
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
    // A long wait means only stop() can end this read early.
    std::thread reader([&] { session->run(DeviceCommand::DataRd, 60s); });
    // Waits until 300 records are merged, so the stop lands in the middle of the read.
    while (merged < 300)
        std::this_thread::sleep_for(1ms);
    const auto t0 = std::chrono::steady_clock::now();
    session->stop();
    const auto took = std::chrono::steady_clock::now() - t0;
    reader.join();
    // stop() must return within a second, and fewer than the full 3840 records may be merged by
    // then.
    EXPECT_LT(took, 1s);
    EXPECT_LT(merged.load(), 3840);
    expectConsistent();
    // Saving and reopening must give back the same number of records that were merged before the
    // stop.
    ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
    const std::size_t count = recordsInProject();
    ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    EXPECT_EQ(recordsInProject(), count);
}

} // namespace
} // namespace vardo::test
