// Any bytes as the undo snapshot that Undo restores: never a crash; a restore that succeeds leaves each
// archive file holding what the project holds in memory, and one that fails leaves the archives as they
// were.
#include "FuzzSupport.h"

#include "io/File.h"
#include "project/ProjectStore.h"

#include <array>
#include <fstream>

namespace {

vardo::ResultRecord record(std::uint32_t number, std::uint8_t kind) {
    vardo::ResultRecord r{};
    r.Number = number;
    r.Kind = kind;
    r.Day = 1;
    r.Month = 1;
    r.Year = 25;
    vardo::sealRecord(r);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vardo;
    static fuzz::QuietPrompt prompt;
    static ProjectView view;
    static ViewState viewState;
    static const std::string dir = fuzz::fuzzFolder();
    static ProjectStore store(prompt, view, viewState, StoreConfig{dir + "/", dir + "/", "/none/"});
    removeFile(dir + "/u.expl");
    if (!store.CreateProject(dir + "/u.expl")) std::abort();
    store.CheckNewResult(record(1, 0));
    store.UndoSave("undone", "redone", "undo", "redo");
    store.CheckNewResult(record(2, 1));
    std::ofstream(store.snapshotPath(false, 1), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::array<std::optional<std::string>, kResultKindCount> before;
    for (int k = 0; k < kResultKindCount; ++k)
        before[k] = readWholeFile(store.archivePath(static_cast<ResultKind>(k)));
    const bool restored = store.Undo();
    for (int k = 0; k < kResultKindCount; ++k) {
        const auto kind = static_cast<ResultKind>(k);
        const auto now = readWholeFile(store.archivePath(kind));
        if (!now || now->size() != store.records(kind).size() * kRecordSize) std::abort();
        if (!restored && now != before[k]) std::abort();
    }
    return 0;
}
