#pragma once

#include "analysis/CoverStatistics.h"
#include "project/ResultRecord.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;

namespace vardo {
class ProjectStore;
class Prompt;
} // namespace vardo

namespace vardo::gui {

class HistogramChart;
class ProfileChart;
class ResultPage;

// The statistics of a result page: the numbers of the selected rows (more than one selected) or of the
// whole table, the histogram, on the scanning page the profile of the selected run, and the minimum cover.
// It follows the selection a moment after it settles, so dragging over a million rows stays smooth.
class StatisticsPanel : public QWidget {
public:
    StatisticsPanel(QWidget* parent, const ProjectStore& store, ResultPage& page, Prompt& prompt);

    // The user set the minimum cover (mm).
    std::function<void(double)> minCoverEdited;

    void refreshSoon();
    // The rows or the values changed: count again.
    void dataChanged();
    void refreshNow();
    void retranslate();
    const CoverStatistics& statistics() const { return stats_; }
    // The lines shown, "label TAB value" each.
    const QString& linesText() const { return linesText_; }
    HistogramChart* histogram() const { return histogram_; }
    ProfileChart* profile() const { return profile_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rowsOfSelection(int& first, int& last) const;

    const ProjectStore& store_;
    ResultPage& page_;
    QLabel* title_;
    QLabel* minCoverLabel_;
    QDoubleSpinBox* minCover_;
    QWidget* lines_;
    QGridLayout* grid_;
    QString linesText_;
    HistogramChart* histogram_;
    ProfileChart* profile_ = nullptr;
    QTimer settle_;
    CoverStatistics stats_;
    bool counted_ = false; // stats_ are of the rows and minimum cover below
    int countedFirst_ = 0, countedLast_ = -1;
    double countedCover_ = 0;
};

} // namespace vardo::gui
