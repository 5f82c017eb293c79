/*
 * Wraps POSIX file calls: File owns one descriptor, closes it on destruction or move-assignment,
 * and turns every call into a count or a success flag. Reads and writes loop over short transfers
 * and EINTR; the open flags let symlinks, FIFOs and devices be refused. The free functions work on
 * paths: whole-file reading that tells a missing file from an unreadable one, rename, folder
 * listing and stat-based tests.
 */
#include "io/File.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vardo {

File& File::operator=(File&& other) noexcept {
    // Self-assignment would close the descriptor it is about to keep.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File File::open(const std::string& path, Mode mode, Links links) {
    // O_CLOEXEC keeps the descriptor out of child processes; with Refuse, O_NOFOLLOW makes the
    // open fail when the last path component is a symlink.
    int flags = O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case Mode::Append:
        flags |= O_WRONLY | O_APPEND;
        break;
    }
    int fd;
    do {
        // The mode 0644 applies only when O_CREAT makes a new file.
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    return File(fd);
}

File File::createNew(const std::string& path) {
    return File(::open(path.c_str(), O_CLOEXEC | O_RDWR | O_CREAT | O_EXCL, 0644));
}

File File::openRegular(const std::string& path) {
    struct stat st {};
    // A missing path or one that is not a regular file is refused before any open.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return File();
    // Non-blocking, in case a FIFO took the file's place since.
    File f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Checked again on the descriptor, since the path may have been replaced between stat and
    // open.
    if (!f.isOpen() || ::fstat(f.fd_, &st) != 0 || !S_ISREG(st.st_mode)) return File();
    ::fcntl(f.fd_, F_SETFL, ::fcntl(f.fd_, F_GETFL) & ~O_NONBLOCK);
    return f;
}

void File::close() {
    if (fd_ >= 0) ::close(fd_);
    // A second close does nothing, since fd_ is already -1.
    fd_ = -1;
}

std::size_t File::read(void* buf, std::size_t n) {
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd_, p + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        // End of file or an error ends the loop; the bytes read so far are still returned.
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

std::size_t File::pread(void* buf, std::size_t n, std::uint64_t offset) {
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        // The offset advances with the bytes already read; the file position stays unchanged.
        const ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

bool File::writeAll(const void* buf, std::size_t n) {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t w = ::write(fd_, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, so a stalled write cannot loop forever.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool File::pwriteAll(const void* buf, std::size_t n, std::uint64_t offset) {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t w = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
        // The offset moves with the data so a short write resumes in the right place.
        offset += static_cast<std::uint64_t>(w);
    }
    return true;
}

bool File::seek(std::uint64_t offset) {
    // True only when lseek lands on the requested offset.
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::optional<std::uint64_t> File::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool File::truncate(std::uint64_t length) {
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

bool File::sync() {
    return ::fdatasync(fd_) == 0;
}

bool CopyFileData(File& dst, File& src, std::uint64_t n) {
    // copy_file_range keeps the bytes in the kernel; fall back to a buffer where it is refused.
    while (n > 0) {
        // Null offsets make the call use and advance both file positions, so the buffered copy
        // continues where it stopped.
        const ssize_t r = ::copy_file_range(src.fd(), nullptr, dst.fd(), nullptr, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n -= static_cast<std::uint64_t>(r);
    }
    if (n == 0) return true;
    std::vector<char> buf(1 << 20);
    while (n > 0) {
        // Chunks of at most 1 MiB: for n = 2.5 MiB the loop copies 1, 1 and 0.5 MiB.
        const std::size_t chunk = n < buf.size() ? static_cast<std::size_t>(n) : buf.size();
        // A short read means the source ended before n bytes, which fails the copy.
        if (src.read(buf.data(), chunk) != chunk) return false;
        if (!dst.writeAll(buf.data(), chunk)) return false;
        n -= chunk;
    }
    return true;
}

FileContents readFileIfPresent(const std::string& path) {
    FileContents out;
    // Non-blocking, so that a FIFO is seen for what it is instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing; any other open error, such as EACCES or ELOOP, is
        // unreadable.
        out.status = errno == ENOENT ? FileContents::Status::Missing : FileContents::Status::Unreadable;
        return out;
    }
    // Adopted so the descriptor is closed on every return below.
    File f = File::adopt(fd);
    struct stat st {};
    // Set before the checks so each early return reports unreadable.
    out.status = FileContents::Status::Unreadable;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return out;
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // A read error drops the partial bytes, so no half-read file is returned.
            out.bytes.clear();
            return out;
        }
        if (r == 0) break;
        out.bytes.append(buf, static_cast<std::size_t>(r));
    }
    out.status = FileContents::Status::Read;
    return out;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    FileContents c = readFileIfPresent(path);
    if (c.status != FileContents::Status::Read) return std::nullopt;
    return std::move(c.bytes);
}

bool renameOver(const std::string& tmp, const std::string& path) {
    // rename replaces an existing target in one step; both paths must be on the same file system.
    return ::rename(tmp.c_str(), path.c_str()) == 0;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list; names come in readdir's order.
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows symlinks, so a link to a regular file counts as an existing file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isNonRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeFile(const std::string& path) {
    // A file that is already gone counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
    struct stat st {};
    // Follows symlinks and reports the size of anything stat accepts, folders included.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

} // namespace vardo
