#pragma once

#include "text/Language.h"

#include <string>

namespace vardo {

// The simulated instrument that --demo uses instead of libusb: the simulator library and the archive it
// serves unless VARDO_SIM already says otherwise.
inline constexpr const char* kSimulatorFileName = "libvardo_sim.so";
inline constexpr const char* kDemoSimulatorSettings = "variant=1;h=60;d=30;runs=8;latency_us=300";

// Where the simulator lies relative to a program in programFolder (ending in '/'): the first existing
// of beside it in sim/ (the window program in the build tree), ../lib/vardo/ (installed) and ../../sim/
// (the command-line tool in the build tree). "" when there is none.
std::string findDemoSimulator(const std::string& programFolder);

// Points VARDO_LIBUSB at the simulator and sets VARDO_SIM when it is unset. Before any thread starts.
// False, with the environment unchanged, when no simulator is found.
bool enterDemoMode(const std::string& programFolder);

// What to print when enterDemoMode fails.
std::string demoSimulatorMissingText(const std::string& programFolder, Language lang);

} // namespace vardo
