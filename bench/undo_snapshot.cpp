// An undo snapshot of a million-record project beside copying the same bytes with cp.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kRecords = 1'000'000;

void BM_CopyArchiveBaseline(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    // The H archive of the opened project is the file the baseline copies; secondsForCp's figure
    // becomes the iteration time, which is why that benchmark is registered with manual time.
    const std::string archive = b.store->archivePath(ResultKind::H);
    for (auto _ : state)
        state.SetIterationTime(secondsForCp(archive, b.file("copy.arch")));
}

void BM_UndoSnapshot(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    // Each iteration saves a whole snapshot of the million-record project, with the same four
    // texts each time.
    for (auto _ : state)
        b.store->UndoSave("a", "b", "c", "d");
}

void BM_UndoRestore(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    b.store->UndoSave("a", "b", "c", "d");
    for (auto _ : state) {
        // One Undo and one Redo per iteration, hence the counter of two restores; the save before
        // the loop gives Undo a snapshot to restore.
        if (!b.store->Undo() || !b.store->Redo()) state.SkipWithError("undo failed");
    }
    state.counters["restores_per_iteration"] = 2;
}

BENCHMARK(BM_CopyArchiveBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UndoRestore)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace vardo::bench
