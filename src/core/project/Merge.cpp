#include "project/ProjectStore.h"

#include "project/StoreTexts.h"

namespace vardo {

namespace {

std::uint32_t* countOf(ProjectHeader& h, ResultKind kind) {
    switch (kind) {
    case ResultKind::H: return &h.CountH;
    case ResultKind::D: return &h.CountD;
    case ResultKind::Scan: return &h.CountScan;
    }
    return &h.CountH;
}

} // namespace

MergeOutcome ProjectStore::checkNewResult(const ResultRecord& record) {
    return guarded(prompt_, "CheckNewResult", MergeOutcome::Ignored, [&] {
        if (!isOpen()) return MergeOutcome::NoProject;
        if (!isValidRecord(record) || !isKnownKind(record)) return MergeOutcome::Ignored;
        return addResult(static_cast<ResultKind>(record.Kind), record);
    });
}

bool ProjectStore::appendToArchive(ResultKind kind, const ResultRecord& record) {
    // Written at count x 32 rather than at the file's end, so a damaged tail can never shift the records.
    const std::uint64_t at = std::uint64_t{kRecordSize} * records(kind).size();
    File f = File::open(archivePath(kind), File::Mode::ReadWrite);
    if (!f.isOpen()) return false;
    if (!f.pwriteAll(&record, kRecordSize, at)) {
        f.truncate(at);
        return false;
    }
    return true;
}

MergeOutcome ProjectStore::addResult(ResultKind kind, const ResultRecord& record) {
    const int k = static_cast<int>(kind);
    RecordMirror& mirror = mirrors_[k];
    DuplicateIndex& index = duplicates_[k];
    if (!index.isBuilt()) index.build(mirror);

    const bool present = index.contains(mirror, record);
    const bool newRun = record.Number != lastRunNumber_;
    switch (kind) {
    case ResultKind::H:
        ++counters_.ReadH;
        counters_.MatchedH += present;
        break;
    case ResultKind::D:
        ++counters_.ReadD;
        counters_.MatchedD += present;
        break;
    case ResultKind::Scan:
        ++counters_.ScanPointsRead;
        counters_.ScanRunsRead += newRun;
        counters_.MatchedScanRuns += present && newRun;
        if (present) lastRunNumber_ = record.Number;
        break;
    }
    if (present) return MergeOutcome::Matched;

    if (!appendToArchive(kind, record)) {
        ++counters_.AppendFailed;
        view_.statusText(std::string(kStoreTexts[storetext::AppendFailed]) + quoted(archivePath(kind)));
        return MergeOutcome::AppendFailed;
    }
    mirror.push_back(record);
    index.add(mirror, mirror.size() - 1);
    *countOf(header_, kind) = static_cast<std::uint32_t>(mirror.size());

    bool rowAdded = true;
    switch (kind) {
    case ResultKind::H: ++counters_.AddedH; break;
    case ResultKind::D: ++counters_.AddedD; break;
    case ResultKind::Scan:
        // A run gets its row with its first new point, unless the point before it carried the same number.
        rowAdded = newRun;
        counters_.AddedScanRuns += newRun;
        lastRunNumber_ = record.Number;
        break;
    }
    if (rowAdded) view_.rowAppended(kind, record);
    setModified();
    return MergeOutcome::Added;
}

} // namespace vardo
