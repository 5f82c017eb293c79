/*
 * Bin edges are start plus bin × binWidth. For example, with start 0 and width 2.5, bin 3 spans
 * 7.5 to 10, and the text shows both edges.
 */
#include "reports/HistogramBins.h"

#include "workspace/CellTexts.h"

namespace vardo {

double binEdge(const Histogram& histogram, std::size_t bin) {
    return histogram.start + histogram.binWidth * static_cast<double>(bin);
}

std::string binRangeText(const Histogram& histogram, std::size_t bin, char decimalSeparator) {
    return oneDecimal(binEdge(histogram, bin), decimalSeparator) + " – " +
           oneDecimal(binEdge(histogram, bin + 1), decimalSeparator);
}

} // namespace vardo
