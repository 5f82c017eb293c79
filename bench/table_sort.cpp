// Sorting a million-record H table, archive rewrite included, beside the exchange sort over cell texts
// that it replaces (10,000 rows); a block of 100,000 rows inside it; the memory the sort takes.
#include "BenchSupport.h"

#include "workspace/CellTexts.h"
#include "workspace/TableSort.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kRecords = 1'000'000;

// Each iteration sorts the other way, so that none finds its rows already in order.
void sortRows(benchmark::State& state, int first, int last) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    bool descending = true;
    for (auto _ : state) {
        const ArchiveCode code =
            sortTable(*b.store, ResultKind::H, first, last, SortKey::DateTime, descending, Language::English);
        if (code != ArchiveCode::Done) state.SkipWithError("the rewrite failed");
        descending = !descending;
    }
    state.counters["rows"] = last - first + 1;
}

void BM_SortTableByDate(benchmark::State& state) {
    sortRows(state, 0, static_cast<int>(kRecords) - 1);
}

void BM_SortBlockByDate(benchmark::State& state) {
    sortRows(state, 450'000, 549'999);
}

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
std::size_t statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(field.size()));
    return 0;
}

// The resident peak of the sort above the open project (the kernel's peak is reset first).
void BM_SortTablePeakMemory(benchmark::State& state) {
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), kRecords));
    double aboveMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::size_t before = statusKiB("VmRSS:");
        state.ResumeTiming();
        sortTable(*b.store, ResultKind::H, 0, static_cast<int>(kRecords) - 1, SortKey::DateTime, true,
                  Language::English);
        aboveMiB = static_cast<double>(statusKiB("VmHWM:") - before) / 1024.0;
    }
    state.counters["peak_MiB_above_project"] = aboveMiB;
}

// The baseline: the table's cell texts sorted by exchanging rows, each comparison reading the two date
// texts character by character (year, month, day) and then the time texts, as the sort of old did;
// then the archive rewritten in the order found.
using Cells = std::array<std::string, 6>;

int compareByDate(const Cells& a, const Cells& b) {
    for (const std::size_t i : {6, 7, 3, 4, 0, 1}) {
        if (a[0][i] < b[0][i]) return 1;
        if (a[0][i] > b[0][i]) return 2;
    }
    const int t = a[1].compare(b[1]);
    return t < 0 ? 1 : t > 0 ? 2 : 0;
}

void BM_ExchangeSortBaseline(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchStore b;
    b.store->OpenProject(writeProjectFile(b.file("big.expl"), n));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Cells> rows(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto cells =
                rowCells(ResultKind::H, b.store->records(ResultKind::H)[i], '.', Language::English);
            std::copy(cells.begin(), cells.end(), rows[i].begin());
        }
        std::vector<std::int32_t> p(n);
        for (std::uint32_t i = 0; i < n; ++i)
            p[i] = static_cast<std::int32_t>(i);
        state.ResumeTiming();
        for (std::uint32_t i = 0; i + 1 < n; ++i)
            for (std::uint32_t m = i + 1; m < n; ++m)
                if (compareByDate(rows[i], rows[m]) == 2) {
                    for (std::size_t c = 0; c < rows[i].size(); ++c)
                        std::swap(rows[i][c], rows[m][c]);
                    std::swap(p[i], p[m]);
                }
        b.store->ReorderResults(ResultKind::H, p);
    }
}

BENCHMARK(BM_SortTableByDate)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SortBlockByDate)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SortTablePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExchangeSortBaseline)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace vardo::bench
