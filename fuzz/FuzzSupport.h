/*
 * Helpers shared by the fuzz targets and the seed maker: a Prompt that answers without a user, one
 * temporary folder per process, and, when built with the simulator path, the simulator library
 * loaded with its three control functions looked up. Callers configure and script the simulator
 * before a session opens, and the seed maker reads back the replies once it ends.
 */
#pragma once

#include "app/Prompt.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vardo::fuzz {

// Message boxes answered with their default button.
struct QuietPrompt : Prompt {
    // Every question returns the default it is given, whatever the buttons or icon, and inform
    // shows nothing, so store code never waits on a user.
    Answer ask(std::string_view, Buttons, Answer d, Icon) override { return d; }
    void inform(std::string_view) override {}
};

// A private folder for the run's files.
inline const std::string& fuzzFolder() {
    // A function-local static is initialised once, so every caller in the process gets the same
    // folder; mkdtemp rewrites the trailing XXXXXX in place, hence the writable pattern.data().
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardo-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

#ifdef VARDO_SIM_PATH
// The simulator's controls, on the same library the transport loads.
struct SimLibrary {
    SimLibrary() {
        lib = ::dlopen(VARDO_SIM_PATH, RTLD_NOW);
        configure = reinterpret_cast<void (*)(const char*)>(::dlsym(lib, "vardo_sim_configure"));
        script =
            reinterpret_cast<void (*)(const unsigned char*, std::size_t)>(::dlsym(lib, "vardo_sim_script"));
        replies =
            reinterpret_cast<std::size_t (*)(unsigned char*, std::size_t)>(::dlsym(lib, "vardo_sim_replies"));
        // A missing symbol aborts at once rather than failing later at the first call.
        if (!configure || !script || !replies) std::abort();
    }
    void* lib;
    void (*configure)(const char*);
    void (*script)(const unsigned char*, std::size_t);
    std::size_t (*replies)(unsigned char*, std::size_t);
};
#endif

} // namespace vardo::fuzz
