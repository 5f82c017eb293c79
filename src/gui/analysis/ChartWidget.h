#pragma once

#include <QWidget>

namespace vardo {
class Prompt;
}

namespace vardo::gui {

// A chart painted with QPainter in the colours of the current appearance, with "Copy picture" and
// "Save picture..." on its context menu.
class ChartWidget : public QWidget {
public:
    ChartWidget(QWidget* parent, Prompt& prompt);
    // The chart as a picture, as the menu copies and saves it.
    QImage picture();
    // Writes the picture as PNG beside the file and renames it over; false (said why) on failure.
    bool savePicture(const QString& file);
    std::function<QString(const QString& initial)> saveDialog; // test seam

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The plot area inside the axes' margins.
    QRect plotArea() const;

    Prompt& prompt_;
};

} // namespace vardo::gui
