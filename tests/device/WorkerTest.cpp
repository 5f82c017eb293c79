/*
 * Runs USBThread against the simulator with the test thread acting as the window. The worker
 * passes work to this thread through PumpedHandover, so each test pumps while it polls the
 * Client's list of finished commands. Texts and Client are small doubles that record status text,
 * link colours and command reports. The last tests check that DeviceMonitor's polling stops, and
 * that one pump pass takes a whole stream of hand-overs.
 */
#include "device/DeviceMonitor.h"
#include "device/USBThread.h"

#include "SimControl.h"
#include "text/Language.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vardo::test {
namespace {

using namespace std::chrono_literals;

struct Texts : StatusSink {
    std::vector<std::string> general_;
    std::vector<std::string> link_;
    void link(std::string_view t) override { link_.emplace_back(t); }
    std::vector<LinkColour> colours;
    void general(std::string_view t) override { general_.emplace_back(t); }
    void linkColour(LinkColour c) override { colours.push_back(c); }
};

struct Client : DeviceClient {
    std::vector<std::pair<DeviceCommand, CommandOutcome>> finished;
    bool autoClock = true;
    // The first test leaves this true and expects a SetTime report after connecting. The second
    // turns it off before its connect request.
    bool autoClockSetting() override { return autoClock; }
    void commandFinished(DeviceCommand c, CommandOutcome o) override { finished.emplace_back(c, o); }
};

// The worker with its hand-overs pumped by this (the "window") thread, as the window does it.
class Worker : public ::testing::Test {
protected:
    Worker() : usb(SimControl::path(), nullptr) { setCurrentLanguage(Language::English); }

    void startWorker() {
        WorkerOptions options;
        // A zero start delay and error pause keep the worker from sleeping before its first
        // command or after a failure, so the tests wait only on the simulator.
        options.startDelay = 0ms;
        options.errorPause = 0ms;
        worker = std::make_unique<USBThread>(usb, events, link, handover, texts, client, options);
    }
    // Pumps hand-overs until the command reports, as the window's wait does.
    bool pumpUntil(DeviceCommand command, std::size_t count = 1) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            // The stop test shows the worker held in an unpumped hand-over, so this loop must pump
            // for reports to arrive.
            handover.pump();
            std::size_t seen = 0;
            for (const auto& f : client.finished)
                seen += f.first == command;
            // count lets a test wait for the Nth report of a command, such as a second
            // PresenceCheck. The loop gives up after 20 s and returns false.
            if (seen >= count) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    SimControl sim;
    DeviceEvents events;
    DeviceLink link;
    PumpedHandover handover;
    Texts texts;
    Client client;
    LibUsb usb;
    std::unique_ptr<USBThread> worker;
};

TEST_F(Worker, PluggingInReadsTheVersionAndSetsTheClockUnpluggingSaysSo) {
    sim.configure("variant=1");
    startWorker();
    events.set(DeviceEvent::CheckDeviceConnect);
    // With autoClock on, connecting reports SetTime as well as RdVersion.
    ASSERT_TRUE(pumpUntil(DeviceCommand::SetTime));
    EXPECT_TRUE(link.connected);
    EXPECT_TRUE(pumpUntil(DeviceCommand::RdVersion));
    EXPECT_EQ(link.versionText(), "VARDO-2 rev5.03");
    EXPECT_EQ(texts.general_.back(), "Time is successful");

    sim.plug(false);
    events.set(DeviceEvent::CheckDeviceConnect);
    // A count of 2 waits for the second PresenceCheck report, the one made after unplugging.
    ASSERT_TRUE(pumpUntil(DeviceCommand::PresenceCheck, 2));
    EXPECT_FALSE(link.connected);
    EXPECT_EQ(texts.general_.back(), "Instrument disconnected from USB port");
}

TEST_F(Worker, ARequestSetTwiceWhileRunningIsServedOnceMore) {
    sim.configure("variant=1;h=50;d=0;runs=0;latency_us=2000"); // a read of about 300 ms
    startWorker();
    // It is turned off before the connect request is set, so the connect triggered below already
    // sees it off.
    client.autoClock = false;
    events.set(DeviceEvent::CheckDeviceConnect);
    ASSERT_TRUE(pumpUntil(DeviceCommand::RdVersion));
    events.set(DeviceEvent::DataRdEvent);
    while (texts.link_.empty())
        handover.pump(); // the first read has begun
    events.set(DeviceEvent::DataRdEvent);
    // A pending signal does not stack, so these two sets cause only one more read.
    events.set(DeviceEvent::DataRdEvent);
    ASSERT_TRUE(pumpUntil(DeviceCommand::DataRd, 2));
    // Waiting and pumping once more gives a wrongly queued third read the chance to report before
    // the count.
    std::this_thread::sleep_for(50ms);
    handover.pump();
    std::size_t reads = 0;
    for (const auto& f : client.finished)
        reads += f.first == DeviceCommand::DataRd;
    EXPECT_EQ(reads, 2u);
}

TEST_F(Worker, StoppingReleasesAWorkerWaitingInAHandover) {
    sim.configure("variant=1");
    startWorker();
    events.set(DeviceEvent::CheckDeviceConnect); // its hand-overs are never pumped
    std::this_thread::sleep_for(20ms);
    const auto t0 = std::chrono::steady_clock::now();
    worker->stop();
    // stop must free the worker from its unpumped hand-over within a second.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_FALSE(worker->isRunning());
}

TEST(DeviceMonitorPoll, TicksUntilStopped) {
    std::atomic<int> ticks{0};
    // false selects polling instead of udev, with a tick every 5 ms.
    DeviceMonitor monitor([&] { ++ticks; }, false, 5ms);
    EXPECT_FALSE(monitor.usesUdev());
    while (ticks < 3)
        std::this_thread::sleep_for(1ms);
    monitor.stop();
    const int after = ticks;
    std::this_thread::sleep_for(20ms);
    // No tick arrives after stop returns, so the polling has ended.
    EXPECT_EQ(ticks, after);
}

} // namespace
} // namespace vardo::test

namespace vardo::test {
namespace {

TEST(PumpedHandoverStream, AStreamOfHandOversIsTakenInOnePass) {
    PumpedHandover handover;
    std::atomic<int> done{0};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            handover.run([&] { ++done; });
    });
    int largestPass = 0;
    // pumpFor returns how many hand-overs one pass ran, waiting up to two seconds for work.
    while (done < 200)
        largestPass = std::max(largestPass, handover.pumpFor(std::chrono::milliseconds(2000)));
    worker.join();
    EXPECT_GT(largestPass, 1) << "a pass takes the hand-overs that follow, not only one";
    handover.shutdown();
    // After shutdown, run refuses the work and returns false.
    EXPECT_FALSE(handover.run([] {}));
}

} // namespace
} // namespace vardo::test
