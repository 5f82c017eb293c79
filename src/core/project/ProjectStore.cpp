/*
 * Keeps the open project's working files, their paths and the crash session in step. Archive,
 * comment and scan-index paths are all built from state_.WorkingFolder, so they mean nothing
 * before the working folder exists. SetModified counts every change and writes the session file,
 * which records the absolute project path, the modified flag, the time of the last change and the
 * header's reserved bytes. flushWorkingFiles syncs each working file and then rewrites the
 * session; ArchScanIndCreate ends with it. memoryBytes sums what the mirrors, duplicate indexes
 * and scan index hold.
 */
#include "project/ProjectStore.h"

#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace vardo {

namespace {
// Indexed by ResultKind's int value, as archivePath does it, so the enum's order must match H, D,
// Scan; each name starts with '/' to follow the folder.
constexpr const char* kArchiveNames[] = {"/TmpArchH.arch", "/TmpArchD.arch", "/TmpArchScan.arch"};

// A later start may run in another folder: the session names the project absolutely.
std::string absolutePath(const std::string& path) {
    // An absolute path is kept as it is; when getcwd fails the relative path is returned
    // unchanged.
    if (path.starts_with('/')) return path;
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string out = std::string(cwd) + "/" + path;
    std::free(cwd);
    return out;
}
} // namespace

ProjectStore::ProjectStore(Prompt& prompt, ProjectView& view, ViewState& viewState, StoreConfig config)
    : prompt_(prompt), view_(view), viewState_(viewState), config_(std::move(config)) {}

ProjectStore::~ProjectStore() {
    if (folderLock_ >= 0) ::close(folderLock_);
}

std::string ProjectStore::archivePath(ResultKind kind) const {
    return state_.WorkingFolder + kArchiveNames[static_cast<int>(kind)];
}
std::string ProjectStore::commentPath() const {
    return state_.WorkingFolder + "/TmpComment.arch";
}
std::string ProjectStore::scanIndexPath() const {
    return state_.WorkingFolder + "/TmpArchScanInd.arch";
}

void ProjectStore::SetModified() {
    // changes_ grows on every call, even when the flag is already set, so it can be compared with
    // redo00Changes_.
    ++changes_;
    lastChange_ = std::time(nullptr);
    if (state_.Header.Modified != 0) {
        // A merge calls this for every record: the time of the change is kept at most once a second.
        if (lastChange_ != sessionWrittenAt_) writeSession();
        return;
    }
    // Only the first change sets the flag, writes the session at once and tells the view its title
    // changed; later ones only refresh the session's time.
    state_.Header.Modified = 1;
    writeSession();
    view_.titleChanged();
}

void ProjectStore::writeSession() {
    // Without a working folder there is nowhere to write the session.
    if (state_.WorkingFolder.empty()) return;
    const std::string path = state_.WorkingFolder + "/" + kSessionFileName;
    if (!isOpen()) {
        // With no project open the session file is removed, so nothing in the folder names a
        // project.
        removeFile(path);
    } else {
        SessionRecord s;
        s.projectFile = absolutePath(state_.ProjectFile);
        s.modified = isModified();
        s.changed = lastChange_;
        std::copy(std::begin(state_.Header.Reserved), std::end(state_.Header.Reserved), s.reserved.begin());
        // Failures are silent: the session only matters after a crash.
        replaceFileContents(path, encodeSession(s), File::Links::Refuse);
    }
    if (folderLock_ >= 0) ::fsync(folderLock_); // the renames themselves reach the disk
    // Taken after the write, so SetModified's once-a-second check compares against when the
    // session was last written.
    sessionWrittenAt_ = std::time(nullptr);
}

void ProjectStore::flushWorkingFiles() {
    // Each file is opened only for reading to sync it, and a missing one is skipped; the session
    // is written last, after the data it describes.
    for (const auto& path : {commentPath(), archivePath(ResultKind::H), archivePath(ResultKind::D),
                             archivePath(ResultKind::Scan), scanIndexPath()}) {
        File f = File::open(path, File::Mode::Read, File::Links::Refuse);
        if (f.isOpen()) f.sync();
    }
    writeSession();
}

std::string ProjectStore::GetCommentName(ResultKind kind, std::size_t row) const {
    const RecordMirror& m = records(kind);
    if (kind == ResultKind::Scan) {
        if (row >= scanRuns_.size()) return {};
        // A Scan row is a run: its byte Offset divided by kRecordSize is the index of its first
        // record, whose key names the run, so an Offset of three records gives record 3.
        const std::size_t pos = scanRuns_[row].Offset / kRecordSize;
        return pos < m.size() ? CommentKey(m[pos]) : std::string();
    }
    return row < m.size() ? CommentKey(m[row]) : std::string();
}

bool ProjectStore::writeScanIndexFile(const std::string& path, const std::vector<ScanIndexEntry>& runs) {
    // A staged index: always a new file.
    removeFile(path);
    File f = File::createNew(path);
    // False when the file cannot be made or not every byte was written.
    return f.isOpen() && f.writeAll(runs.data(), runs.size() * sizeof(ScanIndexEntry));
}

void ProjectStore::ArchScanIndCreate() {
    guarded(prompt_, "ArchScanIndCreate", [&] {
        // Unlike a staged index, the working index is truncated in place.
        File f = File::open(scanIndexPath(), File::Mode::CreateTruncate, File::Links::Refuse);
        if (!f.isOpen()) {
            prompt_.ask(kStoreTexts[storetext::CantCreateTempFile], Buttons::Ok, Answer::Ok, Icon::Question);
            return;
        }
        // Runs are grouped from the Scan mirror, not from the file, and replace scanRuns_ before
        // the write.
        scanRuns_ = groupScanRuns(records(ResultKind::Scan));
        if (!f.writeAll(scanRuns_.data(), scanRuns_.size() * sizeof(ScanIndexEntry)))
            prompt_.inform(std::string(messageText(msg::CantSaveFile)) + quoted(scanIndexPath()));
        f.close();
        // Called at the end of every read: what it merged survives a crash or a power cut from here on.
        flushWorkingFiles();
    });
}

std::size_t ProjectStore::memoryBytes() const {
    // Counts the scan index by capacity, not size.
    std::size_t bytes = scanRuns_.capacity() * sizeof(ScanIndexEntry);
    for (int k = 0; k < kResultKindCount; ++k) {
        // Each mirror's record count is rounded up to whole chunks of kChunkRecords, so one record
        // past a full chunk costs a second whole chunk.
        const std::size_t chunks =
            (mirrors_[k].size() + RecordMirror::kChunkRecords - 1) / RecordMirror::kChunkRecords;
        bytes += chunks * RecordMirror::kChunkRecords * kRecordSize + duplicates_[k].memoryBytes();
    }
    return bytes;
}

} // namespace vardo
