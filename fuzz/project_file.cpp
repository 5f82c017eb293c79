// Any bytes as a project file: opening never crashes, and a file that opens saves back byte for byte.
#include "project/ProjectStore.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

struct Quiet : vardo::Prompt {
    vardo::Answer ask(std::string_view, vardo::Buttons, vardo::Answer d, vardo::Icon) override { return d; }
    void inform(std::string_view) override {}
};

// One temporary folder per process, made on the first call; every path below lives in it.
std::string folder() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardo-fuzz-XXXXXX").string();
        ::mkdtemp(pattern.data());
        return pattern;
    }();
    return dir;
}

// Reads the whole file as bytes.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Quiet prompt;
    static vardo::ProjectView view;
    static vardo::ViewState viewState;
    // One store for the whole run; each input overwrites in.expl and is opened afresh.
    static vardo::ProjectStore store(prompt, view, viewState,
                                     vardo::StoreConfig{folder() + "/", folder() + "/", "/none/"});
    const std::string in = folder() + "/in.expl";
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Only inputs that open are checked: the save must succeed, and its bytes must equal the
    // input's after the header edits saving makes.
    if (store.OpenProject(in)) {
        const std::string out = folder() + "/out.expl";
        // Failing to save a file that opened counts as a crash, so the fuzzer reports that input.
        if (!store.SaveProject(out)) std::abort();
        std::string expected = slurp(in);
        std::memcpy(expected.data(), "1.00", 4); // saving writes the version
        expected[20] = 0;
        if (slurp(out) != expected) std::abort();
    }
    return 0;
}
