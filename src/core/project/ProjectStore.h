#pragma once

#include "app/Prompt.h"
#include "io/File.h"
#include "project/CommentFile.h"
#include "project/DuplicateIndex.h"
#include "project/ProjectLock.h"
#include "project/ProjectState.h"
#include "project/ProjectView.h"
#include "project/RecordMirror.h"
#include "project/ScanIndex.h"
#include "project/SessionFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vardo {

// Where the working folders lie. The parent is private to the user: made with mode 0700 where missing,
// and used only while it is a real folder (not a link) of the user's own that nobody else can write to.
struct StoreConfig {
    std::string tempBase;     // the parent of the working folders
    std::string fallbackTemp; // used when tempBase is empty or is the program's own folder
    std::string programFolder;
};
// $VARDO_WORKDIR, else $XDG_STATE_HOME/Vardo, else ~/.local/state/Vardo; without a home, /tmp/Vardo-<uid>.
StoreConfig defaultStoreConfig(const std::string& programFolder);

// Result of the archive rewrites.
enum class ArchiveCode : std::uint8_t {
    Done = 0,
    ReadFailed = 1,
    WriteFailed = 2,
    WrongArchive = 3,
    ReplaceFailed = 4
};

enum class MergeOutcome { Ignored, Matched, Added, AppendFailed, NoProject };

// What an open does with a project that another running copy holds: ask whether to open it read-only
// (the window), or refuse with the holder named (the command-line tool).
enum class WhenLocked { AskReadOnly, Refuse };
// Reading only (look, export) needs no lock; a read-only project is never saved under its own name.
enum class OpenFor { Editing, Reading };

// A working folder that a copy of the program left behind without closing (a crash, a power cut), with
// unsaved changes in it. It is locked while it is offered, so that no other copy offers or cleans it.
struct Leftover {
    std::string folder;
    std::optional<SessionRecord> session; // nullopt: the session file is damaged
    std::int64_t changed = 0;             // for the order of the offers, newest first
    File hold;
};
enum class RecoverOutcome { Recovered, Damaged, Failed }; // Failed: the user was told why

// The whole working state of the open project: the working folder and its files, the in-memory mirror of
// each archive with the merge's duplicate index, the header, the read counters and the undo journal.
// Window thread only.
class ProjectStore {
public:
    ProjectStore(Prompt& prompt, ProjectView& view, ViewState& viewState, StoreConfig config);
    ~ProjectStore();
    ProjectStore(const ProjectStore&) = delete;
    ProjectStore& operator=(const ProjectStore&) = delete;

    // --- working folder
    // Makes this run's working folder once: a fresh folder "Vardo_<n>" that this run created itself, never
    // one found there. False when none can be made (the user was told why).
    bool CreateTempDir();
    const std::string& workingFolder() const { return state_.WorkingFolder; }
    // Deletes the files of folder that are older than days (all for 0), then the folder itself. Only a
    // real folder of the user's own is cleaned, and in it only regular files: a symlink is never followed.
    static void DeleteDirAndFiles(const std::string& folder, double days);
    static std::string GetNewProjName(const std::string& lastProjectDir);
    void DeleteTempFiles();
    void RemoveTempDir();

    // --- the project file
    // Both take the project's lock; a project held by another copy is not replaced.
    bool CreateProject(const std::string& path);
    bool OpenProject(const std::string& path, OpenFor purpose = OpenFor::Editing);
    // Refused (and said so) for the file of a read-only project and for a project another copy holds.
    bool SaveProject(const std::string& path);
    // Saves under a new name; that name becomes the project's file only when the save succeeded.
    bool SaveProjectAs(const std::string& path);
    Answer CheckModifyProject();
    bool CloseProject();
    // A read-only project's file belongs to another copy: it is not deleted (false, and said so).
    bool DeleteProject();
    void setWhenLocked(WhenLocked policy) { whenLocked_ = policy; }
    // Open but not to be saved under its own name: another copy holds it, or it was opened for reading.
    bool isReadOnly() const { return isOpen() && readOnly_; }

    // --- recovery after a crash
    // The leftovers of copies that are no longer running and had unsaved changes (or a damaged session),
    // newest first.
    std::vector<Leftover> findLeftovers() const;
    // Opens the leftover's state as the current project, marked modified, with its undo journal, and
    // removes the leftover. A damaged one is left as it is.
    RecoverOutcome RecoverProject(Leftover& leftover);
    // Offers the leftovers one by one; the first one recovered ends the offers (the others come again at
    // the next start). True when a project was recovered.
    bool OfferRecovery();

    // --- state
    const ProjectState& state() const { return state_; }
    bool isOpen() const { return !state_.ProjectFile.empty(); }
    const std::string& projectFile() const { return state_.ProjectFile; }
    const ProjectHeader& header() const { return state_.Header; }
    bool isModified() const { return state_.Header.Modified != 0; }
    // Every change of the project's data goes through here (also comment edits, which the window makes).
    void SetModified();
    const RecordMirror& records(ResultKind kind) const { return mirrors_[static_cast<int>(kind)]; }
    // Records of an archive that fail their check word: none unless a damaged file brought them, so
    // whoever walks a million records can leave the check out.
    std::size_t failingRecords(ResultKind kind) const { return failing_[static_cast<int>(kind)]; }
    const std::vector<ScanIndexEntry>& scanRuns() const { return scanRuns_; }
    std::uint32_t scanRunCount() const { return static_cast<std::uint32_t>(scanRuns_.size()); }
    ReadCounters& counters() { return state_.Counters; }
    void clearCounters() { state_.Counters = {}; }
    std::uint32_t lastRunNumber() const { return state_.LastRunNumber; }

    std::string archivePath(ResultKind kind) const;
    std::string commentPath() const;
    std::string scanIndexPath() const;
    CommentFile comments() const { return CommentFile(commentPath()); }
    // The comment key of data row (from 0) of a table; empty when there is no such row.
    std::string GetCommentName(ResultKind kind, std::size_t row) const;
    // Rebuilds the scan index (memory and file) from the Scan archive.
    void ArchScanIndCreate();

    // --- minimum cover (c_min, mm; 0 = not set), kept with the project in its comment file
    // The project's own value, else the program-wide default.
    double minCover() const;
    // The project's own value; nullopt when it has none (or no project is open).
    std::optional<double> projectMinCover() const;
    // The settings' value, taken by a project that has none of its own.
    void setMinCoverDefault(double mm);
    // An undoable change of the project. False, changing nothing, for a value that is not a length
    // (negative, not finite), with no project open, or when the step cannot be recorded.
    bool SetMinCover(double mm);

    // --- merging received records
    MergeOutcome CheckNewResult(const ResultRecord& record);

    // --- deleting and reordering (rows from 1, as the tables number them)
    ArchiveCode DeleteResults(ResultKind kind, int first, int last);
    ArchiveCode DeleteResults(const std::string& archive, int first, int last);
    ArchiveCode DeleteScanResults(int first, int last);
    ArchiveCode ReorderResults(ResultKind kind, std::span<const std::int32_t> order);
    ArchiveCode ReorderScanResults(std::span<const std::int32_t> order);

    // --- undo journal
    // False (and said so) when the step could not be written: the change that follows cannot be undone,
    // but the older steps stay reachable.
    bool UndoSave(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4);
    // Both refuse with a message, changing nothing, when the state shown cannot be kept for the way back.
    bool Undo();
    bool Redo();
    bool UndoRedoSave(const std::string& path, std::string_view t1, std::string_view t2, std::string_view t3,
                      std::string_view t4);
    bool SaveRedo00();
    void DeleteUndoRedo();
    void SetAllUndoRedoAsChanged();
    void Set1UndoRedoAsChanged(const std::string& path);
    void SetRedo00AsUnchanged();
    std::string GetUndoHint() const;
    std::string GetRedoHint() const;
    bool canUndo() const;
    bool canRedo() const;
    std::string snapshotPath(bool redo, int n) const;

    // Bytes held in memory for the open project (mirrors, duplicate indexes, scan index).
    std::size_t memoryBytes() const;

private:
    struct Staged; // a project unpacked into fresh working files, not yet in force

    enum class FolderResult { Made, Refused, Failed }; // Refused: the user was told why
    FolderResult makeWorkingFolder();
    std::string workingParent() const;
    bool isPrivateParent(const std::string& parent);
    bool ensureWorkingFolder(); // says so when it cannot be made
    void forgetProject();       // no project open, nothing of it in memory
    enum class StageResult { Ok, CreateFailed, CopyFailed };
    void initStaged(Staged& staged) const;
    bool stageEmpty(Staged& staged);
    // Unpacks the comment block and the three archives from src's position into fresh files.
    StageResult stageFrom(File& src, Staged& staged);
    // The same from separate files: comment, H, D and Scan.
    StageResult stageParts(const std::array<File*, 4>& parts, Staged& staged);
    bool commitStaged(Staged& staged);
    void discardStaged(Staged& staged);
    bool writeScanIndexFile(const std::string& path, const std::vector<ScanIndexEntry>& runs);
    bool restoreSnapshot(const std::string& path, ViewSnapshot& view);
    void snapshotRestoreFailed(bool damaged);
    void shownStateNotSaved();

    // --- locks and the session file
    enum class Claim { Write, ReadOnly, Refused };
    // May this store write path? Takes path's lock into lock when it is not the project's own.
    Claim claimProject(const std::string& path, ProjectLock& lock, bool offerReadOnly);
    bool isProjectFile(const std::string& path) const;
    // Save under path? Not a read-only project's own file, nor a project another copy holds.
    bool mayWrite(const std::string& path, ProjectLock& lock);
    bool writeProjectFile(const std::string& path);
    void adoptLock(ProjectLock&& lock, const std::string& path);
    void writeSession();
    // The working files and the session on the disk: the end of a read, a sort, a deletion.
    void flushWorkingFiles();
    bool copySnapshotsFrom(const std::string& folder);

    MergeOutcome CheckAndAddResultH(const ResultRecord& record);
    MergeOutcome CheckAndAddResultD(const ResultRecord& record);
    MergeOutcome CheckAndAddResultScan(const ResultRecord& record);
    MergeOutcome mergeSingle(ResultKind kind, const ResultRecord& record, std::uint32_t& read,
                             std::uint32_t& added, std::uint32_t& matched);
    bool isPresent(ResultKind kind, const ResultRecord& record);
    // Appends to the archive file, the mirror and the duplicate index; reports a failure.
    bool appendResult(ResultKind kind, const ResultRecord& record);
    bool appendToArchive(ResultKind kind, const ResultRecord& record);
    ArchiveCode replaceArchive(ResultKind kind, RecordMirror&& content);
    bool writeMirror(File& file, const RecordMirror& content);

    void loadMinCover(); // after the comment file was replaced as a whole

    void renameSnapshot(bool fromRedo, int from, bool toRedo, int to);
    void updateUndoRedoActions();
    // Writes a snapshot of the current state under a temporary name and renames it to path.
    bool writeSnapshot(const std::string& path, const std::array<std::string, 4>& texts);
    // Makes Redo00 hold the state shown, comment edits included; false when it cannot be written.
    bool keepShownState();

    Prompt& prompt_;
    ProjectView& view_;
    ViewState& viewState_;
    StoreConfig config_;

    ProjectState state_;
    std::array<RecordMirror, kResultKindCount> mirrors_;
    std::array<std::size_t, kResultKindCount> failing_{}; // merges add only records that pass
    mutable std::array<DuplicateIndex, kResultKindCount> duplicates_;
    std::vector<ScanIndexEntry> scanRuns_;
    std::optional<double> minCover_; // as the comment file holds it
    double minCoverDefault_ = 0;
    std::uint64_t changes_ = 0;       // SetModified calls so far
    std::uint64_t redo00Changes_ = 0; // changes_ when Redo00 last matched the state shown
    int folderLock_ = -1; // held on the working folder so that other copies of the program leave it alone
    ProjectLock lock_;    // the open project's, unless it is read-only
    bool readOnly_ = false;
    WhenLocked whenLocked_ = WhenLocked::AskReadOnly;
    std::int64_t sessionWrittenAt_ = -1;
    std::int64_t lastChange_ = 0;
};

} // namespace vardo
