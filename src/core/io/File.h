#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo {

// An owned POSIX file descriptor. Every call reports success as a value; nothing throws.
class File {
public:
    enum class Mode { Read, ReadWrite, CreateTruncate, Append };
    // Working files refuse a symlink in their place rather than write where it points.
    enum class Links { Follow, Refuse };

    File() = default;
    ~File() { close(); }
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    static File open(const std::string& path, Mode mode, Links links = Links::Follow);
    // O_EXCL: fails when the path exists (a symlink included).
    static File createNew(const std::string& path);
    // For reading a file a user named: anything but a regular file is refused before it is opened for good
    // (a FIFO would block the reader, a device may act on being opened).
    static File openRegular(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close();

    // Reads up to n bytes, retrying short reads until end of file; returns the count read (0 on error).
    std::size_t read(void* buf, std::size_t n);
    bool readExact(void* buf, std::size_t n) { return read(buf, n) == n; }
    std::size_t pread(void* buf, std::size_t n, std::uint64_t offset);
    bool writeAll(const void* buf, std::size_t n);
    bool pwriteAll(const void* buf, std::size_t n, std::uint64_t offset);
    bool seek(std::uint64_t offset);
    std::optional<std::uint64_t> size() const;
    bool truncate(std::uint64_t length);
    bool sync();

    // Takes over a descriptor opened elsewhere.
    static File adopt(int fd) { return File(fd); }

private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Copies n bytes from src's position to dst's position with large buffers (kernel-side where possible).
bool CopyFileData(File& dst, File& src, std::uint64_t n);

// A whole file, told apart: missing (nothing by that name) or there but unreadable (no permission, a
// symlink loop, not a regular file — a FIFO would block the reader forever).
struct FileContents {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
};
FileContents readFileIfPresent(const std::string& path);
// The bytes of a regular file; nullopt when it is missing or unreadable.
std::optional<std::string> readWholeFile(const std::string& path);

// The file a path names, symlinks followed (also one that points at nothing yet).
std::string resolveLinks(const std::string& path);
// Writes bytes beside the file under a unique name and renames it over the file (see FileReplacement).
bool replaceFileContents(const std::string& path, std::string_view bytes,
                         File::Links links = File::Links::Follow);
// Renames tmp over path; the only way a working file is replaced.
bool renameOver(const std::string& tmp, const std::string& path);

// The names in a folder, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);
bool fileExists(const std::string& path);
// Something is there, but no regular file: a folder, a FIFO, a device, a socket.
bool isNonRegularFile(const std::string& path);
bool folderExists(const std::string& path);
bool removeFile(const std::string& path);
std::optional<std::uint64_t> fileSize(const std::string& path);

} // namespace vardo
