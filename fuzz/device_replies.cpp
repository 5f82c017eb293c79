// Any bytes as the instrument's replies: the version read and an archive read in each protocol variant
// never crash, never hang, and leave the project's archives consistent with what was merged.
#include "device/DeviceSession.h"
#include "project/ProjectStore.h"

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace {

struct Quiet : vardo::Prompt {
    vardo::Answer ask(std::string_view, vardo::Buttons, vardo::Answer d, vardo::Icon) override { return d; }
    void inform(std::string_view) override {}
};

struct Sim {
    Sim() {
        lib = ::dlopen(VARDO_SIM_PATH, RTLD_NOW);
        configure = reinterpret_cast<void (*)(const char*)>(::dlsym(lib, "vardo_sim_configure"));
        script =
            reinterpret_cast<void (*)(const unsigned char*, std::size_t)>(::dlsym(lib, "vardo_sim_script"));
        if (!configure || !script) std::abort();
    }
    void* lib;
    void (*configure)(const char*);
    void (*script)(const unsigned char*, std::size_t);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    static Sim sim;
    static Quiet prompt;
    static vardo::ProjectView view;
    static vardo::ViewState viewState;
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardo-fuzz-XXXXXX").string();
        ::mkdtemp(pattern.data());
        return pattern;
    }();
    static vardo::ProjectStore store(prompt, view, viewState,
                                     vardo::StoreConfig{dir + "/", dir + "/", "/none/"});
    if (size < 1) return 0;
    store.CreateProject(dir + "/p.expl");
    // The first byte picks the variant the instrument claims; the rest are its replies.
    const int variant = data[0] % 3;
    sim.configure(("variant=" + std::to_string(variant)).c_str());
    vardo::WorkerOptions options;
    options.startDelay = 0ms;
    options.errorPause = 0ms;
    options.screenPause = 0ms;
    vardo::DeviceSession session(VARDO_SIM_PATH, options);
    session.onRecord([](const vardo::ResultRecord& r) { store.CheckNewResult(r); },
                     [] { store.clearCounters(); });
    if (session.connect(5s) == vardo::CommandOutcome::Done) {
        sim.script(data + 1, size - 1);
        session.run(vardo::DeviceCommand::DataRd, 20s);
        session.run(vardo::DeviceCommand::ScreenshotRd, 20s);
    }
    session.stop();
    for (int k = 0; k < vardo::kResultKindCount; ++k) {
        const auto kind = static_cast<vardo::ResultKind>(k);
        if (std::filesystem::file_size(store.archivePath(kind)) !=
            store.records(kind).size() * vardo::kRecordSize)
            std::abort();
    }
    return 0;
}
