#pragma once

#include <QColor>
#include <cstddef>
#include <optional>

class QPainter;
class QPaintDevice;

namespace vardo::gui {

class ReportLayout;

// A cell to mark, as the preview's find shows its hit.
struct CellMark {
    std::size_t row = 0;
    int column = 0;
};

// Sets up painter (already begun on its device) so that one unit is 1/96 inch from the device's corner.
void useReportUnits(QPainter& painter);

// Paints one known page of the layout in report units: the title band (first page), the headings, the
// framed rows, the statistics block when it is printed, and "page / pages" (the count followed by "…"
// while pagination is still running).
void paintReportPage(QPainter& painter, const ReportLayout& layout, int page,
                     std::optional<CellMark> mark = std::nullopt);

} // namespace vardo::gui
