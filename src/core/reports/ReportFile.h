#pragma once

#include "io/FileReplacement.h"

#include <string>
#include <string_view>

namespace vardo {

// An export file: written beside its name under a temporary one and renamed over it by commit(), so a
// failed export (no permission, a full disk) leaves no half-written file and any earlier file whole.
// Writes are buffered; the first failure sticks and every later write reports it.
class ReportFile {
public:
    explicit ReportFile(const std::string& path);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool ok() const { return !failed_; }
    bool write(std::string_view bytes);
    // Everything written reaches the disk and takes the file's name; false leaves the name as it was.
    bool commit();

private:
    bool flush();

    FileReplacement replacement_;
    std::string buffer_;
    bool failed_ = false;
};

} // namespace vardo
