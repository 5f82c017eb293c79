#pragma once

#include "ChartWidget.h"

#include "analysis/Histogram.h"
#include "analysis/RunProfile.h"

#include <optional>
#include <vector>

namespace vardo::gui {

// The histogram of the cover values: the bins, the minimum cover as a line and the characteristic covers
// as marks. Hovering a bar tells its range and count.
class HistogramChart : public ChartWidget {
public:
    HistogramChart(QWidget* parent, Prompt& prompt);
    void setData(Histogram histogram, double minCover, std::optional<double> c5, std::optional<double> c10);
    // The bin under a point of the widget, or -1.
    int binAt(QPoint point) const;
    QString binText(int bin) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double xOf(double value, const QRect& area) const;
    double upperEnd() const;

    Histogram histogram_{1, 0, {}};
    double minCover_ = 0;
    std::optional<double> c5_, c10_;
};

// The cover along one scanning run: H over the point number, the minimum cover as a line and the points
// below it marked.
class ProfileChart : public ChartWidget {
public:
    ProfileChart(QWidget* parent, Prompt& prompt);
    void setData(std::vector<ProfilePoint> points, double minCover);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ProfilePoint> points_;
    double minCover_ = 0;
};

} // namespace vardo::gui
