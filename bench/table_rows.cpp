// Deleting a block of rows from a million-record table with its undo step, and copying a million rows.
#include "BenchSupport.h"

#include "project/StoreTexts.h"
#include "workspace/RowsText.h"

#include <benchmark/benchmark.h>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kRecords = 1'000'000;

void BM_DeleteBlockWithUndoStep(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    // The undo texts are looked up once, outside the timed loop.
    const UndoTexts t = undoTexts(UndoableOperation::DeleteRows, Language::English);
    for (auto _ : state) {
        // The undo step is saved before every deletion; if it fails the deletion isn't tried; each
        // round deletes at the same positions in the table the last one left.
        if (!b.store->UndoSave(t.afterUndo, t.afterRedo, t.undoTooltip, t.redoTooltip) ||
            b.store->DeleteResults(ResultKind::H, 500'001, 501'000) != ArchiveCode::Done)
            state.SkipWithError("the deletion failed");
    }
    // Counted after all rounds, so it reflects every deletion together.
    state.counters["records_left"] = static_cast<double>(b.store->records(ResultKind::H).size());
}

void BM_RowsText(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text =
            rowsText(*b.store, ResultKind::H, 0, static_cast<int>(kRecords) - 1, ',', Language::English);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The size of the last iteration's text, in millions of bytes.
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_RowsHtml(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    for (auto _ : state) {
        const std::string html =
            rowsHtml(*b.store, ResultKind::H, 0, static_cast<int>(kRecords) - 1, ',', Language::English);
        benchmark::DoNotOptimize(html.data());
    }
}

BENCHMARK(BM_DeleteBlockWithUndoStep)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowsText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RowsHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vardo::bench
