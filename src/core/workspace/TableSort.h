#pragma once

#include "project/ProjectStore.h"
#include "workspace/SortOrder.h"

namespace vardo {

// Sorts rows [first, last] (0-based, inclusive; for Scan: runs) of a table and rewrites its archive in the
// new order, so that row r is again record r. Scan runs move whole, with all their points; the store then
// rebuilds the run index, which joins two runs of one number, date and hour that become neighbours.
// A range of fewer than two rows, or rows already in order, change nothing (Done). Otherwise the
// store's code: on a failure the archive and the rows stay as they were.
ArchiveCode sortTable(ProjectStore& store, ResultKind kind, int first, int last, SortKey key, bool descending,
                      Language lang);

} // namespace vardo
