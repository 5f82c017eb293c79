// "Print Report..." in the window: which table and rows, the status, the preview's find, export and print.
#include "../reports/ReportProject.h"
#include "GuiFixture.h"

#include "PreviewWindow.h"
#include "ReportAction.h"
#include "ReportLayout.h"
#include "ResultTableModel.h"
#include "StatusBar.h"

#include "workspace/CellTexts.h"

#include <QAction>
#include <QPrinter>
#include <QTabWidget>
#include <QTableView>
#include <array>
#include <cstdio>

namespace vardo::test {
namespace {

// Minimal settings: English, with clock synchronisation off.
const char* kEnglish = "[Config]\nLangId=Eng\nClockSynchro=N\n";

// Reads the number after "Pages:" in pdfinfo's output. It returns -1 when the command fails or the
// field is missing; atoi skips the six characters of "Pages:" and the blanks after them.
int pdfPages(const std::string& pdf) {
    FILE* p = ::popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    if (::pclose(p) != 0) return -1;
    const auto at = out.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

class ReportWindow : public GuiTest {
protected:
    // Saves a project with the given number of H rows, one D record and four scan points, then
    // opens it from the command line. "the Needle" goes on row rows - 10 when there are more than
    // 10 rows, otherwise on the last row; with 100 rows that is row 90, and with 3 rows it is row
    // 2.
    void openSite(std::uint32_t rows, const std::string& settings = kEnglish) {
        fixture.h = hRecords(rows);
        fixture.d = {makeRecord(ResultKind::D, 1, 5)};
        for (std::uint8_t p = 1; p <= 4; ++p)
            fixture.scan.push_back(makeScanPoint(3, p));
        if (rows > 4) fixture.hComments[CommentKey(fixture.h[4])] = "fifth";
        fixture.hComments[CommentKey(fixture.h[rows > 10 ? rows - 10 : rows - 1])] = "the Needle";
        fixture.projectComment = "Bridge";
        std::filesystem::create_directories(dir.file("site"));
        {
            // The store is saved and destroyed in this scope, before the window opens the project
            // it saved.
            ReportStore site(dir.file("site"), fixture);
            project = site.save();
        }
        settle(settings);
        options.startDevice = false; // the status bar is the report's alone
        open();
        // Every modal dialog is passed on, and a preview window goes to onPreview when one is set.
        onModal = [this](QDialog& d) {
            if (auto* preview = dynamic_cast<gui::PreviewWindow*>(&d); preview && onPreview)
                onPreview(*preview);
        };
        ASSERT_TRUE(window->openFromCommandLine({QString::fromStdString(project)}));
    }
    // Makes the row first current without selecting it, then replaces the selection with rows
    // first to last across all columns.
    void select(ResultKind kind, int first, int last) {
        QTableView* view = window->grid(kind);
        view->selectionModel()->setCurrentIndex(view->model()->index(first, 0),
                                                QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(
            QItemSelection(view->model()->index(first, 0),
                           view->model()->index(last, view->model()->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
    }
    // What the last preview showed.
    struct Shown {
        ResultKind kind = ResultKind::H;
        std::size_t rows = 0;
        int columns = 0;
        std::vector<std::string> firstRow, lastRow;
    };
    // Fills shown from the preview the trigger opens. If no preview opens, the defaults come back:
    // an H kind with 0 rows.
    Shown report() {
        Shown shown;
        onPreview = [&](gui::PreviewWindow& p) {
            const ReportContent& c = p.layout().content();
            shown = {c.kind(), c.rowCount(), c.columnCount(), {}, {}};
            if (c.rowCount() > 0) {
                shown.firstRow = c.cells(0);
                shown.lastRow = c.cells(c.rowCount() - 1);
            }
        };
        window->action("AReport")->trigger();
        return shown;
    }
    // Builds the expected cells with English texts and the current decimal separator. With comment
    // set, the row's comment, or an empty string, is added as the last cell.
    std::vector<std::string> row(ResultKind kind, std::size_t i, bool comment = false) const {
        const auto& records = kind == ResultKind::H   ? fixture.h
                              : kind == ResultKind::D ? fixture.d
                                                      : fixture.scan;
        auto cells = rowCells(kind, records[i], gui::decimalSeparator(), Language::English);
        if (comment)
            cells.push_back(fixture.hComments.count(CommentKey(records[i]))
                                ? fixture.hComments.at(CommentKey(records[i]))
                                : "");
        return cells;
    }

    ReportProjectFixture fixture;
    std::string project;
    std::function<void(gui::PreviewWindow&)> onPreview;
};

TEST_F(ReportWindow, TheActivePagesTableIsReportedWholeWithOneRowSelected) {
    openSite(12);
    struct Case {
        int page;
        ResultKind kind;
        std::size_t rows;
        const char* tab;
    };
    // Tabs 0 and 1 both report the H table. With a single row selected, no block question is asked
    // and the whole table is shown: 12 rows for H, 1 for D and 1 for Scan.
    const Case cases[] = {{0, ResultKind::H, 12, "The thickness of the protective layer"},
                          {1, ResultKind::H, 12, "The thickness of the protective layer"},
                          {2, ResultKind::D, 1, "Diameter"},
                          {3, ResultKind::Scan, 1, "Scanning"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        window->pages()->setCurrentIndex(c.page);
        select(c.kind, 0, 0);
        const std::size_t before = modals.size();
        const Shown shown = report();
        // Exactly one modal dialog opens per report, and it is the preview.
        ASSERT_EQ(modals.size(), before + 1);
        EXPECT_EQ(modals.back(), "Report preview");
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.rows, c.rows);
        EXPECT_EQ(shown.lastRow, row(c.kind, c.kind == ResultKind::H ? 11 : 0));
        EXPECT_EQ(window->generalStatus(),
                  QString("Generated a report on the project \"Obj5\". Tab \"%1\"").arg(c.tab));
    }
}

TEST_F(ReportWindow, ABlockIsReportedWhenAskedWithItsComments) {
    openSite(12, std::string(kEnglish) + "ReportAddComments=1\n");
    window->pages()->setCurrentIndex(1);
    // Rows 2 to 6 form a five-row block, which makes the report ask whether to use it.
    select(ResultKind::H, 2, 6);
    prompt.expect("Generate a report on the selected block?", Answer::Yes);
    Shown shown = report();
    EXPECT_EQ(shown.rows, 5u);
    // Seven columns: the H row's cells plus the comment column that ReportAddComments=1 adds.
    EXPECT_EQ(shown.columns, 7);
    EXPECT_EQ(shown.firstRow, row(ResultKind::H, 2, true));
    EXPECT_EQ(shown.lastRow, row(ResultKind::H, 6, true));

    prompt.expect("Generate a report on the selected block?", Answer::No);
    shown = report();
    // Answering No reports the whole table, all 12 rows.
    EXPECT_EQ(shown.rows, 12u);
    EXPECT_EQ(shown.lastRow, row(ResultKind::H, 11, true));
    // done() confirms that both expected questions were asked.
    EXPECT_TRUE(prompt.done());
}

TEST_F(ReportWindow, TheStatisticsSwitchAddsTheNumbersOfThePrintedBlock) {
    openSite(12);
    QAction* statistics = window->action("itmConfReportAddStatistics");
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->text(), "Add statistics");
    std::optional<std::size_t> counted;
    onPreview = [&](gui::PreviewWindow& p) {
        const ReportStatistics* s = p.layout().content().statistics();
        // counted records the statistics' n, or nullopt when the report has no statistics.
        counted = s ? std::optional(s->numbers.n) : std::nullopt;
    };
    window->pages()->setCurrentIndex(1);
    select(ResultKind::H, 2, 6);
    prompt.expect("Generate a report on the selected block?", Answer::Yes);
    window->action("AReport")->trigger();
    EXPECT_EQ(counted, std::nullopt) << "off by default";

    // Triggering the action turns statistics on and writes ReportAddStatistics=1 to the ini file.
    statistics->trigger();
    EXPECT_NE(readFile(dir.file("Documents/Tornalab/Vardo/Vardo.ini")).find("ReportAddStatistics=1"),
              std::string::npos);
    prompt.expect("Generate a report on the selected block?", Answer::Yes);
    window->action("AReport")->trigger();
    // The statistics count the five rows of the printed block, rows 2 to 6.
    EXPECT_EQ(counted, std::optional<std::size_t>(5));
    EXPECT_TRUE(prompt.done());

    window->action("ALangRus")->trigger();
    EXPECT_EQ(statistics->text(), "Добавлять статистику");
}

TEST_F(ReportWindow, PaperTooSmallIsSaidAndNoReportIsAnnounced) {
    openSite(3);
    window->status().setGeneral("before");
    prompt.expect("The paper is too small for the report's margins");
    const std::size_t before = modals.size();
    // runReport is called directly with paper 30 mm wide, which leaves no room between the
    // margins. The message must appear, no preview may open and the status must keep "before".
    gui::runReport(
        {window.get(),
         window->store(),
         window->prompt(),
         window->status(),
         window->settings(),
         window->pages(),
         {window->grid(ResultKind::H), window->grid(ResultKind::D), window->grid(ResultKind::Scan)},
         window->memo(0),
         {},
         {},
         [this](QDialog& d) { modals.push_back(d.windowTitle()); },
         PaperSize{30, 297}});
    EXPECT_TRUE(prompt.done());
    EXPECT_EQ(modals.size(), before);
    EXPECT_EQ(window->generalStatus(), "before");
}

TEST_F(ReportWindow, ThePreviewFindsExportsAndPrints) {
    openSite(100, std::string(kEnglish) + "ReportAddComments=1\n");
    const std::string printed = dir.file("printed.pdf");
    QString proposed;
    onPreview = [&](gui::PreviewWindow& p) {
        // Jumping to the last page lays the report out to its end, so pageCount() is final.
        p.action("ALastPage")->trigger();
        ASSERT_GE(p.layout().pageCount(), 2);
        EXPECT_EQ(p.pageCountText(), QString("of %1").arg(p.layout().pageCount()));

        // The search ignores case: "NEEDLE" finds "the Needle" on row 90, column 6, which is the
        // comment column. The preview turns to that row's page.
        ASSERT_TRUE(p.find("NEEDLE"));
        EXPECT_EQ(p.lastHit()->row, 90u);
        EXPECT_EQ(p.lastHit()->column, 6);
        EXPECT_EQ(p.pages().currentPage(), p.layout().pageOfRow(90));
        // With the second argument true, the search goes round and finds the only hit again.
        EXPECT_TRUE(p.find("needle", true)) << "the only hit, found again going round";
        EXPECT_FALSE(p.find("nothing like it"));
        EXPECT_EQ(p.statusText(), "Not found: nothing like it");

        // The file chooser is replaced: it records the proposed name and returns a path in the
        // temporary folder.
        p.services().chooseFile = [&](gui::ExportFormat, const QString& name) {
            proposed = name;
            return QString::fromStdString(dir.file("Obj5.pdf"));
        };
        p.exportAs(gui::ExportFormat::Pdf);
        EXPECT_TRUE(std::filesystem::exists(dir.file("Obj5.pdf")));
        EXPECT_TRUE(p.statusText().startsWith("The report was written: "));

        p.services().chooseFile = [&](gui::ExportFormat, const QString&) {
            return QString::fromStdString(dir.file("missing/Obj5.txt"));
        };
        // The folder "missing" does not exist, so the export shows an error naming the file.
        prompt.expect("Cannot write the report to the file \"" + dir.file("missing/Obj5.txt") + "\"");
        p.exportAs(gui::ExportFormat::Text);

        // The print dialog is replaced: it sends the printing to a PDF with two copies and returns
        // true, as if accepted.
        p.services().printDialog = [&](QPrinter& printer, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(printed));
            printer.setCopyCount(2);
            return true;
        };
        p.print();
    };
    window->pages()->setCurrentIndex(1);
    window->action("AReport")->trigger();
    EXPECT_TRUE(prompt.done());
    // The proposed name is the project's folder and name with the format's extension:
    // site/Obj5.pdf.
    EXPECT_EQ(proposed.toStdString(), dir.file("site/Obj5.pdf"));
    const int pages = pdfPages(printed);
    if (pages < 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    // Two copies make the printed PDF twice as long as the single export.
    EXPECT_EQ(pages, 2 * pdfPages(dir.file("Obj5.pdf"))) << "two copies";
}

TEST_F(ReportWindow, ThePreviewPaintsOnlyThePagesInViewAndSpeaksRussian) {
    openSite(3000, "[Config]\nLangId=Rus\nClockSynchro=N\n");
    onPreview = [&](gui::PreviewWindow& p) {
        p.resize(800, 900);
        p.show();
        QApplication::processEvents();
        // Only the pages in view are painted after the first show: at most 2.
        EXPECT_LE(p.pages().pagesPainted(), 2);
        EXPECT_TRUE(p.pageCountText().startsWith("из ")) << p.pageCountText().toStdString();
        p.action("ALastPage")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(p.layout().done());
        EXPECT_EQ(p.pages().currentPage(), p.layout().pageCount() - 1);
        // Jumping to the last page paints at most two more pages. The pages in between are laid
        // out but never drawn.
        EXPECT_LE(p.pages().pagesPainted(), 4) << "the pages between were never drawn";
        EXPECT_EQ(p.pageCountText(), QString("из %1").arg(p.layout().pageCount()));
        p.hide();
    };
    window->pages()->setCurrentIndex(1);
    window->action("AReport")->trigger();
    ASSERT_FALSE(modals.empty());
    EXPECT_EQ(modals.back(), "Отчет: предварительный просмотр");
    // Both the preview title and the general status follow the Russian language setting.
    EXPECT_EQ(window->generalStatus(),
              "Сформирован отчет по проекту \"Obj5\". Вкладка \"Толщина защитного слоя\"");
}

} // namespace
} // namespace vardo::test
