/*
 * Sets up the per-user data folders and carries files of an older installation into them.
 * dataFolderCandidates derives a primary and a fallback folder from the environment.
 * CheckAndCreateMyDoc makes one of them with its Projects folder and moves an old settings file
 * in. CheckOldProjDir moves old project files and rewrites the recent-project settings to their
 * new place. Each public step runs its work through guarded with the prompt, which also asks
 * Retry/Cancel when a folder cannot be made.
 */
#include "app/Folders.h"

#include "app/IniDocument.h"
#include "app/SettingsKeys.h"
#include "io/File.h"
#include "text/Messages.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vardo {

namespace fs = std::filesystem;

std::string withSlash(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // "a/b/c.prj" gives "c.prj"; a path without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // "a/b/c.prj" gives "a/b/"; a path without a slash gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool createFolders(const std::string& folder) {
    std::error_code ec;
    // The error code is not looked at: success is judged by the folder existing afterwards, so a
    // folder that already exists also counts.
    fs::create_directories(folder, ec);
    return folderExists(folder);
}

} // namespace

DataFolderCandidates dataFolderCandidates() {
    // Without HOME, both candidates are built under /tmp.
    const std::string home = envOr("HOME", "/tmp");
    DataFolderCandidates c;
    c.primary = withSlash(envOr("XDG_DOCUMENTS_DIR", home + "/Documents")) + "Tornalab/Vardo/";
    c.fallback = withSlash(envOr("XDG_DATA_HOME", home + "/.local/share")) + "Tornalab/Vardo/";
    return c;
}

bool CheckAndCreateFolder(const std::string& folder, Prompt& prompt) {
    return guarded(prompt, "CheckAndCreateFolder", false, [&] {
        if (folderExists(folder)) return true;
        // Repeats for as long as creation fails and the answer is Retry; any other answer gives
        // false.
        while (!createFolders(folder)) {
            const std::string text = std::string(messageText(msg::CantCreateFolder)) + folder;
            if (prompt.ask(text, Buttons::RetryCancel, Answer::Cancel, Icon::Question) != Answer::Retry)
                return false;
        }
        return true;
    });
}

std::string CheckAndCreateMyDoc(Prompt& prompt, const DataFolderCandidates& candidates,
                                const std::string& oldSettingsFile) {
    std::string dataFolder = candidates.primary;
    guarded(prompt, "CheckAndCreateMyDoc", [&] {
        // The results are not used here: the fallback is chosen only by whether the primary folder
        // exists afterwards, so a failing Projects folder alone does not switch.
        CheckAndCreateFolder(dataFolder, prompt);
        CheckAndCreateFolder(dataFolder + "Projects", prompt);
        if (!folderExists(dataFolder)) {
            dataFolder = candidates.fallback;
            CheckAndCreateFolder(dataFolder, prompt);
            CheckAndCreateFolder(dataFolder + "Projects", prompt);
        }
        if (!oldSettingsFile.empty() && fileExists(oldSettingsFile)) {
            const std::string settings = dataFolder + kSettingsFileName;
            const FileContents current = readFileIfPresent(settings);
            // A readable current settings file wins, and the old file is simply deleted.
            if (current.status == FileContents::Status::Read) {
                removeFile(oldSettingsFile);
            } else if (current.status == FileContents::Status::Missing) {
                // A rename would replace a dangling symlink and fails across file systems: copy then.
                struct stat st {};
                // lstat looks at a link itself, so a dangling symlink counts as taken and sends
                // the move down the copy path.
                const bool nameTaken = ::lstat(settings.c_str(), &st) == 0;
                // The old file is removed only after its bytes have been written to the new place.
                if (nameTaken || !renameOver(oldSettingsFile, settings))
                    if (const auto bytes = readWholeFile(oldSettingsFile);
                        bytes && replaceFileContents(settings, *bytes))
                        removeFile(oldSettingsFile);
            }
            // A current file that cannot be read is neither replaced nor given up for the old one.
        }
    });
    return dataFolder;
}

void CheckOldProjDir(Profile& profile, Prompt& prompt, const std::string& oldDataFolder,
                     const std::string& newProjectsFolder) {
    guarded(prompt, "CheckOldProjDir", [&] {
        const std::string oldDir = withSlash(oldDataFolder);
        const std::string newDir = withSlash(newProjectsFolder);
        if (!folderExists(oldDir) || !folderExists(newDir)) return;

        const std::vector<std::string> names = folderEntries(oldDir);
        bool allMoved = true;
        for (const auto& name : names) {
            // A name already present in the new folder is left where it is, and it keeps the old
            // folder from being removed.
            if (fileExists(newDir + name)) {
                allMoved = false;
                continue;
            }
            std::error_code ec;
            fs::rename(oldDir + name, newDir + name, ec);
            // The move is judged by looking at both places, not by the error code.
            if (fileExists(oldDir + name) || !fileExists(newDir + name)) allMoved = false;
        }
        // rmdir removes only an empty folder, so anything still in it keeps it.
        if (allMoved) ::rmdir(oldDir.c_str());

        // The recent list lives in keys ProjectFile1 to ProjectFile8.
        for (int i = 1; i <= 8; ++i) {
            const std::string key = "ProjectFile" + std::to_string(i);
            const std::string entry = readSetting(profile, "Projects", key);
            if (entry.empty()) continue;
            // Folders are compared case-insensitively: "/old/A.prj" with oldDir "/OLD/" becomes
            // newDir + "A.prj".
            if (equalsIgnoreCase(withSlash(folderOf(entry)), oldDir))
                profile.writeString("Projects", key, newDir + fileNameOf(entry));
        }
        if (equalsIgnoreCase(withSlash(readSetting(profile, "Projects", "LastProjectDir")), oldDir))
            profile.writeString("Projects", "LastProjectDir", newDir);
    });
}

} // namespace vardo
