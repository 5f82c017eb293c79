/*
 * Finds the simulated instrument library near the program and switches the process over to it
 * through environment variables; a two-language text reports when it cannot be found.
 */
#include "app/DemoMode.h"

#include <cstdlib>
#include <sys/stat.h>

namespace vardo {

namespace {

constexpr auto kMissing =
    makePairs("Имитатор прибора libvardo_sim.so не найден рядом с программой: ",
              "The simulated instrument libvardo_sim.so was not found beside the program: ");

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symlinks, so a link to a regular file counts, while folders and missing paths
    // do not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string findDemoSimulator(const std::string& programFolder) {
    // The order sets the priority: the first folder holding the file wins.
    for (const char* relative : {"sim/", "../lib/vardo/", "../../sim/"}) {
        const std::string path = programFolder + relative + kSimulatorFileName;
        if (isRegularFile(path)) return path;
    }
    return {};
}

bool enterDemoMode(const std::string& programFolder) {
    const std::string simulator = findDemoSimulator(programFolder);
    if (simulator.empty()) return false;
    ::setenv("VARDO_LIBUSB", simulator.c_str(), 1);
    const char* settings = std::getenv("VARDO_SIM");
    // An empty VARDO_SIM counts as unset and gets the demo settings; a non-empty one is kept as
    // the caller gave it.
    if (!settings || !*settings) ::setenv("VARDO_SIM", kDemoSimulatorSettings, 1);
    return true;
}

std::string demoSimulatorMissingText(const std::string& programFolder, Language lang) {
    return std::string(kMissing.get(0, lang)) + programFolder + "\n";
}

} // namespace vardo
