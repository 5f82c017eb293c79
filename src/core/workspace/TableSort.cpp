/*
 * Sorts a table by getting a permutation from SortOrder and handing it to the store, which
 * rewrites the archive. Scan goes through the store's run-aware call.
 */
#include "workspace/TableSort.h"

namespace vardo {

namespace {
bool isIdentity(const std::vector<std::int32_t>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] != static_cast<std::int32_t>(i)) return false;
    return true;
}
} // namespace

ArchiveCode sortTable(ProjectStore& store, ResultKind kind, int first, int last, SortKey key, bool descending,
                      Language lang) {
    const RecordMirror& records = store.records(kind);
    if (kind == ResultKind::Scan) {
        const auto p = sortScanPermutation(records, store.scanRuns(), first, last, key, descending, lang);
        // An identity permutation means nothing moves, so the archive is left unwritten and Done
        // is returned.
        return isIdentity(p) ? ArchiveCode::Done : store.ReorderScanResults(p);
    }
    const auto p = sortPermutation(records, first, last, key, descending, lang);
    return isIdentity(p) ? ArchiveCode::Done : store.ReorderResults(kind, p);
}

} // namespace vardo
