/*
 * Finds working folders left by earlier runs that still hold unsaved changes, and rebuilds the
 * project from one of them. findLeftovers scans the private parent, locks each candidate folder
 * with flock and reads its session record. OfferRecovery goes through them newest first, asks
 * about each, and calls RecoverProject. RecoverProject stages the four part files, commits them,
 * copies the undo and redo snapshots, takes the project lock and then deletes the leftover folder.
 * Each Leftover's hold keeps its folder locked from the scan until recovery deletes it.
 */
#include "project/ProjectStore.h"

#include "app/Titles.h"
#include "project/PrivateFolder.h"
#include "project/StagedProject.h"
#include "project/StoreTexts.h"

#include <algorithm>
#include <cstdint>
#include <sys/file.h>

namespace vardo {

namespace {

// Undo snapshots are numbered 1 to this depth, and redo snapshots 0 to it.
constexpr int kJournalDepth = 10;
constexpr std::uint64_t kSessionMaxBytes = 65536;
// The order matches the sizes array in RecoverProject: the comment part counted in bytes, then the
// H, D and Scan parts counted in records.
constexpr const char* kPartNames[] = {"TmpComment.arch", "TmpArchH.arch", "TmpArchD.arch",
                                      "TmpArchScan.arch"};

// "Vardo_0" … "Vardo_999", as the working folders are named.
bool isWorkingFolderName(const std::string& name) {
    if (!name.starts_with("Vardo_")) return false;
    // For example, "Vardo_0" and "Vardo_12" pass, while "Vardo_012", "Vardo_1000" and "Vardo_"
    // fail.
    const std::string n = name.substr(6);
    return !n.empty() && n.size() <= 3 && (n == "0" || n[0] != '0') &&
           std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Nothing when the folder holds no session: it ended cleanly or had no project open.
struct SessionRead {
    bool present = false;
    std::optional<SessionRecord> session;
    std::int64_t fileTime = 0;
};

SessionRead readSessionAt(int folder) {
    SessionRead r;
    File f = File::adopt(openWorkingFileAt(folder, kSessionFileName));
    struct stat st {};
    if (!f.isOpen()) {
        // A session name that exists but cannot be opened still marks the folder as a leftover,
        // only without a session.
        r.present = ::fstatat(folder, kSessionFileName, &st, AT_SYMLINK_NOFOLLOW) == 0;
        return r;
    }
    r.present = true;
    // If the file is too large or cannot be stat'ed, it counts as present with no session and
    // fileTime 0.
    if (::fstat(f.fd(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kSessionMaxBytes) return r;
    r.fileTime = st.st_mtime;
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    // A short read, or text that decodeSession rejects, leaves session empty but keeps fileTime.
    if (f.readExact(text.data(), text.size())) r.session = decodeSession(text);
    return r;
}

std::string snapshotName(bool redo, int n) {
    // For example, (false, 3) gives "Undo03" and (true, 10) gives "Redo10".
    return std::string(redo ? "Redo" : "Undo") + (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

std::vector<Leftover> ProjectStore::findLeftovers() const {
    std::vector<Leftover> found;
    const std::string parent = workingParent();
    struct stat st {};
    // Only inside the private parent: what lies there was made by this user's copies of the program.
    if (::lstat(withoutSlash(parent).c_str(), &st) != 0 || !isOwnFolder(st) || (st.st_mode & 022) != 0)
        return found;
    for (const auto& name : folderEntries(parent)) {
        const std::string folder = parent + name;
        // This run's own working folder is never offered back to it.
        if (!isWorkingFolderName(name) || folder == state_.WorkingFolder) continue;
        File hold = File::adopt(openFolder(folder));
        // A folder locked by a running copy is that copy's business.
        if (!hold.isOpen() || ::fstat(hold.fd(), &st) != 0 || !isOwnFolder(st) ||
            ::flock(hold.fd(), LOCK_EX | LOCK_NB) != 0)
            continue;
        SessionRead r = readSessionAt(hold.fd());
        // A folder whose session cannot be read is kept, so that OfferRecovery can report it as
        // damaged.
        if (!r.present || (r.session && !r.session->modified)) continue;
        const std::int64_t when = r.session ? r.session->changed : r.fileTime;
        found.push_back(Leftover{folder, std::move(r.session), when, std::move(hold)});
    }
    // Newest first; the stable sort keeps directory order among equal times.
    std::stable_sort(found.begin(), found.end(),
                     [](const Leftover& a, const Leftover& b) { return a.changed > b.changed; });
    return found;
}

bool ProjectStore::copySnapshotsFrom(const std::string& folder) {
    File from = File::adopt(openFolder(folder));
    bool ok = from.isOpen();
    for (const bool redo : {false, true}) {
        // A missing snapshot is only skipped. The first failed copy sets ok to false, which ends
        // both loops.
        for (int n = redo ? 0 : 1; ok && n <= kJournalDepth; ++n) {
            File src = File::adopt(openWorkingFileAt(from.fd(), snapshotName(redo, n)));
            if (!src.isOpen()) continue;
            const std::string to = snapshotPath(redo, n);
            // Any earlier snapshot under the same name is cleared before the copy is created.
            removeFile(to);
            File out = File::createNew(to);
            const auto size = src.size();
            // A source whose size cannot be read counts as a failed copy.
            ok = out.isOpen() && size && CopyFileData(out, src, *size);
        }
    }
    // A journal with a gap would lead somewhere else than it says: without it, only undo is lost.
    if (!ok) DeleteUndoRedo();
    return ok;
}

RecoverOutcome ProjectStore::RecoverProject(Leftover& leftover) {
    return guarded(prompt_, "RecoverProject", RecoverOutcome::Failed, [&] {
        if (!leftover.session || !leftover.hold.isOpen()) return RecoverOutcome::Damaged;
        const SessionRecord& session = *leftover.session;
        std::array<File, 4> parts;
        std::array<std::uint64_t, 4> sizes{};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i] = File::adopt(openWorkingFileAt(leftover.hold.fd(), kPartNames[i]));
            const auto size = parts[i].size();
            // Any missing or unsizable part makes the whole leftover Damaged before anything in
            // this run is touched.
            if (!parts[i].isOpen() || !size) return RecoverOutcome::Damaged;
            // A record cut short by the crash is not part of the archive.
            sizes[i] = i == 0 ? *size : *size / kRecordSize;
            // The header stores 32-bit counts.
            if (sizes[i] > UINT32_MAX) return RecoverOutcome::Damaged;
        }
        // From here on, a failure lies with this run rather than with the leftover.
        if (!ensureWorkingFolder()) return RecoverOutcome::Failed;

        Staged staged;
        staged.header.CommentSize = static_cast<std::uint32_t>(sizes[0]);
        staged.header.CountH = static_cast<std::uint32_t>(sizes[1]);
        staged.header.CountD = static_cast<std::uint32_t>(sizes[2]);
        staged.header.CountScan = static_cast<std::uint32_t>(sizes[3]);
        staged.header.Modified = 1;
        std::copy(session.reserved.begin(), session.reserved.end(), staged.header.Reserved);
        if (const auto r = stageParts({&parts[0], &parts[1], &parts[2], &parts[3]}, staged);
            r != StageResult::Ok) {
            discardStaged(staged);
            // Only a failed copy is blamed on the leftover. Any other staging failure tells the
            // user that a temporary file cannot be created.
            if (r == StageResult::CopyFailed) return RecoverOutcome::Damaged;
            prompt_.ask(kStoreTexts[storetext::CantCreateTempFile], Buttons::Ok, Answer::Ok, Icon::Question);
            return RecoverOutcome::Failed;
        }
        if (!commitStaged(staged)) return RecoverOutcome::Failed;
        // This run's journal is cleared before the leftover's is copied, so the two never mix. The
        // copy's result is ignored because on failure it clears the journal itself.
        DeleteUndoRedo();
        copySnapshotsFrom(leftover.folder);
        state_.Counters = {};
        state_.ProjectFile = session.projectFile;
        ++changes_;
        redo00Changes_ = changes_ - 1; // whether Redo00 still shows this state is not known
        lastChange_ = session.changed;

        // Another copy may have opened the project since: then these changes must not go over its work.
        ProjectLock lock;
        // Only a lock held by another copy makes the recovered project read-only.
        readOnly_ = lock.take(state_.ProjectFile) == ProjectLock::Result::HeldElsewhere;
        const std::string held = readOnly_ ? heldElsewhereText(state_.ProjectFile, lock.holder()) : "";
        adoptLock(std::move(lock), state_.ProjectFile);
        if (readOnly_) prompt_.inform(held + std::string(kStoreTexts[storetext::RecoveredReadOnly]));
        // Safe in this run's own folder now, so the leftover can go.
        flushWorkingFiles();
        DeleteDirAndFiles(leftover.folder, 0);
        // The hold is released only after the folder is gone, so no other copy can claim it in
        // between.
        leftover.hold.close();

        updateUndoRedoActions();
        view_.tablesReloaded();
        view_.titleChanged();
        return RecoverOutcome::Recovered;
    });
}

// Returns true after the first leftover that is recovered. A leftover without a session is not
// asked about: RecoverProject reports it as Damaged and the user is told the folder is left alone.
// A plain failure moves on to the next leftover.
bool ProjectStore::OfferRecovery() {
    return guarded(prompt_, "OfferRecovery", false, [&] {
        std::vector<Leftover> leftovers = findLeftovers();
        for (Leftover& leftover : leftovers) {
            if (leftover.session) {
                using namespace storetext;
                const std::string question = std::string(kStoreTexts[RecoverFound]) +
                                             quoted(projectNameOf(leftover.session->projectFile)) +
                                             std::string(kStoreTexts[RecoverFrom]) +
                                             dateTimeText(leftover.session->changed, currentLanguage()) +
                                             std::string(kStoreTexts[RecoverQuestion]);
                if (prompt_.ask(question, Buttons::YesNo, Answer::Yes, Icon::Question) != Answer::Yes)
                    continue;
            }
            const RecoverOutcome r = RecoverProject(leftover);
            if (r == RecoverOutcome::Recovered) return true;
            if (r == RecoverOutcome::Damaged)
                prompt_.inform(std::string(kStoreTexts[storetext::LeftoverDamaged]) +
                               quoted(leftover.folder) +
                               std::string(kStoreTexts[storetext::LeftoverLeftAlone]));
        }
        return false;
    });
}

} // namespace vardo
