/*
 * Makes the simulated instrument's archive from its config: a seeded xorshift generator drives
 * everything, so the same seed gives the same results. makeArchive steps a six-byte timestamp
 * (second, minute, hour, day, month, year) forward between results and packs each one with
 * makeReply: H results, then D, then scan runs point by point. widen turns one 24-byte reply into
 * a record through widenRecordReply.
 */
#include "SimArchive.h"

#include "device/RecordReply.h"

#include <cstring>

namespace vardo::sim {

namespace {

struct Random {
    std::uint32_t state;
    // A 32-bit xorshift step; a zero state would stay zero.
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Inclusive on both ends: in(0, 3) gives 0, 1, 2 or 3.
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }
};

// Bytes 0-5 the time, 6-7 the number low byte first, 8 the kind, 21 the point; bytes 13-15 stay
// zero.
RecordReply makeReply(Random& rnd, int kind, int number, int point, const std::uint8_t* when) {
    RecordReply r{};
    std::memcpy(r.data(), when, 6);
    r[6] = static_cast<std::uint8_t>(number & 0xFF);
    r[7] = static_cast<std::uint8_t>(number >> 8);
    r[8] = static_cast<std::uint8_t>(kind);
    r[9] = static_cast<std::uint8_t>(rnd.next());
    r[10] = static_cast<std::uint8_t>(rnd.in(0, 3));
    r[11] = static_cast<std::uint8_t>(rnd.next());
    const int diameter = rnd.in(6, 40);
    r[12] = static_cast<std::uint8_t>(diameter);
    r[13] = 0;
    // 50 to 1500 tenths, so 5.0 to 150.0, stored as a float at bytes 16-19.
    const float thickness = static_cast<float>(rnd.in(50, 1500)) / 10.0f;
    std::memcpy(r.data() + 16, &thickness, 4);
    r[20] = static_cast<std::uint8_t>(rnd.next());
    r[21] = static_cast<std::uint8_t>(point);
    r[22] = static_cast<std::uint8_t>(rnd.next());
    r[23] = static_cast<std::uint8_t>(rnd.next());
    return r;
}

// Measurements move forward in time: a few minutes between results.
void advance(Random& rnd, std::uint8_t* when, int minMinutes, int maxMinutes) {
    // Seconds carry into minutes and minutes into hours; past hour 17 the clock jumps to 8 on the
    // next day, with days capped at 28 and months at 12. Example: {50, 55, 17} plus 20 s and 10
    // min gives second 10, minute 6, hour 18, so 08:06 on the next day.
    int second = when[0] + rnd.in(0, 59), minute = when[1] + rnd.in(minMinutes, maxMinutes), hour = when[2];
    int day = when[3], month = when[4], year = when[5];
    minute += second / 60;
    second %= 60;
    hour += minute / 60;
    minute %= 60;
    if (hour > 17) {
        hour = 8;
        if (++day > 28) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
    }
    const int v[6] = {second, minute, hour, day, month, year};
    for (int i = 0; i < 6; ++i)
        when[i] = static_cast<std::uint8_t>(v[i]);
}

} // namespace

std::vector<RecordReply> makeArchive(const SimConfig& config) {
    // The start is 08:00:00 on a random day and month of year 25.
    Random rnd{config.seed * 2654435761u + 12345u};
    std::vector<RecordReply> out;
    std::uint8_t when[6] = {
        0, 0, 8, static_cast<std::uint8_t>(rnd.in(1, 28)), static_cast<std::uint8_t>(rnd.in(1, 12)), 25};
    for (int i = 1; i <= config.h; ++i) {
        advance(rnd, when, 1, 20);
        out.push_back(makeReply(rnd, 0, i, 0, when));
    }
    for (int i = 1; i <= config.d; ++i) {
        advance(rnd, when, 1, 20);
        out.push_back(makeReply(rnd, 1, i, 0, when));
    }
    for (int run = 1; run <= config.runs; ++run) {
        advance(rnd, when, 5, 30);
        // Each scan run has 3 to 40 points, all carrying the run's number.
        const int points = rnd.in(3, 40);
        for (int p = 1; p <= points; ++p) {
            out.push_back(makeReply(rnd, 2, run, p, when));
            when[0] = static_cast<std::uint8_t>((when[0] + 1) % 60); // a point a second, same hour
        }
    }
    return out;
}

std::array<std::uint8_t, 32> widen(const RecordReply& reply) {
    const ResultRecord r = widenRecordReply(reply.data());
    std::array<std::uint8_t, 32> out{};
    std::memcpy(out.data(), r.bytes(), out.size());
    return out;
}

} // namespace vardo::sim
