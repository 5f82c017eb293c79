#pragma once

#include <QIcon>

namespace vardo::gui {

// The preview's own tool bar pictures, drawn in the style of the program's icon set (which gives print,
// export and close).
enum class PreviewIcon {
    ZoomIn,
    ZoomOut,
    FitWidth,
    FitPage,
    First,
    Previous,
    Next,
    Last,
    FindNext,
    FindPrevious
};

QIcon previewIcon(PreviewIcon which);

} // namespace vardo::gui
