#pragma once

namespace vardo {

struct WinRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// How the status window sits against the main window: 0 free; otherwise 128 + side (0 above, 1 below,
// 2 left, 3 right) + 4 when its leading edge is aligned + 8 when its trailing edge is aligned.
int checkDockedState(const WinRect& status, const WinRect& main);
// The status window snapped to the main window for a dock state.
WinRect snapStatusWindow(int dockState, WinRect status, const WinRect& main);

} // namespace vardo
