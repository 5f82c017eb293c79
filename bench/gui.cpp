// The window at a million records and during a full read from the simulator (offscreen):
// the time from choosing a project to its first rows, scrolling to the end, and how often the table
// repaints while rows arrive.
#include "BenchSupport.h"

#include "MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>

namespace vardo::bench {
namespace {

// Counts Paint events reaching the watched object; returning false lets each paint still go
// through.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Every folder lies under the scratch dir and the device library is the simulator; showModal shows
// nothing and answerer returns the default answer, so no dialog waits for input during a run.
gui::MainWindowOptions windowOptions(const std::string& dir, bool device) {
    gui::MainWindowOptions o;
    o.programFolder = dir + "/prog/";
    o.dataFolders = {dir + "/Documents/Tornalab/Vardo/", dir + "/share/"};
    o.libusbPath = VARDO_SIM_PATH;
    o.storeConfig = StoreConfig{dir + "/", dir + "/", dir + "/prog/"};
    o.startDevice = device;
    o.workerStartDelay = std::chrono::milliseconds(0);
    o.showModal = [](QDialog&) {};
    o.answerer = [](std::string_view, Buttons, Answer d) { return d; };
    return o;
}

void settle(const std::string& dir) {
    // The ini must exist before the window is built, so settle runs first in both benchmarks.
    std::filesystem::create_directories(dir + "/Documents/Tornalab/Vardo");
    std::ofstream(dir + "/Documents/Tornalab/Vardo/Vardo.ini") << "[Config]\nLangId=Eng\nClockSynchro=N\n";
}

void BM_OpenMillionRecordsToFirstRows(benchmark::State& state) {
    BenchStore b;
    const std::string project = writeProjectFile(b.file("big.expl"), 1'000'000);
    settle(b.dir);
    gui::MainWindow window(windowOptions(b.dir, false));
    window.resize(800, 600);
    window.show();
    QTableView* h = window.grid(ResultKind::H);
    double scrollMs = 0;
    for (auto _ : state) {
        // The timed part is opening plus one event pass that paints the first rows.
        window.openFromCommandLine({QString::fromStdString(project)});
        QApplication::processEvents(); // the first rows are painted
        // Scrolling is timed with QElapsedTimer while the benchmark clock is paused, so it stays
        // out of the open time; scrollMs keeps the last iteration.
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        h->scrollToBottom();
        QApplication::processEvents();
        scrollMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["rows"] = h->model()->rowCount();
    state.counters["scroll_to_end_ms"] = scrollMs;
}

void BM_ReadRepaints(benchmark::State& state) {
    // The simulator is configured before the window is built with startDevice true, so the device
    // the window starts finds this configuration.
    void* sim = ::dlopen(VARDO_SIM_PATH, RTLD_NOW);
    auto configure = reinterpret_cast<void (*)(const char*)>(::dlsym(sim, "vardo_sim_configure"));
    configure("variant=1;h=3000;d=600;runs=12");
    BenchStore b;
    settle(b.dir);
    gui::MainWindow window(windowOptions(b.dir, true));
    window.resize(800, 600);
    window.show();
    window.pages()->setCurrentIndex(1);
    PaintCounter counter;
    // The filter goes on the viewport, where the table's paint events arrive.
    window.grid(ResultKind::H)->viewport()->installEventFilter(&counter);
    QElapsedTimer wait;
    wait.start();
    // Events are pumped for at most 5 seconds waiting for the link; if it never connects the loop
    // goes on regardless.
    while (!window.deviceLink().connected && wait.elapsed() < 5000)
        QApplication::processEvents();
    double seconds = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round reads into a fresh project, and the paint count is reset, both with timing
        // paused.
        window.store().CreateProject(b.file("r" + std::to_string(round++) + ".expl"));
        counter.paints = 0;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        window.AGaugeReadExecute();
        // seconds covers this call alone and, like counter.paints, holds only the last iteration,
        // so repaints_per_s is that round's rate.
        seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    }
    state.counters["records"] = static_cast<double>(window.store().records(ResultKind::H).size() +
                                                    window.store().records(ResultKind::D).size() +
                                                    window.store().records(ResultKind::Scan).size());
    state.counters["repaints"] = counter.paints;
    state.counters["repaints_per_s"] = counter.paints / seconds;
    ::dlclose(sim);
}

BENCHMARK(BM_OpenMillionRecordsToFirstRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadRepaints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace vardo::bench

// QT_QPA_PLATFORM is set before QApplication is built, since the platform is chosen at
// construction; benchmark::Initialize then takes its own flags from argv.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
