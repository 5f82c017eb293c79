// The statistics panel, its charts and the CSV export, as a user meets them.
#include "GuiFixture.h"

#include "TableCommands.h"
#include "analysis/CoverCharts.h"
#include "analysis/StatisticsPanel.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTableView>

namespace vardo::test {
namespace {

// Each test starts from a project filled by one simulated read, so the statistics have real rows
// to work on.
class AnalysisPanel : public GuiTest {
protected:
    // `nextFile` is set before the read because a read that brings results asks for a project name
    // through the fixture's file dialog. With the default line the first test counts 30 H results.
    void readSite(const std::string& sim = "variant=1;h=30;d=6;runs=3;seed=4") {
        settle();
        open(sim);
        window->show();
        // A failed ASSERT here leaves only this helper, so a test that calls it keeps running
        // after a failure.
        ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
        nextFile = QString::fromStdString(dir.file("site"));
        window->device().AGaugeReadExecute();
        ASSERT_TRUE(window->store().isOpen());
    }
    gui::StatisticsPanel& panel(ResultKind kind) { return window->workspace().statistics(kind); }
};

TEST_F(AnalysisPanel, TheNumbersFollowTheSelection) {
    readSite();
    window->pages()->setCurrentIndex(1);
    gui::StatisticsPanel& h = panel(ResultKind::H);
    h.refreshNow();
    // Right after the read a single current row is selected, and the statistics then count every
    // row of the table.
    EXPECT_EQ(h.statistics().n, 30u) << "the whole table with one row selected";
    QTableView* grid = window->grid(ResultKind::H);
    // Cells (2,0) to (6,5) cover rows 2 through 6, that is five rows, so n must drop from 30 to 5.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(2, 0), grid->model()->index(6, 5)),
                                   QItemSelectionModel::ClearAndSelect);
    h.refreshNow();
    EXPECT_EQ(h.statistics().n, 5u);
    EXPECT_TRUE(h.linesText().contains("20")) << "c5 needs 20 readings";
}

TEST_F(AnalysisPanel, TheMinimumCoverIsAnUndoableChangeOfTheProject) {
    readSite();
    window->pages()->setCurrentIndex(1);
    // The field is found by its object name "MinCover"; renaming the widget breaks this lookup.
    auto* field = panel(ResultKind::H).findChild<QDoubleSpinBox*>("MinCover");
    ASSERT_NE(field, nullptr);
    field->setValue(25);
    // Setting the field writes straight into the project store and marks the project modified,
    // which is what makes the change undoable.
    EXPECT_DOUBLE_EQ(window->store().minCover(), 25);
    EXPECT_TRUE(window->store().isModified());
    panel(ResultKind::H).refreshNow();
    EXPECT_DOUBLE_EQ(panel(ResultKind::H).statistics().minCover, 25);
    // After the undo the project holds no minimum cover at all; `value_or(0)` reads that as 0.
    window->project().AUndoExecute();
    EXPECT_DOUBLE_EQ(window->store().projectMinCover().value_or(0), 0);
    panel(ResultKind::H).refreshNow();
    // The field must show the undone value once the panel is refreshed, not keep the 25 typed into
    // it.
    EXPECT_DOUBLE_EQ(field->value(), 0);
}

TEST_F(AnalysisPanel, TheHistogramTellsABinsRangeAndTheProfileFollowsTheRun) {
    readSite();
    window->pages()->setCurrentIndex(1);
    panel(ResultKind::H).refreshNow();
    gui::HistogramChart* chart = panel(ResultKind::H).histogram();
    // The area is the right and lower two thirds of the chart. It is probed every 4 pixels along
    // the middle height until some point falls in a bin.
    const QRect area = chart->rect().adjusted(chart->rect().width() / 3, chart->rect().height() / 3, 0, 0);
    bool some = false;
    for (int x = area.left(); x < area.right() && !some; x += 4)
        some = chart->binAt({x, chart->height() / 2}) >= 0;
    EXPECT_TRUE(some);
    EXPECT_TRUE(chart->binText(0).contains("mm: "));
    EXPECT_FALSE(chart->picture().isNull());
    window->pages()->setCurrentIndex(3);
    // Only switching to page 3 is done between the two checks; the Scan panel must then have a
    // profile chart.
    EXPECT_NE(panel(ResultKind::Scan).profile(), nullptr);
}

TEST_F(AnalysisPanel, TheTableAsCsvIsWrittenWithItsHeader) {
    readSite();
    window->pages()->setCurrentIndex(2);
    // The save dialog is replaced. It checks that the suggested name is built from the project
    // name "site" and writes to d.csv instead.
    window->tables().csvDialog = [&](const QString& initial) {
        EXPECT_TRUE(initial.endsWith("site.csv"));
        return QString::fromStdString(dir.file("d.csv"));
    };
    window->tables().exportCsv();
    const std::string csv = readFile(dir.file("d.csv"));
    ASSERT_GE(csv.size(), 3u);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "a byte-order mark";
    EXPECT_NE(csv.find("Date"), std::string::npos);
    // Seven newlines mean a header line plus six data lines, each ending in a newline, the last
    // one too.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7) << "a header and six rows";
}

TEST_F(AnalysisPanel, ThePanelCanBeHiddenAndStaysHidden) {
    settle();
    // The device is not started, since only the panel toggle is checked.
    options.startDevice = false;
    open();
    window->show();
    window->action("itmStatistics")->trigger();
    EXPECT_FALSE(window->workspace().statisticsVisible());
    // The default `true` makes this check fail if the toggle never wrote the key at all.
    EXPECT_FALSE(window->settings().readBool("FormMain", "StatisticsPanel", true));
}

} // namespace
} // namespace vardo::test
