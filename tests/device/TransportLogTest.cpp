/*
 * Drives LibUsb against the simulator with a UsbLog attached and compares the log's lines, time
 * stamps removed, to the exact expected text. The tests cover one line per load, search, transfer
 * and close step, short dumps, reuse of an open device, refused libraries, line cleaning, day
 * headers, and the on/off switch read from the profile. The fixture gives the log its own clock
 * through now, so stamps and day changes are set by the test.
 */
#include "app/UsbLog.h"
#include "device/LibUsb.h"

#include "SimControl.h"
#include "TempDir.h"
#include "io/File.h"
#include "text/Language.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace vardo::test {
namespace {

// 2026-03-05 14:03:27.123 as local milliseconds since the epoch.
constexpr std::int64_t kNoon = 1772719407123;

class TransportLog : public ::testing::Test {
protected:
    TransportLog()
        : profile(dir.file("Vardo.ini")), log(&profile, dir.file("LogUSB.log"), [this] { return now; }) {
        setCurrentLanguage(Language::English);
        // The switch is written before LogBegin. The switch test shows that the lower-case "yes"
        // leaves logging off.
        profile.writeString("Debug", "LogUSB", "Yes");
        sim.configure("variant=1");
        log.LogBegin();
    }
    // The log's lines without their time stamps.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        const std::string text = readFile(dir.file("LogUSB.log"));
        std::size_t pos = 0;
        while (pos < text.size()) {
            // Lines end in "\r\n", so the next line starts two characters after the break.
            const auto end = text.find("\r\n", pos);
            std::string line = text.substr(pos, end - pos);
            pos = end + 2;
            // A stamped line begins with a 13-character "hh:mm:ss.mmm " prefix, recognised by ':'
            // at index 2 and '.' at index 8. Header and blank lines have no stamp and stay whole.
            if (line.size() > 13 && line[2] == ':' && line[8] == '.') line = line.substr(13);
            out.push_back(line);
        }
        return out;
    }

    TempDir dir;
    SimControl sim;
    Profile profile;
    std::int64_t now = kNoon;
    UsbLog log;
};

TEST_F(TransportLog, EveryStepIsOneLine) {
    LibUsb usb(SimControl::path(), &log);
    ASSERT_EQ(usb.InitLibrary(), 0);
    ASSERT_EQ(usb.FindDevice(), 0);
    const std::uint8_t version[] = {0x01, 0xFE};
    EXPECT_EQ(usb.WriteData(version, 2), 2);
    std::uint8_t buf[64];
    EXPECT_EQ(usb.ReadData(buf, 4), 4);
    // The short read returns its positive count of 15, but the expected lines show it logged as an
    // ERROR with that count.
    EXPECT_EQ(usb.ReadData(buf, 64), 15) << "a short read is returned as its count";
    EXPECT_EQ(usb.ReadData(buf, 4), -ETIMEDOUT);
    usb.CloseDevice();
    // Closing twice logs twice: each close writes its line and the separator even when no handle
    // is open.
    usb.CloseDevice();

    // The log opens with a blank line and the day header, then the banner from InitLibrary before
    // the load steps.
    const std::vector<std::string> expected = {"",
                                               "========== 05.03.2026 ==========",
                                               "=============================",
                                               "=    Initialize LibUsb      =",
                                               "=============================",
                                               std::string("LoadLibrary(\"") + SimControl::path() + "\");",
                                               "LibUsb loaded!",
                                               "Library initialize...",
                                               "Library initialized!",
                                               "Find buses and devices...",
                                               "Buses and devices found!",
                                               "Device search...",
                                               "Device found!",
                                               "LibUsb WriteData(), 2 byte(s), OK (01 FE)",
                                               "LibUsb ReadData(), 4 byte(s), OK (0F 00 00 00)",
                                               "LibUsb ReadData(), 64 byte(s), ERROR LibUsb: Error 15",
                                               "LibUsb ReadData(), 4 byte(s), ERROR LibUsb: Time-out",
                                               "Device closed! (DeviceHandle=NULL)",
                                               "--------------",
                                               "Device closed! (DeviceHandle=NULL)",
                                               "--------------"};
    EXPECT_EQ(lines(), expected);
}

TEST_F(TransportLog, DumpsShowAtMostFourBytes) {
    LibUsb usb(SimControl::path(), &log);
    ASSERT_EQ(usb.InitLibrary(), 0);
    ASSERT_EQ(usb.FindDevice(), 0);
    const std::uint8_t one[] = {0x0D};
    std::uint8_t hundred[100] = {0x0B, 0xF4, 0x2C, 0x01, 0x77};
    usb.WriteData(one, 1);
    usb.WriteData(hundred, 100);
    const auto l = lines();
    EXPECT_EQ(l[l.size() - 2], "LibUsb WriteData(), 1 byte(s), OK (0D)");
    // Only the first four bytes are dumped, whatever the length of the transfer.
    EXPECT_EQ(l.back(), "LibUsb WriteData(), 100 byte(s), OK (0B F4 2C 01)");
}

TEST_F(TransportLog, AnOpenDeviceIsReusedWhileTheBusIsUnchanged) {
    LibUsb usb(SimControl::path(), &log);
    ASSERT_EQ(usb.InitLibrary(), 0);
    // A second InitLibrary on a library that is already loaded returns success and logs only the
    // banner.
    ASSERT_EQ(usb.InitLibrary(), 0) << "already loaded: only the banner";
    ASSERT_EQ(usb.FindDevice(), 0);
    const auto before = lines().size();
    ASSERT_EQ(usb.FindDevice(), 0);
    const auto l = lines();
    // A search while the device is open and the bus unchanged adds three lines ending in "Device
    // search...", with no "Device found!", so the open handle is kept.
    EXPECT_EQ(l.size(), before + 3);
    EXPECT_EQ(l.back(), "Device search...");
    sim.plug(false);
    std::string shown;
    usb.setStatusError([&](const std::string& t) { shown = t; });
    EXPECT_EQ(usb.FindDevice(), 1);
    EXPECT_EQ(lines().back(), "Device NOT found!");
    // The text passed to the status callback is in Russian, although the fixture set English.
    EXPECT_NE(shown.find("Прибор не подключен к шине USB"), std::string::npos);
    EXPECT_FALSE(usb.isOpen());
    // IsDevicePresent follows the other calls: 0 means present and 1 means absent.
    EXPECT_EQ(usb.IsDevicePresent(), 1);
    sim.plug(true);
    EXPECT_EQ(usb.IsDevicePresent(), 0);
}

TEST_F(TransportLog, ALibraryWithoutTheApiIsRefused) {
    LibUsb usb("libm.so.6", &log);
    // A library that loads but lacks the USB calls returns 2 and is not kept loaded. A path that
    // cannot be loaded at all returns 1.
    EXPECT_EQ(usb.InitLibrary(), 2);
    EXPECT_FALSE(usb.isLoaded());
    LibUsb missing(dir.file("nothing.so"), &log);
    EXPECT_EQ(missing.InitLibrary(), 1);
    // The failed init left usb unloaded, so a search fails with 1.
    EXPECT_EQ(usb.FindDevice(), 1);
}

TEST_F(TransportLog, LinesAreCleanedAndANewDayGetsAHeader) {
    // Leading and trailing breaks are dropped, and each inner \r or \n becomes one space, so
    // "a\r\nb" is logged as "a  b".
    log.LogUSBWrite("\r\na\r\nb\n\n");
    // 86,400,000 ms is one day, so the next write first adds a blank line and a new day header.
    now += 86'400'000;
    log.LogUSBWrite("next day");
    const auto l = lines();
    EXPECT_EQ(l[l.size() - 4], "a  b");
    EXPECT_EQ(l[l.size() - 3], "");
    EXPECT_EQ(l[l.size() - 2], "========== 06.03.2026 ==========");
    EXPECT_EQ(l.back(), "next day");
    EXPECT_NE(readFile(dir.file("LogUSB.log")).find("14:03:27.123 a  b\r\n"), std::string::npos);
}

TEST(UsbLogSwitch, OnlyAnUpperCaseYTurnsItOn) {
    TempDir dir;
    Profile profile(dir.file("Vardo.ini"));
    // Neither "yes", "N" nor an empty value turns logging on, and with logging off no log file is
    // even created.
    for (const char* value : {"yes", "N", ""}) {
        profile.writeString("Debug", "LogUSB", value);
        UsbLog log(&profile, dir.file("LogUSB.log"));
        log.LogBegin();
        log.LogUSBWrite("x");
        EXPECT_FALSE(log.isOn()) << value;
        EXPECT_FALSE(fileExists(dir.file("LogUSB.log"))) << value;
    }
}

} // namespace
} // namespace vardo::test
