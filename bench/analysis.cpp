// Statistics, histogram and CSV of a million-record table, each beside the straightforward way it
// replaces: a full sort for the median, and the clipboard text of the same rows.
#include "BenchSupport.h"

#include "analysis/CoverStatistics.h"
#include "analysis/Histogram.h"
#include "workspace/CsvText.h"
#include "workspace/RowsText.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numeric>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kRecords = 1'000'000;

// A fresh project of kRecords H records per benchmark; a failed open throws rather than timing an
// empty store.
struct MillionRows {
    BenchStore b;
    MillionRows() {
        if (!b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords)))
            throw std::runtime_error("open");
    }
};

// Gather, sort, then sums: what the numbers cost done the plain way.
void BM_StatisticsBySorting(benchmark::State& state) {
    MillionRows m;
    // The reference is taken once, while every iteration gathers the values anew.
    const RecordMirror& records = m.b.store->records(ResultKind::H);
    for (auto _ : state) {
        std::vector<double> v;
        v.reserve(records.size());
        // Records with a bad check word or a non-finite thickness are left out of the values.
        for (std::size_t i = 0; i < records.size(); ++i)
            if (hasValidCheckWord(records[i]) && std::isfinite(records[i].Thickness))
                v.push_back(records[i].Thickness);
        // The full sort is what makes v[v.size() / 2] the median; the sums below don't need it.
        std::sort(v.begin(), v.end());
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        double squares = 0, logs = 0;
        for (const double x : v) {
            squares += (x - mean) * (x - mean);
            logs += std::log(x);
        }
        // Feeding the median and both sums to DoNotOptimize keeps the compiler from dropping the
        // sort and the loop.
        benchmark::DoNotOptimize(v[v.size() / 2] + squares + logs);
    }
}

void BM_CoverStatistics(benchmark::State& state) {
    MillionRows m;
    for (auto _ : state)
        benchmark::DoNotOptimize(coverStatistics(*m.b.store, ResultKind::H, 0, -1, 25));
}

void BM_CoverHistogram(benchmark::State& state) {
    MillionRows m;
    for (auto _ : state)
        benchmark::DoNotOptimize(coverHistogram(*m.b.store, ResultKind::H, 0, -1));
}

void BM_ClipboardText(benchmark::State& state) {
    MillionRows m;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rowsText(*m.b.store, ResultKind::H, 0, kRecords - 1, ',', Language::English));
}

void BM_CsvText(benchmark::State& state) {
    MillionRows m;
    for (auto _ : state) {
        const std::string csv = csvText(*m.b.store, ResultKind::H, 0, -1, ',', Language::English);
        // The counter is overwritten each iteration, so it reports the last text's size in
        // millions of bytes.
        state.counters["MB"] = static_cast<double>(csv.size()) / 1e6;
    }
}

BENCHMARK(BM_StatisticsBySorting)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CoverStatistics)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CoverHistogram)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ClipboardText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vardo::bench
