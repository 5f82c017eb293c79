#pragma once

#include "app/Prompt.h"
#include "io/File.h"
#include "project/CommentFile.h"
#include "project/DuplicateIndex.h"
#include "project/ProjectHeader.h"
#include "project/ProjectView.h"
#include "project/RecordMirror.h"
#include "project/ScanIndex.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vardo {

struct StoreConfig {
    std::string tempBase;     // the user's temporary folder
    std::string fallbackTemp; // used when tempBase is missing or is the program's own folder
    std::string programFolder;
};
// $TMPDIR (default /tmp), falling back to /var/tmp.
StoreConfig defaultStoreConfig(const std::string& programFolder);

// Result of the archive rewrites.
enum class ArchiveCode : std::uint8_t { Done = 0, ReadFailed = 1, WriteFailed = 2, WrongArchive = 3, ReplaceFailed = 4 };

enum class MergeOutcome { Ignored, Matched, Added, AppendFailed, NoProject };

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
    bool createTempDir();
    const std::string& workingFolder() const { return workingFolder_; }
    // Deletes the files of folder that are older than days (all for 0), then the folder itself.
    static void deleteDirAndFiles(const std::string& folder, double days);
    static std::string getNewProjName(const std::string& lastProjectDir);
    void deleteTempFiles();
    void removeTempDir();

    // --- the project file
    bool createProject(const std::string& path);
    bool openProject(const std::string& path);
    bool saveProject(const std::string& path);
    // Saves under a new name; that name becomes the project's file only when the save succeeded.
    bool saveProjectAs(const std::string& path);
    Answer checkModifyProject();
    bool closeProject();
    void deleteProject();

    // --- state
    bool isOpen() const { return !projectFile_.empty(); }
    const std::string& projectFile() const { return projectFile_; }
    const ProjectHeader& header() const { return header_; }
    bool isModified() const { return header_.Modified != 0; }
    void setModified();
    const RecordMirror& records(ResultKind kind) const { return mirrors_[static_cast<int>(kind)]; }
    const std::vector<ScanIndexEntry>& scanRuns() const { return scanRuns_; }
    std::uint32_t scanRunCount() const { return static_cast<std::uint32_t>(scanRuns_.size()); }
    ReadCounters& counters() { return counters_; }
    void clearCounters() { counters_ = {}; }
    std::uint32_t lastRunNumber() const { return lastRunNumber_; }

    std::string archivePath(ResultKind kind) const;
    std::string commentPath() const;
    std::string scanIndexPath() const;
    CommentFile comments() const { return CommentFile(commentPath()); }
    // The comment key of data row (from 0) of a table; empty when there is no such row.
    std::string getCommentName(ResultKind kind, std::size_t row) const;
    // Rebuilds the scan index (memory and file) from the Scan archive.
    void archScanIndCreate();

    // --- merging received records
    MergeOutcome checkNewResult(const ResultRecord& record);

    // --- deleting and reordering (rows from 1, as the tables number them)
    ArchiveCode deleteResults(ResultKind kind, int first, int last);
    ArchiveCode deleteResults(const std::string& archive, int first, int last);
    ArchiveCode deleteScanResults(int first, int last);
    ArchiveCode reorderResults(ResultKind kind, std::span<const std::int32_t> order);
    ArchiveCode reorderScanResults(std::span<const std::int32_t> order);

    // --- undo journal
    void undoSave(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4);
    bool undo();
    bool redo();
    bool undoRedoSave(const std::string& path, std::string_view t1, std::string_view t2, std::string_view t3,
                      std::string_view t4);
    void saveRedo00();
    void deleteUndoRedo();
    void setAllUndoRedoAsChanged();
    void set1UndoRedoAsChanged(const std::string& path);
    void setRedo00AsUnchanged();
    std::string undoHint() const;
    std::string redoHint() const;
    bool canUndo() const;
    bool canRedo() const;
    std::string snapshotPath(bool redo, int n) const;

    // Bytes held in memory for the open project (mirrors, duplicate indexes, scan index).
    std::size_t memoryBytes() const;

private:
    struct Staged; // a project unpacked into fresh working files, not yet in force

    enum class StageResult { Ok, CreateFailed, CopyFailed };
    void initStaged(Staged& staged) const;
    bool stageEmpty(Staged& staged);
    // Unpacks the comment block and the three archives from src's position into fresh files.
    StageResult stageFrom(File& src, Staged& staged);
    bool commitStaged(Staged& staged);
    void discardStaged(Staged& staged);
    bool writeScanIndexFile(const std::string& path, const std::vector<ScanIndexEntry>& runs);
    bool restoreSnapshot(const std::string& path, ViewSnapshot& view);
    void snapshotRestoreFailed(bool damaged);

    MergeOutcome addResult(ResultKind kind, const ResultRecord& record);
    bool appendToArchive(ResultKind kind, const ResultRecord& record);
    ArchiveCode replaceArchive(ResultKind kind, RecordMirror&& content);
    bool writeMirror(File& file, const RecordMirror& content);

    void renameSnapshot(bool fromRedo, int from, bool toRedo, int to);
    void updateUndoRedoActions();

    Prompt& prompt_;
    ProjectView& view_;
    ViewState& viewState_;
    StoreConfig config_;

    std::string workingFolder_;
    std::string projectFile_;
    ProjectHeader header_ = ProjectHeader::fresh();
    std::array<RecordMirror, kResultKindCount> mirrors_;
    mutable std::array<DuplicateIndex, kResultKindCount> duplicates_;
    std::vector<ScanIndexEntry> scanRuns_;
    ReadCounters counters_;
    std::uint32_t lastRunNumber_ = 0;
    int folderLock_ = -1; // held on the working folder so that other copies of the program leave it alone
};

} // namespace vardo
