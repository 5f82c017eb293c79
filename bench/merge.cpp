// The merge of one full read (3,840 records, a third of them new) into a large project, against the
// rescan-per-record baseline that reads the whole archive from disk for every received record.
#include "BenchSupport.h"

#include "io/File.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kReadSize = 3840;

// Two thirds already in the project (spread over it), one third new.
std::vector<ResultRecord> readBatch(std::uint32_t projectRecords, std::uint32_t round) {
    std::vector<ResultRecord> batch;
    for (std::uint32_t i = 0; i < kReadSize; ++i) {
        // New records are numbered past the project and past every earlier round: with 10,000
        // records, round 1 and i = 2 give n = 13,842, beyond both 0 to 9,999 and round 0's 10,000
        // to 13,839.
        if (i % 3 == 2)
            batch.push_back(benchRecord(ResultKind::H, projectRecords + round * kReadSize + i));
        else
            batch.push_back(benchRecord(ResultKind::H, (i * 2654435761u) % projectRecords));
    }
    return batch;
}

void mergeIndexed(benchmark::State& state, bool includeIndexBuild) {
    const auto records = static_cast<std::uint32_t>(state.range(0));
    BenchStore b;
    const std::string project = writeProjectFile(b.file("big.expl"), records);
    std::uint32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // With timing paused, the project is reopened from its file before every round.
        b.store->OpenProject(project);
        const auto batch = readBatch(records, round++);
        // When the index build isn't measured, one merge before timing builds it; batch.front() is
        // record 0 (i = 0 gives index 0), already in the project, and clearCounters drops it from
        // the counts.
        if (!includeIndexBuild) b.store->CheckNewResult(batch.front());
        b.store->clearCounters();
        state.ResumeTiming();
        for (const auto& r : batch)
            b.store->CheckNewResult(r);
    }
    // AddedH reports the last round; the new third of a batch is 1,280 records.
    state.counters["added"] = b.store->counters().AddedH;
    // An iteration-invariant rate of kReadSize, inverted, gives the time per merged record.
    state.counters["per_record"] = benchmark::Counter(
        kReadSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

void BM_MergeRead(benchmark::State& state) {
    mergeIndexed(state, false);
}
void BM_MergeReadWithIndexBuild(benchmark::State& state) {
    mergeIndexed(state, true);
}

// The baseline: every received record rescans the archive file 32 bytes at a time, then appends.
void BM_MergeRescanBaseline(benchmark::State& state) {
    const auto records = static_cast<std::uint32_t>(state.range(0));
    BenchStore b;
    const std::string archive = b.file("TmpArchH.arch");
    std::uint32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The archive is rewritten from scratch each round with timing paused, so every round
            // starts from the same file.
            File f = File::open(archive, File::Mode::CreateTruncate);
            for (std::uint32_t i = 0; i < records; ++i) {
                const ResultRecord r = benchRecord(ResultKind::H, i);
                f.writeAll(&r, sizeof r);
            }
        }
        const auto batch = readBatch(records, round++);
        state.ResumeTiming();
        for (const auto& r : batch) {
            // Each record reopens the archive and reads it from the start, one record at a time,
            // until an equal one is found; a new record is appended, so later records of the batch
            // scan past it too.
            File in = File::open(archive, File::Mode::Read);
            ResultRecord cur;
            bool found = false;
            while (!found && in.read(&cur, sizeof cur) == sizeof cur)
                found = cur == r;
            in.close();
            if (!found) {
                File out = File::open(archive, File::Mode::Append);
                out.writeAll(&r, sizeof r);
            }
        }
    }
}

BENCHMARK(BM_MergeRead)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MergeReadWithIndexBuild)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
// One iteration at 10,000 records only.
BENCHMARK(BM_MergeRescanBaseline)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace vardo::bench
