// Reports at size: a 10,000-row H report with comments exported to PDF, HTML and text, beside the cost of
// measuring every cell through Qt's text layout; and the preview of a million-row table: the first page on
// screen after the command, the jump to the last page and the memory the preview takes, beside painting
// every page before showing any.
#include "BenchSupport.h"

#include "MainWindow.h"
#include "PageView.h"
#include "PreviewWindow.h"
#include "ReportExport.h"
#include "ReportFonts.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include "io/File.h"
#include "project/CommentFile.h"
#include "reports/ReportContent.h"
#include "text/Cp1251.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace vardo::bench {
namespace {

constexpr std::uint32_t kRows = 10'000;

// A project of 10,000 H results, each with a comment; every tenth needs three lines of its column.
struct CommentedProject {
    // Records are added in order 0 to kRows - 1, so records(ResultKind::H)[i] below is the record
    // built from i.
    CommentedProject() {
        b.store->CreateProject(b.file("Obj5.expl"));
        for (std::uint32_t i = 0; i < kRows; ++i)
            b.store->CheckNewResult(benchRecord(ResultKind::H, i));
        // The comment file is built as one ini section with CRLF line ends, each text converted
        // from UTF-8 to CP1251; every tenth row (i % 10 == 0) gets the long text.
        std::string ini = "[CommentH]\r\n";
        for (std::uint32_t i = 0; i < kRows; ++i) {
            const std::string text = i % 10 == 0 ? "Опора " + std::to_string(i) +
                                                       ", ось Б: трещина у основания, повторить замер после "
                                                       "очистки поверхности"
                                                 : "замер " + std::to_string(i);
            ini += CommentKey(b.store->records(ResultKind::H)[i]) + "=" + utf8ToCp1251(text) + "\r\n";
        }
        // The comments are written before ReportContent::make, which is then built from the store
        // with them in place.
        replaceFileContents(b.store->commentPath(), ini);
        ReportRequest r;
        r.kind = ResultKind::H;
        r.rows = {0, kRows};
        r.options = {true, true, true};
        r.projectComment = "Bridge";
        content = ReportContent::make(*b.store, r);
    }
    BenchStore b;
    // Optional because the content can only be made in the constructor body, once the store holds
    // records and comments.
    std::optional<ReportContent> content;
};

void BM_Export10000RowsWithComments(benchmark::State& state) {
    CommentedProject p;
    // The argument is the ExportFormat value cast to int in the registration below.
    const auto format = static_cast<gui::ExportFormat>(state.range(0));
    const std::string path = p.b.file("Obj5.") + gui::exportExtension(format);
    int pages = 0;
    for (auto _ : state) {
        // The layout is built inside the loop, so each iteration paginates from scratch.
        gui::ReportLayout layout(*p.content);
        if (gui::exportReport(layout, format, path).status != gui::ExportOutcome::Status::Written)
            state.SkipWithError("export failed");
        pages = layout.pageCount();
    }
    state.counters["pages"] = pages;
    // The size is that of the last file written, 0 if it can't be read.
    state.counters["MB"] = static_cast<double>(fileSize(path).value_or(0)) / 1e6;
}

// The layout alone, with the quick width of short texts.
void BM_Paginate10000Rows(benchmark::State& state) {
    CommentedProject p;
    for (auto _ : state) {
        gui::ReportLayout layout(*p.content);
        layout.paginateAll();
        benchmark::DoNotOptimize(layout.pageCount());
    }
}

// Baseline: every cell measured with word wrap through Qt's text layout.
void BM_Paginate10000RowsEveryCellThroughQt(benchmark::State& state) {
    CommentedProject p;
    // A 1 by 1 image serves as the paint device, so the font and metrics use its resolution rather
    // than a screen's.
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetricsF metrics(QFont(gui::reportFont(gui::ReportFont::Cell), &device), &device);
    const auto& widths = p.content->widths();
    std::vector<std::string> cells;
    for (auto _ : state) {
        double height = 0;
        for (std::size_t i = 0; i < p.content->rowCount(); ++i) {
            p.content->cells(i, cells);
            // Each row is at least 20 high, otherwise its tallest wrapped cell plus 2.
            double row = 20;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                // Each cell gets its column width less 4, and a height of 1e6 so height never cuts
                // the wrapping.
                const QRectF r = metrics.boundingRect(QRectF(0, 0, widths[c] - 4.0, 1e6), Qt::TextWordWrap,
                                                      QString::fromStdString(cells[c]));
                row = std::max(row, r.height() + 2);
            }
            height += row;
        }
        benchmark::DoNotOptimize(height);
    }
}

gui::MainWindowOptions windowOptions(const std::string& dir) {
    gui::MainWindowOptions o;
    o.programFolder = dir + "/prog/";
    o.dataFolders = {dir + "/Documents/Tornalab/Vardo/", dir + "/share/"};
    o.storeConfig = StoreConfig{dir + "/", dir + "/", dir + "/prog/"};
    o.startDevice = false;
    o.answerer = [](std::string_view, Buttons, Answer d) { return d; };
    return o;
}

// Pumps events until done() holds or ms milliseconds pass, then returns done() checked once more.
bool waitUntil(const std::function<bool()>& done, int ms = 20'000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents();
    return done();
}

void BM_PreviewMillionRows(benchmark::State& state) {
    BenchStore b;
    const std::string project = writeProjectFile(b.file("big.expl"), 1'000'000);
    std::filesystem::create_directories(b.dir + "/Documents/Tornalab/Vardo");
    std::ofstream(b.dir + "/Documents/Tornalab/Vardo/Vardo.ini") << "[Config]\nLangId=Eng\nClockSynchro=N\n";
    double firstMs = 0, lastMs = 0, extraMB = 0, pages = 0, paintedUpFrontS = 0;
    auto options = windowOptions(b.dir);
    QElapsedTimer clock;
    // The measuring runs inside showModal, because the window shows the preview through it; any
    // other dialog returns at once.
    options.showModal = [&](QDialog& d) {
        auto* shown = dynamic_cast<gui::PreviewWindow*>(&d);
        if (!shown) return; // the summary that opening a project shows
        gui::PreviewWindow& preview = *shown;
        preview.resize(900, 1000);
        preview.show();
        // firstMs runs from clock.start just before the AReport trigger to the first painted page.
        waitUntil([&] { return preview.pages().pagesPainted() > 0; });
        firstMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QElapsedTimer t;
        t.start();
        preview.action("ALastPage")->trigger();
        QApplication::processEvents();
        lastMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        pages = preview.layout().pageCount();
        // extraMB receives the absolute resident size here; after trigger returns the loop
        // subtracts the size taken before, leaving the growth.
        extraMB = static_cast<double>(residentBytes()) / 1e6;
        // Baseline: every page painted before the first is shown, as a preview made up front would.
        QElapsedTimer up;
        up.start();
        // Only kSample pages are painted and the time is scaled by the page count: 2 s for 100
        // pages of a 20,000-page report gives 2 / 100 × 20,000 = 400 s.
        constexpr int kSample = 100;
        for (int page = 0; page < kSample; ++page) {
            // Each image is the page geometry scaled by the preview's zoom.
            QImage image((preview.layout().geometry().page * preview.pages().zoom()).toSize(),
                         QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            gui::useReportUnits(painter);
            gui::paintReportPage(painter, preview.layout(), page);
        }
        paintedUpFrontS = static_cast<double>(up.nsecsElapsed()) / 1e9 / kSample * pages;
        preview.hide();
    };
    gui::MainWindow window(options);
    window.resize(900, 700);
    window.show();
    // The project is opened once, before the loop.
    window.openFromCommandLine({QString::fromStdString(project)});
    window.pages()->setCurrentIndex(1);
    QApplication::processEvents();
    for (auto _ : state) {
        const double before = static_cast<double>(residentBytes()) / 1e6;
        clock.start();
        window.action("AReport")->trigger();
        extraMB -= before;
    }
    state.counters["first_page_ms"] = firstMs;
    state.counters["last_page_ms"] = lastMs;
    state.counters["pages"] = pages;
    state.counters["extra_MB"] = extraMB;
    state.counters["all_pages_painted_s"] = paintedUpFrontS;
}

BENCHMARK(BM_Export10000RowsWithComments)
    ->ArgName("format")
    ->Arg(static_cast<int>(gui::ExportFormat::Pdf))
    ->Arg(static_cast<int>(gui::ExportFormat::Html))
    ->Arg(static_cast<int>(gui::ExportFormat::Text))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_Paginate10000Rows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Paginate10000RowsEveryCellThroughQt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// One iteration: the callback's values come from a single showing.
BENCHMARK(BM_PreviewMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace vardo::bench

// Same start-up as the window benchmarks: offscreen platform chosen before QApplication is built.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
