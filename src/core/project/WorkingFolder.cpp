#include "project/ProjectStore.h"

#include "app/Folders.h"
#include "project/PrivateFolder.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vardo {

namespace {

constexpr int kFolderCount = 1000;
constexpr double kStaleDays = 7;

double ageInDays(const struct stat& st) {
    return std::difftime(std::time(nullptr), st.st_mtime) / 86400.0;
}

// True when another running copy of the program holds this working folder.
bool isFolderInUse(const std::string& folder) {
    const int fd = openFolder(folder);
    if (fd < 0) return false;
    const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}

std::string workingFolderName(const std::string& base, int n) {
    return base + "Vardo_" + std::to_string(n);
}

// Makes the folder and its missing parents, each private to the user as the XDG rules ask.
void makePrivateFolders(const std::string& folder) {
    for (std::size_t at = 0; at != std::string::npos;) {
        at = folder.find('/', at + 1);
        ::mkdir(folder.substr(0, at).c_str(), 0700);
    }
}

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

StoreConfig defaultStoreConfig(const std::string& programFolder) {
    std::string parent = envValue("VARDO_WORKDIR");
    // As the XDG rules say, a relative value does not count.
    if (parent.empty() && envValue("XDG_STATE_HOME").starts_with('/'))
        parent = withSlash(envValue("XDG_STATE_HOME")) + "Vardo";
    if (parent.empty() && envValue("HOME").starts_with('/'))
        parent = withSlash(envValue("HOME")) + ".local/state/Vardo";
    return StoreConfig{parent.empty() ? std::string() : withSlash(parent),
                       "/tmp/Vardo-" + std::to_string(::geteuid()) + "/", withSlash(programFolder)};
}

void ProjectStore::DeleteDirAndFiles(const std::string& folder, double days) {
    const int fd = openFolder(folder);
    if (fd < 0) return;
    struct stat folderStat {};
    DIR* dir = nullptr;
    if (::fstat(fd, &folderStat) != 0 || !isOwnFolder(folderStat) || !(dir = ::fdopendir(fd))) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    for (const auto& name : names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (days > 0 && ageInDays(st) <= days) {
            ::closedir(dir); // a recent entry: keep the rest and the folder
            return;
        }
        // Anything but a regular file stays, and with it the folder.
        if (S_ISREG(st.st_mode)) ::unlinkat(fd, name.c_str(), 0);
    }
    ::closedir(dir);
    // An empty folder that was touched recently may have just been made by another copy of the program.
    if (days > 0 && ageInDays(folderStat) <= days) return;
    ::rmdir(withoutSlash(folder).c_str());
}

bool ProjectStore::isPrivateParent(const std::string& parent) {
    struct stat st {};
    const bool safe =
        ::lstat(withoutSlash(parent).c_str(), &st) == 0 && isOwnFolder(st) && (st.st_mode & 022) == 0;
    if (!safe)
        prompt_.inform(std::string(kStoreTexts[storetext::UnsafeWorkFolder]) + quoted(withoutSlash(parent)));
    return safe;
}

ProjectStore::FolderResult ProjectStore::makeWorkingFolder() {
    if (!state_.WorkingFolder.empty()) {
        // Made by this run; made again if something removed it, but never taken over from someone else.
        ::mkdir(state_.WorkingFolder.c_str(), 0700);
        struct stat st {};
        return ::lstat(state_.WorkingFolder.c_str(), &st) == 0 && isOwnFolder(st) ? FolderResult::Made
                                                                                  : FolderResult::Failed;
    }
    const std::string base = workingParent();
    for (;;) {
        struct stat st {};
        if (::lstat(withoutSlash(base).c_str(), &st) == 0) break;
        makePrivateFolders(withoutSlash(base));
        if (::lstat(withoutSlash(base).c_str(), &st) == 0) break;
        const std::string text = std::string(messageText(msg::CantCreateFolder)) + quoted(withoutSlash(base));
        if (prompt_.ask(text, Buttons::RetryCancel, Answer::Cancel, Icon::Question) != Answer::Retry)
            return FolderResult::Failed;
    }
    if (!isPrivateParent(base)) return FolderResult::Refused;

    // Clean-up of earlier runs: only real folders, and in them only regular files.
    for (int n = 0; n < kFolderCount; ++n) {
        const std::string folder = workingFolderName(base, n);
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0) break;
        if (isOwnFolder(st) && !isFolderInUse(folder)) DeleteDirAndFiles(folder, kStaleDays);
    }
    // Only a folder this run made itself is used: whatever was found under a name is left alone.
    for (int n = 0; n < kFolderCount; ++n) {
        const std::string folder = workingFolderName(base, n);
        for (;;) {
            if (::mkdir(folder.c_str(), 0700) == 0) {
                state_.WorkingFolder = folder;
                folderLock_ = openFolder(folder);
                // Blocking: a copy looking for leftovers holds a fresh folder only for a moment.
                while (folderLock_ >= 0 && ::flock(folderLock_, LOCK_EX) != 0 && errno == EINTR) {
                }
                return FolderResult::Made;
            }
            if (errno == EEXIST) break;
            const std::string text = std::string(messageText(msg::CantCreateFolder)) + quoted(folder);
            if (prompt_.ask(text, Buttons::RetryCancel, Answer::Cancel, Icon::Question) != Answer::Retry)
                return FolderResult::Failed;
        }
    }
    prompt_.inform(std::string(kStoreTexts[storetext::NoWorkFolderLeft]) + quoted(withoutSlash(base)));
    return FolderResult::Refused;
}

std::string ProjectStore::workingParent() const {
    std::string base = config_.tempBase;
    if (base.empty() || withSlash(base) == withSlash(config_.programFolder)) base = config_.fallbackTemp;
    return withSlash(base);
}

bool ProjectStore::CreateTempDir() {
    return guarded(prompt_, "CreateTempDir", !state_.WorkingFolder.empty(),
                   [&] { return makeWorkingFolder() == FolderResult::Made; });
}

bool ProjectStore::ensureWorkingFolder() {
    const FolderResult r =
        guarded(prompt_, "CreateTempDir", FolderResult::Failed, [&] { return makeWorkingFolder(); });
    if (r == FolderResult::Failed) prompt_.inform(kStoreTexts[storetext::CantCreateTempFolder]);
    return r == FolderResult::Made;
}

std::string ProjectStore::GetNewProjName(const std::string& lastProjectDir) {
    const std::string dir = withSlash(lastProjectDir);
    std::string name;
    for (int n = 0; n <= 9999; ++n) {
        name = dir + "NewProject" + std::to_string(n) + ".expl";
        if (!fileExists(name)) break;
    }
    return name;
}

void ProjectStore::DeleteTempFiles() {
    guarded(prompt_, "DeleteTempFiles", [&] {
        if (state_.WorkingFolder.empty()) return;
        for (const auto& name : folderEntries(state_.WorkingFolder)) {
            const std::string path = state_.WorkingFolder + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
        }
    });
}

void ProjectStore::RemoveTempDir() {
    if (state_.WorkingFolder.empty()) return;
    lock_.release();
    DeleteTempFiles();
    ::rmdir(state_.WorkingFolder.c_str());
    if (folderLock_ >= 0) ::close(folderLock_);
    folderLock_ = -1;
}

} // namespace vardo
