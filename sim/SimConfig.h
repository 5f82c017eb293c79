#pragma once

#include <cstdint>
#include <string>

namespace vardo::sim {

// What the simulated instrument is, and which faults it injects. Parsed from "key=value" items
// separated by ';' or ',' (the VARDO_SIM variable; see the README).
struct SimConfig {
    int variant = 1;
    std::string version; // empty: the default text of the variant
    std::uint32_t seed = 1;
    int h = 40, d = 25, runs = 6;
    bool colour = true; // variant 0 only: a colour screen instead of the 128 x 64 one
    int eepromSize = 256, eepromCount = 32;
    int chunk = 4096; // chunk size of the parameter block
    int latencyUs = 0;
    int clockReply = 0x0D;
    bool present = true;
    bool noAccess = false; // on the bus, but usb_open fails (no permission)

    // Faults, by 1-based transfer number (every bulk read and write counts); 0 = none.
    int timeoutAt = 0;
    int shortAt = 0;
    int unplugAfter = 0;
    std::string badCrc;   // "map", "record:K", "segment:K"
    std::string oversize; // "version", "param", "chunk", "record", "image"
};

SimConfig parseSimConfig(const std::string& text);
std::string defaultVersion(int variant);

} // namespace vardo::sim
