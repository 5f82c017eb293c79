#include "project/ProjectStore.h"

#include "app/Folders.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vardo {

namespace {

double ageInDays(const struct stat& st) {
    return std::difftime(std::time(nullptr), st.st_mtime) / 86400.0;
}

// True when another running copy of the program holds this working folder.
bool isFolderInUse(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}

std::string workingFolderName(const std::string& base, int n) {
    return base + "Vardo_" + std::to_string(n);
}

} // namespace

StoreConfig defaultStoreConfig(const std::string& programFolder) {
    const char* tmp = std::getenv("TMPDIR");
    return StoreConfig{withSlash((tmp && *tmp) ? tmp : "/tmp"), "/var/tmp/", withSlash(programFolder)};
}

void ProjectStore::DeleteDirAndFiles(const std::string& folder, double days) {
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0) return;
    for (const auto& name : folderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (days > 0 && ageInDays(st) <= days) return; // a recent file: keep the rest and the folder
        ::unlink(path.c_str());
    }
    // An empty folder that was touched recently may have just been made by another copy of the program.
    if (days > 0 && ageInDays(folderStat) <= days) return;
    ::rmdir(folder.c_str());
}

bool ProjectStore::CreateTempDir() {
    return guarded(prompt_, "CreateTempDir", !state_.WorkingFolder.empty(), [&] {
        if (!state_.WorkingFolder.empty()) {
            if (!folderExists(state_.WorkingFolder)) ::mkdir(state_.WorkingFolder.c_str(), 0700);
            return folderExists(state_.WorkingFolder);
        }
        std::string base = config_.tempBase;
        if (base.empty() || !folderExists(base) || withSlash(base) == withSlash(config_.programFolder)) {
            base = config_.fallbackTemp;
            CheckAndCreateFolder(base, prompt_);
        }
        base = withSlash(base);

        for (int n = 0; n <= 999; ++n) {
            const std::string folder = workingFolderName(base, n);
            if (!folderExists(folder)) break;
            if (!isFolderInUse(folder)) DeleteDirAndFiles(folder, 7);
        }
        for (int n = 0; n <= 999; ++n) {
            const std::string folder = workingFolderName(base, n);
            for (;;) {
                if (::mkdir(folder.c_str(), 0700) == 0) {
                    state_.WorkingFolder = folder;
                    folderLock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (folderLock_ >= 0) ::flock(folderLock_, LOCK_EX | LOCK_NB);
                    return true;
                }
                if (errno == EEXIST) break;
                const std::string text = std::string(messageText(msg::CantCreateFolder)) + quoted(folder);
                if (prompt_.ask(text, Buttons::RetryCancel, Answer::Cancel, Icon::Question) !=
                    Answer::Retry) {
                    state_.WorkingFolder.clear();
                    return false;
                }
            }
        }
        // Every name is taken: share the last one.
        state_.WorkingFolder = workingFolderName(base, 999);
        return true;
    });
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
        if (state_.WorkingFolder.empty() || !folderExists(state_.WorkingFolder)) return;
        for (const auto& name : folderEntries(state_.WorkingFolder)) {
            const std::string path = state_.WorkingFolder + "/" + name;
            if (fileExists(path)) ::unlink(path.c_str());
        }
    });
}

void ProjectStore::RemoveTempDir() {
    if (state_.WorkingFolder.empty()) return;
    DeleteTempFiles();
    ::rmdir(state_.WorkingFolder.c_str());
    if (folderLock_ >= 0) ::close(folderLock_);
    folderLock_ = -1;
}

} // namespace vardo
