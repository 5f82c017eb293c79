// Any bytes as everything the instrument says, from its version text on: the version read (whose text
// picks the protocol variant), an archive read and a screen read never crash, never hang, and leave the
// project's archives consistent with what was merged. The seeds are whole sessions recorded from the
// simulator (make_seeds), so the runs reach the check values, the record steps and the merge.
#include "FuzzSupport.h"

#include "device/DeviceSession.h"
#include "io/File.h"
#include "project/ProjectStore.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    using namespace vardo;
    static fuzz::SimLibrary sim;
    static fuzz::QuietPrompt prompt;
    static ProjectView view;
    static ViewState viewState;
    static const std::string dir = fuzz::fuzzFolder();
    static ProjectStore store(prompt, view, viewState, StoreConfig{dir + "/", dir + "/", "/none/"});
    // A fresh project each time, so that the records of one input are new to it.
    removeFile(dir + "/p.expl");
    if (!store.CreateProject(dir + "/p.expl")) std::abort();
    sim.configure("");
    sim.script(data, size);
    WorkerOptions options;
    options.startDelay = 0ms;
    options.errorPause = 0ms;
    options.screenPause = 0ms;
    DeviceSession session(VARDO_SIM_PATH, options);
    session.onRecord([](const ResultRecord& r) { store.CheckNewResult(r); }, [] { store.clearCounters(); });
    if (session.connect(5s) == CommandOutcome::Done) {
        session.run(DeviceCommand::DataRd, 20s);
        session.run(DeviceCommand::ScreenshotRd, 20s);
    }
    session.stop();
    for (int k = 0; k < kResultKindCount; ++k) {
        const auto kind = static_cast<ResultKind>(k);
        if (std::filesystem::file_size(store.archivePath(kind)) != store.records(kind).size() * kRecordSize)
            std::abort();
    }
    return 0;
}
