/*
 * Checks small protocol helpers, each against fixed inputs: the word checksum, the error-code text
 * in both languages, the variant taken from a version text, the clock payload, the widening of a
 * 24-byte record reply, and the signal rules of DeviceEvents. The error-text test switches the
 * current language and leaves it set to English.
 */
#include "device/Crc32Words.h"
#include "device/DeviceEvents.h"
#include "device/RecordReply.h"
#include "device/USBThread.h"
#include "device/UsbErrors.h"
#include "text/Language.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace vardo {
namespace {

TEST(Crc32Words, KnownValues) {
    const auto crc = [](const char* s) {
        return Crc32Words(reinterpret_cast<const std::uint8_t*>(s), std::strlen(s));
    };
    EXPECT_EQ(crc("123456789"), 0x1556F485u);
    EXPECT_EQ(crc("abc"), 0x9C518B2Cu);
    EXPECT_EQ(crc(""), 0xFFFFFFFFu);
}

TEST(ErrorText, KeyedByMeaningInTheCurrentLanguage) {
    setCurrentLanguage(Language::Russian);
    // Codes with a translation follow the current language, but -EISDIR has no Russian entry and
    // keeps its English text.
    EXPECT_EQ(ErrorText(-ETIMEDOUT), "LibUsb: Тайм-аут");
    EXPECT_EQ(ErrorText(-EISDIR), "LibUsb: Is a directory");
    setCurrentLanguage(Language::English);
    EXPECT_EQ(ErrorText(-ETIMEDOUT), "LibUsb: Time-out");
    EXPECT_EQ(ErrorText(-EPIPE), "LibUsb: Broken pipe");
    // Zero means no error and gives empty text. A positive value, the count of a short transfer,
    // falls back to the bare number, and so does an unlisted negative code.
    EXPECT_EQ(ErrorText(0), "");
    EXPECT_EQ(ErrorText(10), "LibUsb: Error 10") << "a short transfer";
    EXPECT_EQ(ErrorText(-15), "LibUsb: Error -15");
}

TEST(VersionText, CharacterElevenPicksTheVariant) {
    struct Case {
        const char* text;
        int variant;
    };
    const Case cases[] = {
        {"VARDO-2 rev5.03", 1}, {"VARDO-3 revM 2.1", 2}, {"VARDO-1 rev A", 0}, {"VARDO-1 rev", 0}, {"", 0},
        {"abcdefghijk9", 1}};
    // At index 11, the '5' in the first case and the '9' in the last both give 1, 'M' gives 2, and
    // a space gives 0. Texts of 11 characters or fewer also give 0.
    for (const auto& c : cases)
        EXPECT_EQ(USBThread::variantOf(c.text), c.variant) << c.text;
}

TEST(ClockPayload, PlainNumbersWithTheYearMinus2000) {
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    const auto p = USBThread::clockPayload(t);
    // The payload order is seconds 58, minutes 59, hours 23 and day 31, then the month 11 plus
    // one, giving 12. Last comes tm_year, which counts from 1900, so the full year minus 2000
    // gives 25.
    EXPECT_EQ(std::vector<int>(p.begin(), p.end()), (std::vector<int>{58, 59, 23, 31, 12, 25}));
}

TEST(RecordReply, WidensIntoTheRecordLayout) {
    std::uint8_t reply[24];
    for (int i = 0; i < 24; ++i)
        reply[i] = static_cast<std::uint8_t>(0xA0 + i);
    const ResultRecord r = widenRecordReply(reply);
    const std::uint8_t* b = r.bytes();
    // Each reply byte holds 0xA0 plus its own index, so every expected value names the reply byte
    // placed at that record position. Zeros and fixed bytes fill the positions the reply does not
    // supply.
    const std::uint8_t expected[30] = {0xA6, 0xA7, 0,    0,    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5,
                                       0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xB0, 0xB1, 0xB2, 0xB3,
                                       0xB4, 0xB5, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xB6, 0xB7};
    EXPECT_EQ(std::memcmp(b, expected, 30), 0);
    EXPECT_TRUE(hasValidCheckWord(r));
}

TEST(DeviceEvents, TheFirstSignalledOfTheListWinsAndIsConsumed) {
    DeviceEvents ev;
    ev.set(DeviceEvent::DataRdEvent);
    // Setting an event that is already pending does not queue a second signal.
    ev.set(DeviceEvent::DataRdEvent); // at most one pending signal
    ev.set(DeviceEvent::CheckDeviceConnect);
    const auto order = {DeviceEvent::TerminateEvent, DeviceEvent::CheckDeviceConnect,
                        DeviceEvent::DataRdEvent};
    // waitAny returns the first set event in the order of the given list, not the order of
    // setting, and clears it.
    EXPECT_EQ(ev.waitAny(order), DeviceEvent::CheckDeviceConnect);
    EXPECT_EQ(ev.waitAny(order), DeviceEvent::DataRdEvent);
    EXPECT_FALSE(ev.isSet(DeviceEvent::DataRdEvent));
    ev.set(DeviceEvent::RdVersion);
    ev.set(DeviceEvent::DataReadedEvent);
    // The reset clears pending requests such as RdVersion but keeps DataReadedEvent, which a
    // waiter may still collect.
    ev.ResetDeviceEvents();
    EXPECT_FALSE(ev.isSet(DeviceEvent::RdVersion));
    EXPECT_TRUE(ev.isSet(DeviceEvent::DataReadedEvent)) << "completions survive the reset";
    // A zero timeout still takes a set event and consumes it, so the following wait times out.
    EXPECT_TRUE(ev.waitFor(DeviceEvent::DataReadedEvent, std::chrono::milliseconds(0)));
    EXPECT_FALSE(ev.waitFor(DeviceEvent::DataReadedEvent, std::chrono::milliseconds(1)));
}

} // namespace
} // namespace vardo
