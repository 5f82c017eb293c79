#include "SimConfig.h"

#include <cstdlib>

namespace vardo::sim {

// Only 0 and 2 have their own text; any other variant gets the variant-1 text.
std::string defaultVersion(int variant) {
    // Character 11 picks the protocol variant: a blank gives 0, a digit 1, 'M' 2.
    switch (variant) {
    case 0:
        return "VARDO-1 rev A";
    case 2:
        return "VARDO-3 revM 2.1";
    default:
        return "VARDO-2 rev5.03";
    }
}

// Items are split on ';' or ','; items without '=' and unknown keys are skipped, and a repeated
// key keeps its last value.
SimConfig parseSimConfig(const std::string& text) {
    SimConfig c;
    bool screenGiven = false;
    std::size_t pos = 0;
    // The loop covers the empty item after the last separator, then stops when pos passes the end;
    // empty text yields the defaults.
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of(";,", pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        pos = end + 1;
        const auto eq = item.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        // atoi gives 0 for a non-numeric value; clockreply instead parses with base 0, so "0x0D"
        // is read as hex.
        const int n = std::atoi(value.c_str());
        if (key == "variant")
            c.variant = n;
        else if (key == "version")
            c.version = value;
        else if (key == "seed")
            c.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "h")
            c.h = n;
        else if (key == "d")
            c.d = n;
        else if (key == "runs")
            c.runs = n;
        else if (key == "screen") {
            // Any value but "mono" means colour.
            c.colour = value != "mono";
            screenGiven = true;
        } else if (key == "eeprom") {
            // "eeprom=512:16" sets size 512 and count 16; without a colon the count keeps its
            // value.
            c.eepromSize = n;
            const auto colon = value.find(':');
            c.eepromCount = colon == std::string::npos ? c.eepromCount : std::atoi(value.c_str() + colon + 1);
        } else if (key == "chunk")
            c.chunk = n;
        else if (key == "latency_us")
            c.latencyUs = n;
        else if (key == "clockreply")
            c.clockReply = static_cast<int>(std::strtol(value.c_str(), nullptr, 0));
        else if (key == "present")
            c.present = n != 0;
        else if (key == "noaccess")
            c.noAccess = n != 0;
        else if (key == "timeout")
            c.timeoutAt = n;
        else if (key == "short")
            c.shortAt = n;
        else if (key == "unplug")
            c.unplugAfter = n;
        else if (key == "badcrc")
            c.badCrc = value;
        else if (key == "oversize")
            c.oversize = value;
    }
    // Filled after the loop, so the default follows the final variant whatever the item order.
    if (c.version.empty()) c.version = defaultVersion(c.variant);
    // Variants 1 and 2 always have colour; any other variant has it only if a screen item asked
    // for it.
    if (c.variant == 1 || c.variant == 2)
        c.colour = true;
    else if (!screenGiven)
        c.colour = false; // a variant-0 instrument has the 128 x 64 display
    return c;
}

} // namespace vardo::sim
