/*
 * Decides whether the status window sits against one side of the main window and which of its
 * edges are aligned, then moves the status window back into that position. The dock state from
 * checkDockedState is what snapStatusWindow takes.
 */
#include "app/StatusDocking.h"

#include <cstdlib>

namespace vardo {

namespace {
bool near(int a, int b) {
    // Within 9 units either way counts as touching.
    return std::abs(a - b) < 10;
}
} // namespace

int checkDockedState(const WinRect& s, const WinRect& m) {
    int side;
    // Sides are tried in the order above, below, left, right, and the first that touches decides.
    if (near(s.bottom(), m.top))
        side = 0;
    else if (near(s.top, m.bottom()))
        side = 1;
    else if (near(s.right(), m.left))
        side = 2;
    else if (near(s.left, m.right()))
        side = 3;
    else
        return 0;
    // Example: main {100,100,400,300} and status {100,395,400,200}: status top 395 is near main
    // bottom 400, so side 1; both left and right edges match, giving 128 + 1 + 4 + 8 = 141.
    int state = 128 + side;
    if (side >= 2) {
        // The windows must also overlap or touch along the shared side, else the status window is
        // free.
        if (!(s.top >= m.top - s.height && m.bottom() >= s.top)) return 0;
        if (near(s.top, m.top)) state += 4;
        if (near(s.bottom(), m.bottom())) state += 8;
    } else {
        if (!(s.left >= m.left - s.width && m.right() >= s.left)) return 0;
        if (near(s.left, m.left)) state += 4;
        if (near(s.right(), m.right())) state += 8;
    }
    return state;
}

WinRect snapStatusWindow(int dockState, WinRect s, const WinRect& m) {
    if (dockState == 0) return s;
    // Only the low bits are read; bit 128 is not checked.
    const int side = dockState & 3;
    const bool leading = dockState & 4, trailing = dockState & 8;
    switch (side) {
    case 0:
        s.top = m.top - s.height;
        break;
    case 1:
        s.top = m.top + m.height;
        break;
    case 2:
        s.left = m.left - s.width;
        break;
    default:
        s.left = m.left + m.width;
        break;
    }
    if (side <= 1) {
        if (leading) {
            s.left = m.left;
            // With both edges aligned, the status window is stretched to the main window's width;
            // state 141 gives left 100, top 400 and width 400.
            if (trailing) s.width = m.width;
        } else if (trailing) {
            s.left = m.left + m.width - s.width;
        }
    } else {
        if (leading) {
            s.top = m.top;
            if (trailing) s.height = m.height;
        } else if (trailing) {
            s.top = m.top + m.height - s.height;
        }
    }
    return s;
}

} // namespace vardo
