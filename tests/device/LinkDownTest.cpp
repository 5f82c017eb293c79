// When the instrument or the USB library is not there, every command still ends, says why, and works
// again once they are back.
#include "DeviceFixture.h"

#include <filesystem>
#include <thread>

namespace vardo::test {
namespace {

TEST_F(Device, UserCommandsWithTheLinkDownSayCheckConnection) {
    struct Case {
        DeviceCommand command;
        CommandOutcome neverConnected; // the presence check never found it
        CommandOutcome gone;           // connected, then gone without a presence check
    };
    const Case cases[] = {
        {DeviceCommand::DataRd, CommandOutcome::NotConnected, CommandOutcome::NotFound},
        {DeviceCommand::SetTime, CommandOutcome::NotConnected, CommandOutcome::NotFound},
        {DeviceCommand::ScreenshotRd, CommandOutcome::NotConnected, CommandOutcome::NotFound},
        {DeviceCommand::EEPROMRd, CommandOutcome::NotFound, CommandOutcome::NotFound},
    };
    start("variant=1;present=0");
    for (bool connected : {false, true}) {
        if (connected) {
            sim.plug(true);
            ASSERT_EQ(session->connect(), CommandOutcome::Done);
            sim.plug(false);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.command)) +
                         (connected ? " gone" : " never there"));
            status.clear();
            EXPECT_EQ(session->run(c.command, 5s), connected ? c.gone : c.neverConnected);
            EXPECT_EQ(status.last("general"), "Check Connection");
            EXPECT_EQ(status.last("colour"), "yellow");
            EXPECT_EQ(session->link().failureText(), "Check Connection");
        }
    }
}

// The window waits for a read or a screen image until it is reported: a request that a failed search for
// the instrument drops must be reported too.
TEST_F(Device, RequestsDroppedWhenTheInstrumentIsGoneAreReportedToTheirWaiters) {
    sim.configure("variant=1");
    PumpedHandover handover;
    Reports reports;
    DeviceSession s(SimControl::path(), options, SessionHooks{&handover, &status, &reports});
    const auto pumpUntil = [&](auto done) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            handover.pump();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    };
    s.checkConnection();
    ASSERT_TRUE(pumpUntil([&] { return reports.count(DeviceCommand::RdVersion) == 1; }));

    sim.plug(false);
    s.request(DeviceCommand::DataRd);
    std::this_thread::sleep_for(50ms); // the worker now waits in the hand-over of "not on the bus"
    for (const auto c : {DeviceCommand::ScreenshotRd, DeviceCommand::EEPROMRd, DeviceCommand::SetTime})
        s.request(c);
    for (const auto c : {DeviceCommand::DataRd, DeviceCommand::ScreenshotRd, DeviceCommand::EEPROMRd,
                         DeviceCommand::SetTime}) {
        SCOPED_TRACE(static_cast<int>(c));
        ASSERT_TRUE(pumpUntil([&] { return reports.count(c) == 1; }));
        for (const auto& [command, outcome] : reports.all())
            if (command == c) EXPECT_EQ(outcome, CommandOutcome::NotFound);
    }
    EXPECT_TRUE(s.events().isSet(DeviceEvent::ScrReadedEvent));
    EXPECT_TRUE(s.events().isSet(DeviceEvent::EEPROMReadedEvent));
}

TEST_F(Device, WithoutTheUsbLibraryEveryCommandEndsAtOnceAndTheLibraryIsLoadedLater) {
    sim.configure("variant=1;h=4;d=0;runs=0");
    const std::string library = dir.file("libusb-later.so");
    DeviceSession s(library, options, SessionHooks{nullptr, &status});
    s.onRecord([this](const ResultRecord& r) { store.CheckNewResult(r); }, [] {});
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto c : {DeviceCommand::DataRd, DeviceCommand::ScreenshotRd, DeviceCommand::EEPROMRd}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(s.run(c, 5s), CommandOutcome::NotFound);
        EXPECT_NE(s.link().failureText().find("The USB library could not be loaded"), std::string::npos)
            << s.link().failureText();
        EXPECT_NE(s.link().failureText().find(library), std::string::npos);
    }
    EXPECT_EQ(s.connect(5s), CommandOutcome::NotFound);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);

    std::filesystem::create_symlink(SimControl::path(), library);
    ASSERT_EQ(s.connect(5s), CommandOutcome::Done);
    EXPECT_EQ(s.run(DeviceCommand::DataRd, 10s), CommandOutcome::Done);
    EXPECT_EQ(store.records(ResultKind::H).size(), 4u);
}

// Variants 1 and 2 keep the instrument open after a read, and the presence check sees the bus change
// before the next command does: the handle of the instrument that left must not be used again.
TEST_F(Device, AnInstrumentThatLeftTheBusWorksAgainWhenItIsBack) {
    start("variant=1;h=5;d=0;runs=0");
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    ASSERT_EQ(read(), CommandOutcome::Done);
    sim.plug(false);
    EXPECT_EQ(session->run(DeviceCommand::PresenceCheck, 5s), CommandOutcome::NotFound);
    EXPECT_FALSE(session->link().connected);
    sim.plug(true);
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    EXPECT_EQ(read(), CommandOutcome::Done);
    EXPECT_EQ(store.counters().MatchedH, 5u);

    // A power cycle between two presence checks: the check sees it present, and takes the bus change.
    sim.plug(false);
    sim.plug(true);
    EXPECT_EQ(session->run(DeviceCommand::PresenceCheck, 5s), CommandOutcome::Done);
    EXPECT_EQ(read(), CommandOutcome::Done);

    // Pulled out in the middle of a read, then plugged in again.
    ASSERT_TRUE(store.CreateProject(dir.file("q.expl")));
    sim.configure("variant=1;h=40;d=0;runs=0;unplug=30");
    EXPECT_EQ(read(), CommandOutcome::Unplugged);
    EXPECT_LT(store.records(ResultKind::H).size(), 40u);
    EXPECT_EQ(session->run(DeviceCommand::PresenceCheck, 5s), CommandOutcome::NotFound);
    sim.plug(true);
    ASSERT_EQ(session->connect(), CommandOutcome::Done);
    EXPECT_EQ(read(), CommandOutcome::Done);
    EXPECT_EQ(store.records(ResultKind::H).size(), 40u);
    expectConsistent();
}

} // namespace
} // namespace vardo::test
