/*
 * Keeps an undo journal in the working folder: Undo01 to Undo10 and Redo00 to Redo10. Each
 * snapshot is a full copy of the project plus its selections, page and four texts. UndoSave
 * records the state before a change as Undo01 and clears every redo step. Undo and Redo first make
 * Redo00 match what is shown now, restore a neighbouring snapshot and then renumber the files, so
 * Redo00 always stands for the shown state. Snapshots are written to Snapshot.new and renamed into
 * place only when whole, and redo00Changes_ tells whether Redo00 still matches changes_.
 */
#include "project/ProjectStore.h"

#include "project/SnapshotFile.h"
#include "project/StagedProject.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace vardo {

namespace {
// Undo snapshots are numbered 1 to this value; redo snapshots are numbered 0 to this value.
constexpr int kJournalDepth = 10;

// Byte 20 of a snapshot's header, in place.
void setSnapshotModifiedByte(const std::string& path, std::uint8_t value) {
    File f = File::open(path, File::Mode::ReadWrite, File::Links::Refuse);
    const auto size = f.size();
    // The byte is written only when the file opens and is at least as long as a header; a missing
    // or short file is left alone.
    if (f.isOpen() && size && *size >= kProjectHeaderSize) f.pwriteAll(&value, 1, kModifiedOffset);
}
} // namespace

std::string ProjectStore::snapshotPath(bool redo, int n) const {
    char name[16];
    // For a redo snapshot with n = 3 this gives "/Redo03". Only 0 to 10 are ever used, so the
    // buffer of 16 is enough.
    std::snprintf(name, sizeof name, "/%s%02d", redo ? "Redo" : "Undo", n);
    return state_.WorkingFolder + name;
}

void ProjectStore::renameSnapshot(bool fromRedo, int from, bool toRedo, int to) {
    const std::string src = snapshotPath(fromRedo, from);
    // A missing source is skipped, so renumbering works even when the journal has gaps.
    if (fileExists(src)) renameOver(src, snapshotPath(toRedo, to));
}

bool ProjectStore::canUndo() const {
    // Without a working folder there is no journal to undo from.
    return !state_.WorkingFolder.empty() && fileExists(snapshotPath(false, 1));
}
bool ProjectStore::canRedo() const {
    return !state_.WorkingFolder.empty() && fileExists(snapshotPath(true, 1));
}

void ProjectStore::updateUndoRedoActions() {
    view_.undoRedoAvailable(canUndo(), canRedo());
}

bool ProjectStore::UndoRedoSave(const std::string& path, std::string_view t1, std::string_view t2,
                                std::string_view t3, std::string_view t4) {
    return guarded(prompt_, "UndoRedoSave", false, [&] {
        // Any old file at this path goes first so that createNew can make it fresh.
        removeFile(path);
        File out = File::createNew(path);
        if (!out.isOpen()) return false;
        File comment = File::open(commentPath(), File::Mode::Read, File::Links::Refuse);
        const auto commentSize = comment.size();
        // The comment file must open, have a known size, and fit the 32-bit CommentSize field.
        if (!comment.isOpen() || !commentSize || *commentSize > UINT32_MAX) return false;

        // The header announces exactly what follows, whatever the comment file grew to since the last save.
        ProjectHeader h = state_.Header;
        h.CommentSize = static_cast<std::uint32_t>(*commentSize);
        // Mirrors 0, 1 and 2 give the record counts of the H, D and Scan archives.
        h.CountH = static_cast<std::uint32_t>(mirrors_[0].size());
        h.CountD = static_cast<std::uint32_t>(mirrors_[1].size());
        h.CountScan = static_cast<std::uint32_t>(mirrors_[2].size());
        const std::uint32_t runs = scanRunCount();
        bool ok =
            out.writeAll(&h, sizeof h) && out.writeAll(&runs, 4) && CopyFileData(out, comment, h.CommentSize);
        for (int k = 0; ok && k < kResultKindCount; ++k) {
            File archive =
                File::open(archivePath(static_cast<ResultKind>(k)), File::Mode::Read, File::Links::Refuse);
            // Only kRecordSize bytes per mirrored record are copied from each archive, matching
            // the counts in the header.
            ok = archive.isOpen() &&
                 CopyFileData(out, archive, std::uint64_t{kRecordSize} * mirrors_[k].size());
        }
        ok = ok && out.writeAll(scanRuns_.data(), scanRuns_.size() * sizeof(ScanIndexEntry));
        // The tail is the 68-byte view block followed by the four counted texts.
        std::string tail = encodeSnapshotView(viewState_.capture());
        for (const auto t : {t1, t2, t3, t4})
            tail += encodeSnapshotText(t);
        ok = ok && out.writeAll(tail.data(), tail.size());
        if (!ok) {
            out.close();
            removeFile(path); // a short snapshot would only be refused later
        }
        return ok;
    });
}

bool ProjectStore::writeSnapshot(const std::string& path, const std::array<std::string, 4>& texts) {
    const std::string fresh = state_.WorkingFolder + "/Snapshot.new";
    // The snapshot replaces path only after it was written whole; otherwise the old file at path
    // stays as it was.
    if (UndoRedoSave(fresh, texts[0], texts[1], texts[2], texts[3]) && renameOver(fresh, path)) return true;
    removeFile(fresh);
    return false;
}

bool ProjectStore::SaveRedo00() {
    // Redo00 gets four empty texts.
    if (!writeSnapshot(snapshotPath(true, 0), {})) return false;
    // Remembers which change count Redo00 reflects, so keepShownState can tell whether it has gone
    // stale.
    redo00Changes_ = changes_;
    return true;
}

bool ProjectStore::keepShownState() {
    const std::string redo00 = snapshotPath(true, 0);
    if (!fileExists(redo00)) return SaveRedo00();
    // If nothing changed since Redo00 was written, it already holds the shown state.
    if (redo00Changes_ == changes_) return true;
    // Changed since (a comment edited after an undo): the way back must lead to the state as it is now.
    std::array<std::string, 4> texts;
    // The stored texts are kept; if they cannot be read, the rewrite has empty texts.
    if (const auto stored = readSnapshotTexts(redo00)) texts = *stored;
    if (!writeSnapshot(redo00, texts)) return false;
    redo00Changes_ = changes_;
    return true;
}

bool ProjectStore::UndoSave(std::string_view t1, std::string_view t2, std::string_view t3,
                            std::string_view t4) {
    return guarded(prompt_, "UndoSave", false, [&] {
        if (!CreateTempDir()) return false;
        // Pending comment edits are flushed first so the snapshot includes them.
        view_.flushPendingComments();
        // The change that follows makes every redo step void, whether this step can be recorded or not.
        for (int n = 0; n <= kJournalDepth; ++n)
            removeFile(snapshotPath(true, n));
        // Written first and rotated in only when whole, so a full disk costs this step and no older one.
        const std::string fresh = state_.WorkingFolder + "/Snapshot.new";
        bool recorded = UndoRedoSave(fresh, t1, t2, t3, t4);
        if (recorded) {
            // Undo10 is dropped and the others move up one only after a whole snapshot exists.
            removeFile(snapshotPath(false, kJournalDepth));
            for (int n = kJournalDepth - 1; n >= 1; --n)
                renameSnapshot(false, n, false, n + 1);
            recorded = renameOver(fresh, snapshotPath(false, 1));
            // If the rename fails, the remaining steps shift back to their earlier numbers.
            if (!recorded)
                for (int n = 2; n <= kJournalDepth; ++n)
                    renameSnapshot(false, n, false, n - 1);
        }
        // Snapshot.new never stays behind, whether the rename took it or not.
        removeFile(fresh);
        updateUndoRedoActions();
        if (!recorded)
            prompt_.ask(kStoreTexts[storetext::StepNotRecorded], Buttons::Ok, Answer::Ok, Icon::Warning);
        return recorded;
    });
}

void ProjectStore::snapshotRestoreFailed(bool damaged) {
    // A damaged snapshot gets SnapshotDamaged; any other failure gets CantCreateTempFile. Both are
    // followed by the advice to save under a new name.
    std::string text(kStoreTexts[damaged ? storetext::SnapshotDamaged : storetext::CantCreateTempFile]);
    text += "\n\n";
    text += kStoreTexts[storetext::SaveUnderNewName];
    prompt_.ask(text, Buttons::Ok, Answer::Ok, Icon::Warning);
}

void ProjectStore::shownStateNotSaved() {
    prompt_.ask(kStoreTexts[storetext::ShownStateNotSaved], Buttons::Ok, Answer::Ok, Icon::Warning);
}

bool ProjectStore::restoreSnapshot(const std::string& path, ViewSnapshot& view) {
    File file = File::open(path, File::Mode::Read);
    const auto layout = file.isOpen() ? readSnapshotLayout(file) : std::nullopt;
    const auto savedView = layout ? readSnapshotView(file, *layout) : std::nullopt;
    // The file must also seek to bodyOffset, because stageFrom reads the project data from there.
    if (!layout || !savedView || !file.seek(layout->bodyOffset)) {
        snapshotRestoreFailed(true);
        return false;
    }
    Staged staged;
    staged.header = layout->header;
    if (const auto r = stageFrom(file, staged); r != StageResult::Ok) {
        discardStaged(staged);
        // CopyFailed is shown as a damaged snapshot; any other staging failure is shown as a
        // temp-file failure.
        snapshotRestoreFailed(r == StageResult::CopyFailed);
        return false;
    }
    // No message is shown here when commitStaged fails.
    if (!commitStaged(staged)) return false;
    // The caller's view is filled in only after the project was replaced.
    view = *savedView;
    return true;
}

bool ProjectStore::Undo() {
    return guarded(prompt_, "Undo", false, [&] {
        if (!canUndo()) {
            updateUndoRedoActions();
            return false;
        }
        view_.flushPendingComments();
        const std::string undo01 = snapshotPath(false, 1);
        const std::string redo00 = snapshotPath(true, 0);
        // Notes whether this call creates Redo00, so a failed undo can remove it again rather than
        // leave it without an undo having been taken.
        const bool madeRedo00 = !fileExists(redo00);
        if (!keepShownState()) {
            shownStateNotSaved();
            return false;
        }
        // The texts are read before restoring; entry 0 is the status shown after undo.
        const auto texts = readSnapshotTexts(undo01);
        ViewSnapshot view;
        if (!texts || !restoreSnapshot(undo01, view)) {
            // restoreSnapshot reports its own failures, so only unreadable texts are reported
            // here.
            if (!texts) snapshotRestoreFailed(true);
            if (madeRedo00) removeFile(redo00);
            return false;
        }
        view_.statusText((*texts)[0]);

        // Redo10 is dropped and each redo step moves up one. Undo01, now shown, becomes Redo00,
        // and the undo steps move down one.
        removeFile(snapshotPath(true, kJournalDepth));
        for (int n = kJournalDepth - 1; n >= 0; --n)
            renameSnapshot(true, n, true, n + 1);
        renameSnapshot(false, 1, true, 0);
        for (int n = 2; n <= kJournalDepth; ++n)
            renameSnapshot(false, n, false, n - 1);
        // Redo00 now holds the restored state, which is what the project shows.
        redo00Changes_ = changes_;

        lastChange_ = std::time(nullptr);
        writeSession();
        updateUndoRedoActions();
        // Tables are reloaded before the saved selections and page are restored.
        view_.tablesReloaded();
        viewState_.restore(view);
        view_.titleChanged();
        return true;
    });
}

bool ProjectStore::Redo() {
    return guarded(prompt_, "Redo", false, [&] {
        if (!canRedo()) {
            updateUndoRedoActions();
            return false;
        }
        view_.flushPendingComments();
        if (!keepShownState()) {
            shownStateNotSaved();
            return false;
        }
        // Redo00's texts describe the step about to be repeated.
        const auto current = readSnapshotTexts(snapshotPath(true, 0));
        // Entry 1 is the status shown after redo; unreadable texts give an empty status.
        const std::string status = current ? (*current)[1] : std::string();
        ViewSnapshot view;
        // If the restore fails, nothing has been renumbered yet, so the journal stays as it was.
        if (!restoreSnapshot(snapshotPath(true, 1), view)) return false;

        // Redo00, the state shown before this redo, becomes Undo01. Redo01, now shown, becomes
        // Redo00, and the higher redo steps move down one.
        removeFile(snapshotPath(false, kJournalDepth));
        for (int n = kJournalDepth - 1; n >= 1; --n)
            renameSnapshot(false, n, false, n + 1);
        renameSnapshot(true, 0, false, 1);
        renameSnapshot(true, 1, true, 0);
        for (int n = 2; n <= kJournalDepth; ++n)
            renameSnapshot(true, n, true, n - 1);
        redo00Changes_ = changes_;

        view_.statusText(status);
        lastChange_ = std::time(nullptr);
        writeSession();
        updateUndoRedoActions();
        view_.tablesReloaded();
        viewState_.restore(view);
        view_.titleChanged();
        return true;
    });
}

void ProjectStore::DeleteUndoRedo() {
    // The Undo and Redo actions are turned off even when there is no working folder.
    guarded(prompt_, "DeleteUndoRedo", [&] {
        if (!state_.WorkingFolder.empty()) {
            for (int n = kJournalDepth; n >= 1; --n)
                removeFile(snapshotPath(false, n));
            for (int n = kJournalDepth; n >= 0; --n)
                removeFile(snapshotPath(true, n));
        }
        view_.undoRedoAvailable(false, false);
    });
}

void ProjectStore::Set1UndoRedoAsChanged(const std::string& path) {
    guarded(prompt_, "Set1UndoRedoAsChanged", [&] { setSnapshotModifiedByte(path, 1); });
}

void ProjectStore::SetAllUndoRedoAsChanged() {
    guarded(prompt_, "SetAllUndoRedoAsChanged", [&] {
        if (state_.WorkingFolder.empty()) return;
        // Only Undo and Redo 1 to 10 are marked; Redo00's byte is set separately by
        // SetRedo00AsUnchanged.
        for (int n = 1; n <= kJournalDepth; ++n) {
            for (const bool redo : {false, true})
                if (fileExists(snapshotPath(redo, n))) Set1UndoRedoAsChanged(snapshotPath(redo, n));
        }
    });
}

void ProjectStore::SetRedo00AsUnchanged() {
    guarded(prompt_, "SetRedo00AsUnchanged", [&] {
        if (state_.WorkingFolder.empty()) return;
        setSnapshotModifiedByte(snapshotPath(true, 0), 0);
    });
}

std::string ProjectStore::GetUndoHint() const {
    const auto texts =
        state_.WorkingFolder.empty() ? std::nullopt : readSnapshotTexts(snapshotPath(false, 1));
    // Entry 2 of Undo01's texts is its Undo tooltip; without it the generic text is used.
    return texts ? (*texts)[2] : std::string(messageText(msg::UndoLastAction));
}

std::string ProjectStore::GetRedoHint() const {
    const auto texts = state_.WorkingFolder.empty() ? std::nullopt : readSnapshotTexts(snapshotPath(true, 0));
    // Entry 3 is the Redo tooltip; without it the generic text is used.
    return texts ? (*texts)[3] : std::string(messageText(msg::Redo));
}

} // namespace vardo
