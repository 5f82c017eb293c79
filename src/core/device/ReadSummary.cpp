/*
 * Formats the read counters as three lines, each a row caption from entries 3 to 5 followed by
 * Read, Added and Matched with their counts. For example: "Scanning: Read 2, Added 1, Matched 1".
 */
#include "device/ReadSummary.h"

namespace vardo {

std::string readSummaryText(const ReadCounters& c, Language lang) {
    const auto t = [&](std::size_t i) { return std::string(kReadSummaryTexts.get(i, lang)); };
    const std::uint32_t rows[3][3] = {{c.ReadH, c.AddedH, c.MatchedH},
                                      {c.ReadD, c.AddedD, c.MatchedD},
                                      {c.ScanRunsRead, c.AddedScanRuns, c.MatchedScanRuns}};
    std::string out;
    for (int r = 0; r < 3; ++r) {
        out += t(3 + static_cast<std::size_t>(r)) + ": ";
        for (int k = 0; k < 3; ++k)
            out += (k ? ", " : "") + t(static_cast<std::size_t>(k)) + " " + std::to_string(rows[r][k]);
        out += "\n";
    }
    return out;
}

} // namespace vardo
