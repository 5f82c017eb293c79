/*
 * Creates, opens, saves, closes and deletes projects. A project file is a header followed by the
 * comment file's bytes and the H, D and Scan records, 32 bytes each; while a project is open,
 * these pieces live as separate working files. Creating and opening first stage every working file
 * under a ".new" name, then commitStaged renames them over the working files and adopts the staged
 * mirrors. Saving concatenates the working files into a FileReplacement that is renamed over the
 * project file. A ProjectLock claimed per path decides whether a project is opened for writing or
 * read-only.
 */
#include "project/ProjectStore.h"

#include "io/FileReplacement.h"

#include "project/StagedProject.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace vardo {

namespace {

// A staged file is always new: whatever lies under its name (a leftover, a planted link) is not written to.
File createStagedFile(const std::string& path) {
    removeFile(path);
    return File::createNew(path);
}

void ask(Prompt& prompt, std::string_view text) {
    prompt.ask(text, Buttons::Ok, Answer::Ok, Icon::Question);
}

std::string cantSaveText(const std::string& path,
                         FileReplacement::Status why = FileReplacement::Status::Ready) {
    // why adds a reason only for ReadOnly and NotRegular; the default Ready adds none.
    std::string text = std::string(messageText(msg::CantSaveFile)) + quoted(path);
    if (why == FileReplacement::Status::ReadOnly) text += kStoreTexts[storetext::FileReadOnly];
    if (why == FileReplacement::Status::NotRegular) text += kStoreTexts[storetext::NotRegularFile];
    return text + std::string(messageText(msg::RetryWrite));
}

} // namespace

void ProjectStore::initStaged(Staged& staged) const {
    // Targets and staged paths share one order: comment, H, D, Scan, scan index. So paths[1 + k]
    // is the archive of kind k and paths[4] the index.
    staged.targets = {commentPath(), archivePath(ResultKind::H), archivePath(ResultKind::D),
                      archivePath(ResultKind::Scan), scanIndexPath()};
    for (std::size_t i = 0; i < staged.paths.size(); ++i)
        staged.paths[i] = staged.targets[i] + ".new";
}

void ProjectStore::discardStaged(Staged& staged) {
    // Paths stay empty until initStaged, so discarding a Staged that was never initialised removes
    // nothing.
    for (const auto& p : staged.paths)
        if (!p.empty()) removeFile(p);
}

bool ProjectStore::stageEmpty(Staged& staged) {
    initStaged(staged);
    for (const auto& p : staged.paths)
        if (!createStagedFile(p).isOpen()) return false;
    return true;
}

ProjectStore::StageResult ProjectStore::stageFrom(File& src, Staged& staged) {
    // One File serves all four parts: they follow each other in the project file, and stageParts
    // reads them in that order, comment first, then H, D and Scan.
    return stageParts({&src, &src, &src, &src}, staged);
}

ProjectStore::StageResult ProjectStore::stageParts(const std::array<File*, 4>& parts, Staged& staged) {
    initStaged(staged);
    File comment = createStagedFile(staged.paths[0]);
    if (!comment.isOpen()) return StageResult::CreateFailed;
    // CommentSize bytes are copied as they are, from wherever the source stands, which for an
    // opened project is right after the header.
    if (!CopyFileData(comment, *parts[0], staged.header.CommentSize)) return StageResult::CopyFailed;

    const std::uint32_t counts[] = {staged.header.CountH, staged.header.CountD, staged.header.CountScan};
    for (int k = 0; k < kResultKindCount; ++k) {
        File out = createStagedFile(staged.paths[1 + k]);
        if (!out.isOpen()) return StageResult::CreateFailed;
        // Straight into the mirror, a chunk at a time, and from there to the working file.
        for (std::uint64_t left = counts[k]; left > 0;) {
            // growBack hands out room at the mirror's end for up to left records. n may be fewer,
            // so the loop repeats until every record of the count is read and copied.
            const auto [at, n] = staged.mirrors[k].growBack(static_cast<std::size_t>(left));
            if (!parts[1 + k]->readExact(at, n * kRecordSize) || !out.writeAll(at, n * kRecordSize))
                return StageResult::CopyFailed;
            for (std::size_t i = 0; i < n; ++i)
                staged.validCount[k] += hasValidCheckWord(at[i]);
            left -= n;
        }
    }
    staged.runs = groupScanRuns(staged.mirrors[2]);
    if (!writeScanIndexFile(staged.paths[4], staged.runs)) return StageResult::CreateFailed;
    return StageResult::Ok;
}

bool ProjectStore::commitStaged(Staged& staged) {
    for (std::size_t i = 0; i < staged.paths.size(); ++i) {
        if (!renameOver(staged.paths[i], staged.targets[i])) {
            // Part of the working files is new, part old: no project may stay open on such a mixture.
            discardStaged(staged);
            forgetProject();
            view_.tablesReloaded();
            ask(prompt_, kStoreTexts[storetext::CantCreateTempFile]);
            return false;
        }
    }
    // Only after every rename does the memory follow the files. loadMinCover runs last since it
    // reads the comment file just renamed into place.
    state_.Header = staged.header;
    mirrors_ = std::move(staged.mirrors);
    for (int k = 0; k < kResultKindCount; ++k)
        failing_[k] = mirrors_[k].size() - staged.validCount[k];
    // The indexes are rebuilt lazily against the new mirrors.
    for (auto& d : duplicates_)
        d.reset();
    scanRuns_ = std::move(staged.runs);
    loadMinCover();
    return true;
}

bool ProjectStore::CreateProject(const std::string& path) {
    return guarded(prompt_, "CreateProject", false, [&] {
        if (!ensureWorkingFolder()) return false;
        if (isNonRegularFile(path)) {
            prompt_.inform(std::string(messageText(msg::CantSaveFile)) + quoted(path) +
                           std::string(kStoreTexts[storetext::NotRegularFile]));
            return false;
        }
        ProjectLock lock;
        if (claimProject(path, lock, false) == Claim::Refused) return false;
        // Only an existing non-empty file needs confirmation; an empty or missing one is written
        // without asking.
        const auto existing = fileSize(path);
        if (existing && *existing > 0 &&
            prompt_.ask(kStoreTexts[storetext::FileExistsOverwrite], Buttons::YesNo, Answer::No,
                        Icon::Question) != Answer::Yes)
            return false;

        Staged staged;
        if (!stageEmpty(staged)) {
            discardStaged(staged);
            ask(prompt_, kStoreTexts[storetext::CantCreateTempFile]);
            return false;
        }
        const ProjectHeader fresh = ProjectHeader::fresh();
        // The fresh header is written before the staged files are committed; if this fails, the
        // old working files stay untouched.
        if (!replaceFileContents(path,
                                 std::string_view(reinterpret_cast<const char*>(&fresh), sizeof fresh))) {
            discardStaged(staged);
            prompt_.inform(std::string(messageText(msg::CantSaveFile)) + quoted(path));
            return false;
        }
        if (!commitStaged(staged)) return false;
        DeleteUndoRedo();
        // Counters start at zero for a new project, and the lock is adopted only once the project
        // is in place.
        state_.Counters = {};
        state_.ProjectFile = path;
        adoptLock(std::move(lock), path);
        readOnly_ = false;
        lastChange_ = std::time(nullptr);
        writeSession();
        view_.tablesReloaded();
        view_.titleChanged();
        return true;
    });
}

bool ProjectStore::OpenProject(const std::string& path, OpenFor purpose) {
    return guarded(prompt_, "OpenProject", false, [&] {
        if (!ensureWorkingFolder()) return false;
        if (isNonRegularFile(path)) {
            ask(prompt_, std::string(kStoreTexts[storetext::CantOpenProject]) + "\n" + quoted(path) +
                             std::string(kStoreTexts[storetext::NotRegularFile]));
            return false;
        }
        File file = File::openRegular(path);
        const auto length = file.size();
        if (!file.isOpen() || !length) {
            ask(prompt_, kStoreTexts[storetext::CantOpenProject]);
            return false;
        }
        Staged staged;
        // The file length must equal the header size plus the body length the header declares; any
        // other length, or a short header, means a damaged project.
        if (*length < kProjectHeaderSize || !file.readExact(&staged.header, sizeof staged.header) ||
            *length != kProjectHeaderSize + staged.header.bodyLength()) {
            ask(prompt_, kStoreTexts[storetext::ProjectDamaged]);
            return false;
        }
        // The stored Modified flag is not carried into the open project.
        staged.header.Modified = 0;
        // Asked once the file is known to be a project, before anything is unpacked.
        ProjectLock lock;
        // OpenFor::Reading takes no lock and opens read-only; otherwise the user may be offered
        // read-only when another copy holds the lock.
        const Claim claim = purpose == OpenFor::Reading ? Claim::ReadOnly : claimProject(path, lock, true);
        if (claim == Claim::Refused) return false;
        if (const auto r = stageFrom(file, staged); r != StageResult::Ok) {
            discardStaged(staged);
            ask(prompt_, kStoreTexts[r == StageResult::CreateFailed ? storetext::CantCreateTempFile
                                                                    : storetext::CantCopyProjectData]);
            return false;
        }
        // Closed before the renames, since the staged files now hold everything needed.
        file.close();
        if (!commitStaged(staged)) return false;
        DeleteUndoRedo();
        state_.ProjectFile = path;
        adoptLock(std::move(lock), path);
        readOnly_ = claim == Claim::ReadOnly;
        lastChange_ = std::time(nullptr);
        writeSession();

        // The summary of an opened project shows what it holds: the rows the tables show.
        state_.Counters = {};
        state_.Counters.ReadH = staged.validCount[0];
        state_.Counters.ReadD = staged.validCount[1];
        // Each scan run is counted once, by whether its first record at run.Offset / kRecordSize
        // has a valid check word.
        for (const auto& run : scanRuns_)
            state_.Counters.ScanPointsRead += hasValidCheckWord(mirrors_[2][run.Offset / kRecordSize]);
        state_.Counters.ScanRunsRead = scanRunCount();
        state_.Counters.AddedH = state_.Counters.ReadH;
        state_.Counters.AddedD = state_.Counters.ReadD;
        state_.Counters.AddedScanRuns = state_.Counters.ScanPointsRead;

        view_.tablesReloaded();
        view_.titleChanged();
        return true;
    });
}

bool ProjectStore::isProjectFile(const std::string& path) const {
    // Paths are compared through lockPathFor rather than as strings.
    return isOpen() && ProjectLock::lockPathFor(path) == ProjectLock::lockPathFor(state_.ProjectFile);
}

ProjectStore::Claim ProjectStore::claimProject(const std::string& path, ProjectLock& lock,
                                               bool offerReadOnly) {
    // The claim is Write when the current lock already covers the path or take reports anything
    // but HeldElsewhere. Only a lock held elsewhere leads to a refusal or a read-only offer.
    if (lock_.covers(path) || lock.take(path) != ProjectLock::Result::HeldElsewhere) return Claim::Write;
    const std::string held = heldElsewhereText(path, lock.holder());
    if (!offerReadOnly) {
        prompt_.inform(held + std::string(kStoreTexts[storetext::CannotReplaceHeld]));
        return Claim::Refused;
    }
    if (whenLocked_ == WhenLocked::Refuse) {
        prompt_.inform(held + std::string(kStoreTexts[storetext::NotOpened]));
        return Claim::Refused;
    }
    const std::string question = held + std::string(kStoreTexts[storetext::OpenReadOnlyQuestion]);
    return prompt_.ask(question, Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes ? Claim::ReadOnly
                                                                                            : Claim::Refused;
}

void ProjectStore::adoptLock(ProjectLock&& lock, const std::string& path) {
    // A lock just taken replaces the current one. When the new lock holds nothing, the current one
    // is kept only while it still covers path.
    if (lock.holds())
        lock_ = std::move(lock);
    else if (!lock_.covers(path))
        lock_.release(); // the project it was for is not open any more
}

bool ProjectStore::mayWrite(const std::string& path, ProjectLock& lock) {
    // Another path is claimed like a new project, without a read-only offer; the open project
    // itself may be written only when it was not opened read-only.
    if (!isProjectFile(path)) return claimProject(path, lock, false) != Claim::Refused;
    // Another copy may have saved its own work there since: writing over it would lose that.
    if (readOnly_) prompt_.inform(kStoreTexts[storetext::ReadOnlyNotSaved]);
    return !readOnly_;
}

bool ProjectStore::SaveProject(const std::string& path) {
    return guarded(prompt_, "SaveProject", false, [&] {
        ProjectLock lock;
        return mayWrite(path, lock) && writeProjectFile(path);
    });
}

bool ProjectStore::writeProjectFile(const std::string& path) {
    std::unique_ptr<FileReplacement> out;
    for (;;) {
        // With the default Links::Follow, a symlinked project file is replaced where it points.
        out = std::make_unique<FileReplacement>(path);
        if (out->isReady()) break;
        if (prompt_.ask(cantSaveText(path, out->status()), Buttons::RetryCancel, Answer::Cancel,
                        Icon::Question) != Answer::Retry)
            return false;
    }
    auto fail = [&] {
        // Resetting out first removes the uncommitted temporary file before the message shows.
        out.reset();
        prompt_.inform(std::string(messageText(msg::CantSaveFile)) + quoted(path));
        return false;
    };

    File comment = File::open(commentPath(), File::Mode::Read, File::Links::Refuse);
    const auto commentSize = comment.size();
    // The comment size must fit the header's 32-bit CommentSize.
    if (!comment.isOpen() || !commentSize || *commentSize > UINT32_MAX) return fail();
    ProjectHeader h = state_.Header;
    // Four bytes, no terminator, into the header's version field.
    std::memcpy(h.Version, "1.00", 4);
    h.Modified = 0;
    h.CommentSize = static_cast<std::uint32_t>(*commentSize);
    // Counts come from the mirrors, the same counts the archive copies below use.
    h.CountH = static_cast<std::uint32_t>(mirrors_[0].size());
    h.CountD = static_cast<std::uint32_t>(mirrors_[1].size());
    h.CountScan = static_cast<std::uint32_t>(mirrors_[2].size());
    File& file = out->file();
    if (!file.writeAll(&h, sizeof h) || !CopyFileData(file, comment, h.CommentSize)) return fail();
    // Exactly count x 32 bytes of each archive, so the file always satisfies the length rule.
    for (int k = 0; k < kResultKindCount; ++k) {
        File archive =
            File::open(archivePath(static_cast<ResultKind>(k)), File::Mode::Read, File::Links::Refuse);
        if (!archive.isOpen() || !CopyFileData(file, archive, std::uint64_t{32} * mirrors_[k].size()))
            return fail();
    }
    while (!out->commit()) {
        if (prompt_.ask(cantSaveText(path), Buttons::RetryCancel, Answer::Cancel, Icon::Question) !=
            Answer::Retry)
            return false;
    }
    // Only a save that happened may make a snapshot count as the saved state.
    SetAllUndoRedoAsChanged();
    SetRedo00AsUnchanged();
    // The in-memory header takes h only after the rename, so a failed save leaves it as it was.
    state_.Header = h;
    writeSession();
    view_.titleChanged();
    return true;
}

bool ProjectStore::SaveProjectAs(const std::string& path) {
    ProjectLock lock;
    // lock lives outside guarded so that a lock taken for a new path can be adopted once the save
    // has succeeded.
    if (!guarded(prompt_, "SaveProject", false,
                 [&] { return mayWrite(path, lock) && writeProjectFile(path); }))
        return false;
    state_.ProjectFile = path;
    adoptLock(std::move(lock), path);
    // The write succeeded under a lock held or taken for this path, so the project at path is now
    // writable.
    readOnly_ = false;
    writeSession();
    view_.titleChanged();
    return true;
}

Answer ProjectStore::CheckModifyProject() {
    // After an unexpected failure nobody may go on to discard the changes: answer Cancel.
    return guarded(prompt_, "CheckModifyProject", Answer::Cancel, [&] {
        if (!isOpen() || !isModified()) return Answer::No;
        // Pending comment edits are flushed first so the modified state and the save include them.
        view_.flushPendingComments();
        const Answer a = prompt_.ask(kStoreTexts[storetext::DataChangedSave], Buttons::YesNoCancel,
                                     Answer::Yes, Icon::Question);
        if (a == Answer::Cancel || a == Answer::No) return a;
        // A failed save answers Cancel so the caller does not go on to discard the changes.
        return SaveProject(state_.ProjectFile) ? Answer::Yes : Answer::Cancel;
    });
}

void ProjectStore::forgetProject() {
    // Leaves nothing of the project in memory: path, lock, undo data, mirrors, failing counts,
    // indexes and runs all go, and the header goes back to fresh.
    state_.ProjectFile.clear();
    lock_.release();
    readOnly_ = false;
    writeSession();
    DeleteUndoRedo();
    for (auto& m : mirrors_)
        m.clear();
    failing_ = {};
    for (auto& d : duplicates_)
        d.reset();
    scanRuns_.clear();
    state_.Header = ProjectHeader::fresh();
    view_.titleChanged();
}

bool ProjectStore::CloseProject() {
    guarded(prompt_, "CloseProject", [&] {
        // The working files stay until the next project replaces them; the memory goes now.
        forgetProject();
    });
    // Always true, whatever forgetProject does.
    return true;
}

bool ProjectStore::DeleteProject() {
    return guarded(prompt_, "DeleteProject", false, [&] {
        if (isReadOnly()) {
            prompt_.inform(kStoreTexts[storetext::ReadOnlyNotDeleted]);
            return false;
        }
        DeleteTempFiles();
        // The project file is removed while state_.ProjectFile still names it; CloseProject then
        // clears it.
        removeFile(state_.ProjectFile);
        CloseProject();
        return true;
    });
}

} // namespace vardo
