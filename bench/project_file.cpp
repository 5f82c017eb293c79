// Opening and saving a project of a million records (32 MB), each beside the time cp takes to copy the
// same file; and what the open project costs in memory.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kRecords = 1'000'000;

void BM_CpBaseline(benchmark::State& state) {
    BenchStore b;
    const std::string project = writeProjectFile(b.file("big.expl"), kRecords);
    for (auto _ : state)
        state.SetIterationTime(secondsForCp(project, b.file("copy.expl")));
}

void BM_OpenProject(benchmark::State& state) {
    BenchStore b;
    const std::string project = writeProjectFile(b.file("big.expl"), kRecords);
    for (auto _ : state) {
        if (!b.store->OpenProject(project)) state.SkipWithError("open failed");
    }
}

void BM_SaveProject(benchmark::State& state) {
    BenchStore b;
    const std::string project = writeProjectFile(b.file("big.expl"), kRecords);
    b.store->OpenProject(project);
    for (auto _ : state) {
        if (!b.store->SaveProject(b.file("saved.expl"))) state.SkipWithError("save failed");
    }
}

// Resident memory of an open million-record project above an open empty one, the duplicate index built
// (it is built by the first merge).
void BM_OpenProjectMemory(benchmark::State& state) {
    for (auto _ : state) {
        BenchStore b;
        const std::string empty = writeProjectFile(b.file("empty.expl"), 0);
        const std::string project = writeProjectFile(b.file("big.expl"), kRecords);
        b.store->OpenProject(empty);
        ::malloc_trim(0); // free heap pages left resident by writing the file would hide the growth
        const std::size_t before = residentBytes();
        b.store->OpenProject(project);
        b.store->CheckNewResult(benchRecord(ResultKind::H, 0));
        const std::size_t after = residentBytes();
        state.counters["rss_MiB"] = static_cast<double>(after - before) / (1 << 20);
        state.counters["store_MiB"] = static_cast<double>(b.store->memoryBytes()) / (1 << 20);
    }
}

BENCHMARK(BM_CpBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenProjectMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace vardo::bench
