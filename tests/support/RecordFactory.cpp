/*
 * Builds deterministic result records for tests. Every byte is zeroed first, the fields are filled
 * from the seed, and the record is sealed. A scan point starts from a record seeded with its run
 * number, overrides the hour, second and point number, and is sealed again.
 */
#include "RecordFactory.h"

#include <cstring>

namespace vardo::test {

ResultRecord makeRecord(ResultKind kind, std::uint32_t number, std::uint32_t seed) {
    ResultRecord r;
    // Zeroing the whole struct, padding included, makes records built from equal arguments
    // identical byte for byte.
    std::memset(&r, 0, sizeof r);
    r.Number = number;
    // For seed 3: second 3, minute 0, hour 11, day 4, month 4, rebar 3, diameter 9, thickness 5.3.
    r.Second = static_cast<std::uint8_t>(seed % 60);
    r.Minute = static_cast<std::uint8_t>((seed / 60) % 60);
    r.Hour = static_cast<std::uint8_t>(8 + seed % 10);
    r.Day = static_cast<std::uint8_t>(1 + seed % 28);
    r.Month = static_cast<std::uint8_t>(1 + seed % 12);
    r.Year = 24;
    r.Kind = static_cast<std::uint8_t>(kind);
    r.RebarType = static_cast<std::uint8_t>(seed % 4);
    r.Diameter = static_cast<std::uint16_t>(6 + seed % 35);
    r.Thickness = 5.0f + static_cast<float>(seed % 1450) / 10.0f;
    // Bits 8–23 of the seed, so seeds whose remainders above all match can still give different
    // records.
    r.Reserved22[0] = static_cast<std::uint8_t>(seed >> 8);
    r.Reserved22[1] = static_cast<std::uint8_t>(seed >> 16);
    sealRecord(r);
    return r;
}

ResultRecord makeScanPoint(std::uint32_t number, std::uint8_t point, std::uint8_t hour) {
    ResultRecord r = makeRecord(ResultKind::Scan, number, number);
    r.Hour = hour;
    r.Second = point % 60;
    r.PointNumber = point;
    // The fields changed after makeRecord sealed the record, so it is sealed again.
    sealRecord(r);
    return r;
}

} // namespace vardo::test
