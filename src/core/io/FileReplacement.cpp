#include "io/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardo {

namespace {

constexpr int kMaxLinkHops = 40; // as the kernel allows

std::string folderPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The process's umask without changing it (umask() itself sets while it reads, which races with threads).
mode_t currentUmask() {
    const auto status = readWholeFile("/proc/self/status");
    if (status) {
        const auto at = status->find("Umask:");
        if (at != std::string::npos)
            return static_cast<mode_t>(std::strtoul(status->c_str() + at + 6, nullptr, 8));
    }
    return 022;
}

} // namespace

std::string resolveLinks(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return p;
        const std::string link(buf, static_cast<std::size_t>(n));
        p = link.front() == '/' ? link : folderPart(p) + link;
    }
    return p;
}

FileReplacement::FileReplacement(const std::string& target, File::Links links)
    : target_(links == File::Links::Follow ? resolveLinks(target) : target) {
    struct stat st {};
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return;
    // A folder is left to the rename, which fails on it and is reported as a failed replace.
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        status_ = Status::NotRegular;
        return;
    }
    // A read-only file stays as it is, even where the folder would let a rename replace it.
    if (exists && S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0)) {
        status_ = Status::ReadOnly;
        return;
    }
    std::string pattern = target_ + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return;
    temp_ = pattern;
    file_ = File::adopt(fd);
    if (exists && S_ISREG(st.st_mode)) {
        ::fchmod(fd, st.st_mode & 07777);
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) [[maybe_unused]]
            const int ignored = ::fchown(fd, st.st_uid, st.st_gid); // only root may
    } else {
        ::fchmod(fd, 0666 & ~currentUmask());
    }
    status_ = Status::Ready;
}

FileReplacement::~FileReplacement() {
    if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
}

bool FileReplacement::commit() {
    if (status_ != Status::Ready || committed_) return committed_;
    if (!file_.sync() || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    committed_ = true;
    file_.close();
    return true;
}

bool replaceFileContents(const std::string& path, std::string_view bytes, File::Links links) {
    FileReplacement r(path, links);
    return r.isReady() && r.file().writeAll(bytes.data(), bytes.size()) && r.commit();
}

} // namespace vardo
