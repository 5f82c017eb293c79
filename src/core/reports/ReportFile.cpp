/*
 * Buffers an export in 64 KiB pieces written through a FileReplacement. commit() flushes first and
 * only then puts the file in place. The first failed write blocks every later one.
 */
#include "reports/ReportFile.h"

namespace vardo {

namespace {
constexpr std::size_t kBufferBytes = std::size_t{1} << 16;
}

ReportFile::ReportFile(const std::string& path) : replacement_(path), failed_(!replacement_.isReady()) {
    buffer_.reserve(kBufferBytes);
}

bool ReportFile::flush() {
    // The buffer is dropped even after a failure, because nothing more will be written.
    if (!failed_ && !buffer_.empty()) failed_ = !replacement_.file().writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
    return !failed_;
}

bool ReportFile::write(std::string_view bytes) {
    if (failed_) return false;
    if (buffer_.size() + bytes.size() > kBufferBytes && !flush()) return false;
    // A chunk this large goes straight to the file instead of through the buffer.
    if (bytes.size() >= kBufferBytes) {
        failed_ = !replacement_.file().writeAll(bytes.data(), bytes.size());
        return !failed_;
    }
    buffer_.append(bytes);
    return true;
}

bool ReportFile::commit() {
    if (!flush()) return false;
    failed_ = !replacement_.commit();
    return !failed_;
}

} // namespace vardo
