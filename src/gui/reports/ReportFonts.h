#pragma once

#include <QFont>

class QPaintDevice;

namespace vardo::gui {

// The report's fonts, Liberation Sans (Arial's metrics): title 14 pt bold, creation line 9 pt, headings
// 9 pt bold, cells 10 pt, page numbers 10 pt bold, the statistics heading 12 pt bold.
enum class ReportFont { Title, Creation, Heading, Cell, PageNumber, Section };

// For measuring in report units (1/96 inch): sizes as a 96 dpi device sees them, unhinted, so that a
// text measures the same at every resolution it is later drawn at.
QFont reportFont(ReportFont which);
// The same font for a painter on device whose coordinates were scaled to report units: the device's
// resolution would otherwise enlarge it a second time.
QFont fontForDevice(const QFont& font, const QPaintDevice& device);

} // namespace vardo::gui
