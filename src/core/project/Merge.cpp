/*
 * Merges incoming result records into the open project one at a time. A record is looked up in its
 * kind's duplicate index, which is built from the mirror on first use. A new record is written to
 * the archive file at its record position, then pushed to the mirror and index and counted in the
 * header. Read, matched and added counters are kept per kind, and scan points are also grouped
 * into runs by their Number.
 */
#include "project/ProjectStore.h"

#include "project/StoreTexts.h"

namespace vardo {

namespace {

std::uint32_t* countOf(ProjectHeader& h, ResultKind kind) {
    switch (kind) {
    case ResultKind::H:
        return &h.CountH;
    case ResultKind::D:
        return &h.CountD;
    case ResultKind::Scan:
        return &h.CountScan;
    }
    // Reached only with a value outside the three kinds.
    return &h.CountH;
}

} // namespace

MergeOutcome ProjectStore::CheckNewResult(const ResultRecord& record) {
    return guarded(prompt_, "CheckNewResult", MergeOutcome::Ignored, [&] {
        if (!isOpen()) return MergeOutcome::NoProject;
        if (!isValidRecord(record)) return MergeOutcome::Ignored;
        // Kind values 0, 1 and 2 go to H, D and Scan; any other kind is ignored.
        switch (record.Kind) {
        case 0:
            return CheckAndAddResultH(record);
        case 1:
            return CheckAndAddResultD(record);
        case 2:
            return CheckAndAddResultScan(record);
        default:
            return MergeOutcome::Ignored;
        }
    });
}

MergeOutcome ProjectStore::CheckAndAddResultH(const ResultRecord& record) {
    if (record.Kind != static_cast<std::uint8_t>(ResultKind::H)) return MergeOutcome::Ignored;
    ReadCounters& c = state_.Counters;
    return guarded(prompt_, "CheckAndAddResultH", MergeOutcome::Ignored,
                   [&] { return mergeSingle(ResultKind::H, record, c.ReadH, c.AddedH, c.MatchedH); });
}

MergeOutcome ProjectStore::CheckAndAddResultD(const ResultRecord& record) {
    if (record.Kind != static_cast<std::uint8_t>(ResultKind::D)) return MergeOutcome::Ignored;
    ReadCounters& c = state_.Counters;
    return guarded(prompt_, "CheckAndAddResultD", MergeOutcome::Ignored,
                   [&] { return mergeSingle(ResultKind::D, record, c.ReadD, c.AddedD, c.MatchedD); });
}

MergeOutcome ProjectStore::mergeSingle(ResultKind kind, const ResultRecord& record, std::uint32_t& read,
                                       std::uint32_t& added, std::uint32_t& matched) {
    // read counts every valid record; on AppendFailed neither matched nor added grows.
    ++read;
    if (isPresent(kind, record)) {
        ++matched;
        return MergeOutcome::Matched;
    }
    if (!appendResult(kind, record)) return MergeOutcome::AppendFailed;
    ++added;
    view_.rowAppended(kind, record);
    SetModified();
    return MergeOutcome::Added;
}

MergeOutcome ProjectStore::CheckAndAddResultScan(const ResultRecord& record) {
    if (record.Kind != static_cast<std::uint8_t>(ResultKind::Scan)) return MergeOutcome::Ignored;
    return guarded(prompt_, "CheckAndAddResultScan", MergeOutcome::Ignored, [&] {
        ReadCounters& c = state_.Counters;
        // A point starts a new run when its Number differs from the previous point's. A matched
        // point still updates LastRunNumber; a failed append leaves it, so the next point with
        // that number again counts as a new run.
        const bool newRun = record.Number != state_.LastRunNumber;
        c.ScanRunsRead += newRun;
        ++c.ScanPointsRead;
        if (isPresent(ResultKind::Scan, record)) {
            c.MatchedScanRuns += newRun;
            state_.LastRunNumber = record.Number;
            return MergeOutcome::Matched;
        }
        if (!appendResult(ResultKind::Scan, record)) return MergeOutcome::AppendFailed;
        // A run gets its row with its first new point, unless the point before it carried the same number.
        if (newRun) {
            ++c.AddedScanRuns;
            view_.rowAppended(ResultKind::Scan, record);
        }
        state_.LastRunNumber = record.Number;
        SetModified();
        return MergeOutcome::Added;
    });
}

bool ProjectStore::isPresent(ResultKind kind, const ResultRecord& record) {
    const int k = static_cast<int>(kind);
    // The first lookup after a reset builds the whole index; later appends keep it current through
    // add.
    if (!duplicates_[k].isBuilt()) duplicates_[k].build(mirrors_[k]);
    return duplicates_[k].contains(mirrors_[k], record);
}

bool ProjectStore::appendToArchive(ResultKind kind, const ResultRecord& record) {
    // Written at count x 32 rather than at the file's end, so a damaged tail can never shift the records.
    const std::uint64_t at = std::uint64_t{kRecordSize} * records(kind).size();
    File f = File::open(archivePath(kind), File::Mode::ReadWrite, File::Links::Refuse);
    if (!f.isOpen()) return false;
    if (!f.pwriteAll(&record, kRecordSize, at)) {
        f.truncate(at);
        return false;
    }
    return true;
}

bool ProjectStore::appendResult(ResultKind kind, const ResultRecord& record) {
    if (!appendToArchive(kind, record)) {
        ++state_.Counters.AppendFailed;
        view_.statusText(std::string(kStoreTexts[storetext::AppendFailed]) + quoted(archivePath(kind)));
        return false;
    }
    const int k = static_cast<int>(kind);
    // Order matters: add reads the record from the mirror, so it is pushed first, and the header
    // count then follows the mirror's size.
    mirrors_[k].push_back(record);
    duplicates_[k].add(mirrors_[k], mirrors_[k].size() - 1);
    *countOf(state_.Header, kind) = static_cast<std::uint32_t>(mirrors_[k].size());
    return true;
}

} // namespace vardo
