#pragma once

#include "project/ResultRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vardo {

// What the project store tells the window. Every method has a do-nothing default, so the CLI and tests
// implement only what they watch.
class ProjectView {
public:
    virtual ~ProjectView() = default;
    // The unsaved-changes mark or the project changed: recompose the window title.
    virtual void titleChanged() {}
    // A merged record became a new bottom row of its table.
    virtual void rowAppended(ResultKind /*kind*/, const ResultRecord& /*record*/) {}
    // The archives were replaced as a whole (open, create, undo, redo, delete, reorder): refill the tables.
    virtual void tablesReloaded() {}
    // A comment edit still waiting for its timer must be written now.
    virtual void flushPendingComments() {}
    virtual void undoRedoAvailable(bool /*undo*/, bool /*redo*/) {}
    // The general status text (undo and redo texts, merge failures).
    virtual void statusText(std::string_view /*text*/) {}
};

struct GridSelection {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What an undo snapshot keeps of the view: the selections of the H, D, Scan and scan-detail grids and
// the visible page (1 H, 2 D, 3 Scan, 0 any other).
struct ViewSnapshot {
    std::array<GridSelection, 4> selections{};
    std::int32_t page = 0;
};

class ViewState {
public:
    virtual ~ViewState() = default;
    virtual ViewSnapshot capture() const { return {}; }
    virtual void restore(const ViewSnapshot& /*view*/) {}
};

} // namespace vardo
