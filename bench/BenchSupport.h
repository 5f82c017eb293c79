#pragma once

#include "app/Prompt.h"
#include "project/ProjectStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vardo::bench {

// Answers every box with Cancel (nothing is expected to ask).
struct SilentPrompt : Prompt {
    int shown = 0;
    Answer ask(std::string_view, Buttons, Answer, Icon) override { return ++shown, Answer::Cancel; }
    void inform(std::string_view) override { ++shown; }
};

// A scratch folder removed at exit, and a store working in it.
struct BenchStore {
    BenchStore();
    ~BenchStore();
    std::string file(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
    SilentPrompt prompt;
    ProjectView view;
    ViewState viewState;
    std::unique_ptr<ProjectStore> store;
};

ResultRecord benchRecord(ResultKind kind, std::uint32_t n);
// Writes a project file of `records` H records (valid, distinct) and returns its path.
std::string writeProjectFile(const std::string& path, std::uint32_t records);
// Seconds taken by /bin/cp to copy src to dst.
double secondsForCp(const std::string& src, const std::string& dst);
// Resident memory of this process in bytes.
std::size_t residentBytes();

} // namespace vardo::bench
