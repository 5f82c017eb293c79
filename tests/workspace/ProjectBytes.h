#pragma once

#include "project/ProjectHeader.h"
#include "project/ResultRecord.h"

#include "TempDir.h"

#include <string>
#include <vector>

namespace vardo::test {

// A project file written byte by byte: header, no comments, then the H, D and Scan archives.
inline void writeProject(const std::string& path, const std::vector<ResultRecord>& h,
                         const std::vector<ResultRecord>& d, const std::vector<ResultRecord>& scan) {
    ProjectHeader header = ProjectHeader::fresh();
    header.CountH = static_cast<std::uint32_t>(h.size());
    header.CountD = static_cast<std::uint32_t>(d.size());
    header.CountScan = static_cast<std::uint32_t>(scan.size());
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto* archive : {&h, &d, &scan})
        for (const ResultRecord& r : *archive)
            bytes.append(reinterpret_cast<const char*>(r.bytes()), kRecordSize);
    writeFile(path, bytes);
}

} // namespace vardo::test
