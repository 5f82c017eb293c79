#pragma once

#include <cstdint>
#include <string>

namespace vardo {

// Who holds a project; fields the lock file did not tell stay empty (0).
struct LockHolder {
    std::string user;
    std::string host;
    long pid = 0;
    std::int64_t since = 0; // seconds since the epoch
};

// The right to write one project file, held by one running copy of the program. It is an flock on a
// lock file beside the project, so a copy that crashed or lost its power holds nothing any more; the file
// itself only names the holder for the others. Locks on separate opens of the file exclude each other
// even within one process.
class ProjectLock {
public:
    enum class Result {
        Taken,         // ours now
        HeldElsewhere, // another copy holds it: see holder()
        Unavailable    // no lock can be made there (a read-only folder, a file system without locks)
    };

    ProjectLock() = default;
    ~ProjectLock() { release(); }
    ProjectLock(ProjectLock&& other) noexcept;
    ProjectLock& operator=(ProjectLock&& other) noexcept;
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    Result take(const std::string& projectFile);
    // Gives the lock up and removes its file.
    void release();
    bool holds() const { return fd_ >= 0; }
    // True when this lock is the one of projectFile (also reached through another name or a link).
    bool covers(const std::string& projectFile) const;
    const LockHolder& holder() const { return holder_; }

    // The lock file of a project: ".<name>.lock" in the project's folder, links resolved.
    static std::string lockPathFor(const std::string& projectFile);

private:
    int fd_ = -1;
    std::string path_;
    LockHolder holder_;
};

} // namespace vardo
