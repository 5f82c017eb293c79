#pragma once

#include "reports/ReportContent.h"

#include <QRectF>

class QPainter;

namespace vardo::gui {

class TextMeasure;

// The report's histogram of H in rect (report units), black on white for print: a caption, framed bars,
// the count scale, the axis with bin edges and its unit, the c_min line and the c5 / c10 marks. Texts in
// the font of labels; numbers with the report's decimal separator.
void paintHistogram(QPainter& painter, const QRectF& rect, const ReportStatistics& statistics,
                    const TextMeasure& labels, Language lang, char decimalSeparator);

} // namespace vardo::gui
