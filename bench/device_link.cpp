// The program's own cost of a read from the simulated instrument at zero latency: transfers, hand-overs,
// merge and progress for every record; and reading plus decoding a colour screen image.
#include "BenchSupport.h"

#include "device/DeviceSession.h"
#include "screen/ScreenImage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <dlfcn.h>

namespace vardo::bench {
namespace {

using namespace std::chrono_literals;

struct Sim {
    Sim() {
        lib = ::dlopen(VARDO_SIM_PATH, RTLD_NOW);
        configure = reinterpret_cast<void (*)(const char*)>(::dlsym(lib, "vardo_sim_configure"));
    }
    ~Sim() { ::dlclose(lib); }
    void* lib;
    void (*configure)(const char*);
};

// 3,840 records a read (the variant-1 maximum), into a fresh project each time.
void BM_ReadPerRecord(benchmark::State& state) {
    Sim sim;
    // As many records as the variant allows in one read: 1,500 for variant 0, 3,840 for the others.
    const std::string config =
        state.range(0) == 0 ? "variant=0;h=800;d=500;runs=9" : "variant=1;h=2000;d=1200;runs=60";
    sim.configure(config.c_str());
    BenchStore b;
    WorkerOptions options;
    options.startDelay = 0ms;
    options.errorPause = 0ms;
    DeviceSession session(VARDO_SIM_PATH, options);
    session.onRecord([&](const ResultRecord& r) { b.store->CheckNewResult(r); }, [] {});
    if (session.connect() != CommandOutcome::Done) state.SkipWithError("no instrument");
    std::size_t records = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.store->CreateProject(b.file("p" + std::to_string(round++) + ".expl"));
        state.ResumeTiming();
        if (session.run(DeviceCommand::DataRd, 60s) != CommandOutcome::Done) {
            state.SkipWithError("read failed");
            break;
        }
        state.PauseTiming();
        records = b.store->records(ResultKind::H).size() + b.store->records(ResultKind::D).size() +
                  b.store->records(ResultKind::Scan).size();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(records),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ColourScreen(benchmark::State& state) {
    Sim sim;
    sim.configure("variant=1");
    WorkerOptions options;
    options.startDelay = 0ms;
    DeviceSession session(VARDO_SIM_PATH, options);
    if (session.connect() != CommandOutcome::Done) state.SkipWithError("no instrument");
    for (auto _ : state) {
        session.link().imageLength = 0;
        if (session.run(DeviceCommand::ScreenshotRd, 10s) != CommandOutcome::Done) {
            state.SkipWithError("screen failed");
            break;
        }
        const Picture p = renderColour(session.link().image.data(), ScreenKind::ColourUpright16, false);
        benchmark::DoNotOptimize(p.pixels.data());
    }
}

BENCHMARK(BM_ReadPerRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_ColourScreen)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace
} // namespace vardo::bench
