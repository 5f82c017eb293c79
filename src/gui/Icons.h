#pragma once

#include <QIcon>

namespace vardo::gui {

// The 23 images of the tool bar and menus, drawn here as one set: 0 new, 1 open, 2 save, 3 USB device,
// 4 printer, 5 English flag, 6 Russian flag, 7 information, 8 help, 9 eraser, 10 exit, 11 close,
// 12 monitor, 13 copy, 14 clock, 15 check mark, 16 cross, 17 chip, 18 sort ascending, 19 sort descending,
// 20 undo, 21 redo, 22 skin.
QIcon icon(int index);
QPixmap iconPixmap(int index, int size);

} // namespace vardo::gui
