/*
 * Rewrites a whole result archive after rows are deleted or reordered. Each public operation
 * builds a new RecordMirror from the mirror in memory and hands it to replaceArchive.
 * replaceArchive writes it to a FileReplacement beside the archive and renames that over the
 * archive. Only then does it adopt the new mirror and bring the failing count, duplicate index and
 * header counts in line. Opening and renaming are retried for as long as the user answers Retry;
 * scan records are handled by whole runs from scanRuns_.
 */
#include "project/ProjectStore.h"

#include "io/FileReplacement.h"
#include "text/Messages.h"

#include <memory>
#include <vector>

namespace vardo {

namespace {

// order must name every old position exactly once.
bool isPermutation(std::span<const std::int32_t> order, std::size_t n) {
    // Example with n = 3: {2, 0, 1} passes; {0, 0, 1} fails on the repeated 0, {0, 3, 1} on the 3
    // out of range, and {0, 1} on its size.
    if (order.size() != n) return false;
    std::vector<bool> seen(n, false);
    for (const std::int32_t p : order) {
        if (p < 0 || static_cast<std::size_t>(p) >= n || seen[static_cast<std::size_t>(p)]) return false;
        seen[static_cast<std::size_t>(p)] = true;
    }
    return true;
}

// Appends from[begin, end), end excluded; begin >= end copies nothing.
void copyRange(RecordMirror& to, const RecordMirror& from, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        to.push_back(from[i]);
}

} // namespace

// ok short-circuits, so after the first failed span no further bytes are written; each span is n
// whole records of kRecordSize bytes.
bool ProjectStore::writeMirror(File& file, const RecordMirror& content) {
    bool ok = true;
    content.forEachSpan(
        [&](const ResultRecord* first, std::size_t n) { ok = ok && file.writeAll(first, n * kRecordSize); });
    return ok;
}

ArchiveCode ProjectStore::replaceArchive(ResultKind kind, RecordMirror&& content) {
    const std::string archive = archivePath(kind);
    std::unique_ptr<FileReplacement> out;
    for (;;) {
        // A new FileReplacement each round, so a retry starts from a fresh temporary file;
        // Links::Refuse refuses a symlink in the archive's place.
        out = std::make_unique<FileReplacement>(archive, File::Links::Refuse);
        if (out->isReady()) break;
        const std::string text = std::string(messageText(msg::CantOpenFile)) + quoted(archive);
        if (prompt_.ask(text, Buttons::RetryCancel, Answer::Cancel, Icon::Question) != Answer::Retry)
            return ArchiveCode::WriteFailed;
    }
    // On a write failure out is dropped uncommitted and its destructor removes the temporary file,
    // so the archive is untouched.
    if (!writeMirror(out->file(), content)) return ArchiveCode::WriteFailed;
    // Renamed over the archive: there is never a moment without it.
    while (!out->commit()) {
        const std::string text = std::string(messageText(msg::CantRenameFile)) + "\"" + out->tempPath() +
                                 std::string(messageText(msg::RenameTo)) + archive + "\"";
        if (prompt_.ask(text, Buttons::RetryCancel, Answer::Cancel, Icon::Question) != Answer::Retry)
            return ArchiveCode::ReplaceFailed;
    }
    const int k = static_cast<int>(kind);
    // content is taken only after the rename, so on any earlier return the mirror still matches
    // the file on disk.
    mirrors_[k] = std::move(content);
    // Made of the old records: none fails when none failed before.
    if (failing_[k] > 0) {
        failing_[k] = 0;
        mirrors_[k].forEachSpan([&](const ResultRecord* first, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                failing_[k] += !hasValidCheckWord(first[i]);
        });
    }
    // Positions have changed, so the index is dropped; isPresent rebuilds it on the next lookup.
    duplicates_[k].reset();
    const auto count = static_cast<std::uint32_t>(mirrors_[k].size());
    if (kind == ResultKind::H) state_.Header.CountH = count;
    if (kind == ResultKind::D) state_.Header.CountD = count;
    if (kind == ResultKind::Scan) {
        state_.Header.CountScan = count;
        ArchScanIndCreate();
    }
    SetModified();
    flushWorkingFiles();
    return ArchiveCode::Done;
}

ArchiveCode ProjectStore::DeleteResults(const std::string& archive, int first, int last) {
    for (int k = 0; k < kResultKindCount; ++k)
        if (archive == archivePath(static_cast<ResultKind>(k)))
            return DeleteResults(static_cast<ResultKind>(k), first, last);
    return ArchiveCode::WrongArchive;
}

ArchiveCode ProjectStore::DeleteResults(ResultKind kind, int first, int last) {
    if (kind == ResultKind::Scan) return DeleteScanResults(first, last);
    return guarded(prompt_, "DeleteResults", ArchiveCode::ReadFailed, [&] {
        const RecordMirror& old = records(kind);
        const std::size_t n = old.size();
        // Rows past the end are not records; a range that is reversed or starts beyond row N + 1 is refused.
        if (first < 1 || last < first || static_cast<std::size_t>(first) > n + 1)
            return ArchiveCode::ReadFailed;
        // Rows are 1-based and inclusive. Example with n = 5, first = 2, last = 3: skipBegin = 1,
        // skipEnd = 3, and old[0], old[3], old[4] are kept. With last = 99, skipEnd clamps to 5;
        // with first = 6, nothing is removed but the archive is still rewritten.
        const std::size_t skipBegin = static_cast<std::size_t>(first) - 1;
        const std::size_t skipEnd = std::min(n, static_cast<std::size_t>(last));
        RecordMirror kept;
        copyRange(kept, old, 0, skipBegin);
        copyRange(kept, old, skipEnd, n);
        return replaceArchive(kind, std::move(kept));
    });
}

ArchiveCode ProjectStore::DeleteScanResults(int first, int last) {
    return guarded(prompt_, "DeleteScanResults", ArchiveCode::ReadFailed, [&] {
        if (first < 1 || last < first || static_cast<std::size_t>(last) > scanRuns_.size())
            return ArchiveCode::ReadFailed;
        const RecordMirror& old = records(ResultKind::Scan);
        const ScanIndexEntry& a = scanRuns_[static_cast<std::size_t>(first) - 1];
        const ScanIndexEntry& b = scanRuns_[static_cast<std::size_t>(last) - 1];
        // first and last are 1-based run numbers in scanRuns_, inclusive; Offset is in bytes, so
        // dividing by kRecordSize gives a record position. Example: runs at offsets 0 (4 points)
        // and 128 (3 points); deleting run 2 alone gives start = 4, end = 7.
        const std::size_t start = a.Offset / kRecordSize;
        const std::size_t end = std::min<std::size_t>(old.size(), b.Offset / kRecordSize + b.Count);
        RecordMirror kept;
        copyRange(kept, old, 0, start);
        copyRange(kept, old, end, old.size());
        return replaceArchive(ResultKind::Scan, std::move(kept));
    });
}

ArchiveCode ProjectStore::ReorderResults(ResultKind kind, std::span<const std::int32_t> order) {
    return guarded(prompt_, "ReorderResults", ArchiveCode::ReadFailed, [&] {
        const RecordMirror& old = records(kind);
        // Scan records are reordered only by whole runs, through ReorderScanResults. order[i] is
        // the old position that goes to row i: {2, 0, 1} gives old[2], old[0], old[1].
        if (kind == ResultKind::Scan || !isPermutation(order, old.size())) return ArchiveCode::ReadFailed;
        RecordMirror sorted;
        for (const std::int32_t p : order)
            sorted.push_back(old[static_cast<std::size_t>(p)]);
        return replaceArchive(kind, std::move(sorted));
    });
}

ArchiveCode ProjectStore::ReorderScanResults(std::span<const std::int32_t> order) {
    return guarded(prompt_, "ReorderScanResults", ArchiveCode::ReadFailed, [&] {
        const RecordMirror& old = records(ResultKind::Scan);
        // Here order names runs, not records; each run's records are copied together in their old
        // inner order, with the end clamped to the mirror's size.
        if (!isPermutation(order, scanRuns_.size())) return ArchiveCode::ReadFailed;
        RecordMirror sorted;
        for (const std::int32_t p : order) {
            const ScanIndexEntry& run = scanRuns_[static_cast<std::size_t>(p)];
            const std::size_t begin = run.Offset / kRecordSize;
            copyRange(sorted, old, begin, std::min<std::size_t>(old.size(), begin + run.Count));
        }
        return replaceArchive(ResultKind::Scan, std::move(sorted));
    });
}

} // namespace vardo
