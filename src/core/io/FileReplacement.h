#pragma once

#include "io/File.h"

#include <string>

namespace vardo {

// A file that replaces another: written beside the target under a unique name (mkstemp), flushed and
// renamed over it, so the old file stays whole until the new one is, and two running copies never share
// a temporary file. The target keeps its permission bits. With Links::Follow a symlink is followed and
// the file it points at is replaced; with Links::Refuse a symlink in the target's place is refused. A
// target that is neither a regular file nor a folder (a FIFO, a device) is refused; a read-only one too.
class FileReplacement {
public:
    enum class Status { Ready, NotRegular, ReadOnly, CannotCreate };

    explicit FileReplacement(const std::string& target, File::Links links = File::Links::Follow);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    Status status() const { return status_; }
    bool isReady() const { return status_ == Status::Ready; }
    File& file() { return file_; }
    // The file that will be replaced (a symlink resolved).
    const std::string& target() const { return target_; }
    const std::string& tempPath() const { return temp_; }
    // Flushes and renames over the target; false leaves the target as it was, and may be tried again.
    bool commit();

private:
    Status status_ = Status::CannotCreate;
    std::string target_;
    std::string temp_;
    File file_;
    bool committed_ = false;
};

} // namespace vardo
