/*
 * Takes an exclusive, non-blocking flock on a hidden lock file beside a project and keeps its
 * descriptor open for as long as the lock is held. take resolves the lock path, opens the file
 * (read-only when it cannot be written), locks it, and then checks with lstat that the locked file
 * is still the one under the name, retrying up to kAttempts times when it is not. A writable lock
 * file gets the holder's user, host, pid and start time; a busy one is read back into holder_ so
 * the caller can name who has it. release removes the file while it is still locked and still the
 * named file, then closes the descriptor.
 */
#include "project/ProjectLock.h"

#include "io/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardo {

namespace {

// Each retry follows a lost race with a holder that removed or replaced the file; after this many,
// take reports Unavailable.
constexpr int kAttempts = 8;
constexpr std::size_t kHolderBytes = 1024; // more than any honest lock file holds
constexpr std::size_t kFieldBytes = 64;

// Falls back to the numeric effective uid when the passwd entry cannot be found or does not fit
// the 1024-byte buffer.
std::string userName() {
    char buf[1024];
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && pw.pw_name)
        return pw.pw_name;
    return std::to_string(::geteuid());
}

std::string hostName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // One byte is held back from gethostname, so the zeroed buffer always ends in a terminator
    // even when a long name is cut.
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

// The lock file is anybody's to write in a shared folder: what it says is shown, so only printable bytes
// of a bounded length are kept.
std::string cleanField(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // Stops after kFieldBytes kept characters; control characters and DEL are dropped, bytes
        // from 0x80 up are kept, so "a\tb" becomes "ab".
        if (out.size() == kFieldBytes) break;
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7f) out += c;
    }
    return out;
}

void writeHolder(int fd) {
    const std::string text = "user=" + cleanField(userName()) + "\nhost=" + cleanField(hostName()) +
                             "\npid=" + std::to_string(::getpid()) +
                             "\nsince=" + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
    // Works on a duplicate descriptor, so fd itself stays open and locked whatever the File does
    // with its copy; truncating first drops a longer text left by an earlier holder.
    File f = File::adopt(::dup(fd));
    if (f.isOpen() && f.truncate(0)) f.pwriteAll(text.data(), text.size(), 0);
}

LockHolder readHolder(int fd) {
    std::string text(kHolderBytes, '\0');
    // At most kHolderBytes are read; a read error leaves the text empty and every field at its
    // default.
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    LockHolder h;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without '\n' ends at the text's end: find returns npos there, which min
        // turns into text.size().
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        const std::size_t eq = line.find('=');
        // Lines without '=' are skipped; a repeated key keeps its last value.
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        const std::string value = cleanField(line.substr(eq + 1));
        if (key == "user") h.user = value;
        if (key == "host") h.host = value;
        // strtol gives 0 for text that is not a number and negative values are clamped to 0, so a
        // bad field reads as not told.
        if (key == "pid") h.pid = std::max(0L, std::strtol(value.c_str(), nullptr, 10));
        if (key == "since") h.since = std::max(0LL, std::strtoll(value.c_str(), nullptr, 10));
    }
    return h;
}

// True when path, without following a final link, names the same device and inode as st, the file
// the descriptor holds.
bool namesFile(const std::string& path, const struct stat& st) {
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
}

// O_NOFOLLOW refuses a link at the lock path and O_NONBLOCK keeps the open from waiting on a FIFO
// there; take then rejects anything that is not a regular file.
int openLockFile(const std::string& path, bool& writable) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    writable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && errno == EACCES) {
        // Another user's lock file in a shared folder: reading is enough to lock it.
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    return fd;
}

} // namespace

ProjectLock::ProjectLock(ProjectLock&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), holder_(std::move(other.holder_)) {
    // The moved-from lock no longer owns the descriptor, so its destructor releases nothing.
    other.fd_ = -1;
}

ProjectLock& ProjectLock::operator=(ProjectLock&& other) noexcept {
    if (this != &other) {
        // A lock held here is given up, its file removed, before the other's is taken over.
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        holder_ = std::move(other.holder_);
        other.fd_ = -1;
    }
    return *this;
}

std::string ProjectLock::lockPathFor(const std::string& projectFile) {
    const std::string file = resolveLinks(projectFile);
    const auto slash = file.rfind('/');
    // A file directly under the root keeps "/" as its folder and a bare name uses the current
    // folder: "/p.vdo" gives folder "/" and name "p.vdo".
    std::string folder = slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    // Drops the root's slash, so "/p.vdo" gives "/.p.vdo.lock" rather than "//.p.vdo.lock".
    if (folder.back() == '/') folder.pop_back();
    return folder + "/." + name + ".lock";
}

ProjectLock::Result ProjectLock::take(const std::string& projectFile) {
    // Taking a lock first gives up any old one, and holder_ is cleared so an earlier holder is
    // never reported.
    release();
    holder_ = {};
    const std::string path = lockPathFor(projectFile);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool writable = true;
        const int fd = openLockFile(path, writable);
        if (fd < 0) return Result::Unavailable;
        struct stat st {};
        // A directory, FIFO or device at the lock path is refused rather than locked.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Result::Unavailable;
        }
        // EWOULDBLOCK means another open holds the lock; any other error, such as a file system
        // without flock, is Unavailable.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            if (busy) holder_ = readHolder(fd);
            ::close(fd);
            return busy ? Result::HeldElsewhere : Result::Unavailable;
        }
        // The holder before us may have removed the file between our open and our lock: only the file
        // under the name counts.
        if (!namesFile(path, st) || (!writable && ::unlink(path.c_str()) == 0)) {
            ::close(fd);
            // Either the name now leads elsewhere, or a read-only lock file was removed here so
            // that the next attempt can create a writable one of its own.
            continue;
        }
        // A read-only lock file keeps the earlier holder's text.
        if (writable) writeHolder(fd);
        fd_ = fd;
        path_ = path;
        return Result::Taken;
    }
    return Result::Unavailable;
}

void ProjectLock::release() {
    if (fd_ < 0) return;
    // Removed while still locked, so that nobody takes the lock of a file that is about to go.
    struct stat st {};
    // The file is removed only when the name still leads to this descriptor's file, so a lock file
    // made anew under that name is left alone.
    if (::fstat(fd_, &st) == 0 && namesFile(path_, st)) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool ProjectLock::covers(const std::string& projectFile) const {
    // Compares resolved lock paths, so another spelling or a link to the same project matches;
    // false when nothing is held.
    return fd_ >= 0 && lockPathFor(projectFile) == path_;
}

} // namespace vardo
