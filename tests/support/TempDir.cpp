/*
 * Scratch helpers for tests. TempDir makes a unique folder and deletes it with all its contents.
 * FileSizeLimit lowers the soft file-size limit for its lifetime, so writes past it fail.
 * writeFile and readFile move whole files as binary bytes.
 */
#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>

namespace vardo::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardo-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the buffer itself, so pattern then holds the path that
    // was created.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added first so that remove_all can get into a folder a test has
    // locked. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedLimit_ = limit.rlim_cur;
    // By default SIGXFSZ ends the process, so it is ignored while the limit is in force; a write
    // past the limit then just fails. Only the soft limit changes.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The limits are read again so that the hard limit is left as it is and only the saved soft
    // limit is restored.
    limit.rlim_cur = savedLimit_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

void writeFile(const std::string& path, const std::string& bytes) {
    // trunc makes writeFile replace any earlier contents instead of adding to them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace vardo::test
