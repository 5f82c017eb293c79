#include "project/ScanIndex.h"

namespace vardo {

std::vector<ScanIndexEntry> groupScanRuns(const RecordMirror& scan) {
    std::vector<ScanIndexEntry> runs;
    if (scan.empty()) return runs;
    // The current entry starts all zero, so a leading point of number 0 dated 00.00.00 00h extends it.
    ScanIndexEntry cur{0, 0, 0, 0};
    std::uint8_t year = 0, month = 0, day = 0, hour = 0;
    for (std::size_t i = 0; i < scan.size(); ++i) {
        const ResultRecord& r = scan[i];
        if (r.Number == cur.Number && r.Year == year && r.Month == month && r.Day == day && r.Hour == hour) {
            ++cur.Count;
            continue;
        }
        if (cur.Number != 0) runs.push_back(cur);
        cur = ScanIndexEntry{r.Number, static_cast<std::uint32_t>(i * kRecordSize), 1, 0};
        year = r.Year;
        month = r.Month;
        day = r.Day;
        hour = r.Hour;
    }
    runs.push_back(cur);
    return runs;
}

} // namespace vardo
