#pragma once

class QPlainTextEdit;

namespace vardo::gui {

// Makes a comment box behave as users expect in this window: Tab leaves it, and inside it Ctrl+Y redoes the
// typing that Ctrl+Z took back (as Ctrl+Shift+Z does), instead of redoing a project step that would
// overwrite the comment.
void makeCommentBox(QPlainTextEdit* box);

} // namespace vardo::gui
