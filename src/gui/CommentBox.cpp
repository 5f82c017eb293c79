/*
 * Installs an event filter on a comment box and makes Tab move focus out of it. The filter claims
 * Ctrl+Y before the window's shortcuts and turns it into the box's own redo.
 */
#include "CommentBox.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace vardo::gui {

namespace {

bool isRedoKey(const QKeyEvent* key) {
    // Keypad keys still count. Any other extra modifier, such as Shift, means the key is not
    // Ctrl+Y.
    return key->key() == Qt::Key_Y && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

class RedoKey : public QObject {
public:
    explicit RedoKey(QPlainTextEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ &&
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
            isRedoKey(static_cast<QKeyEvent*>(event))) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // the box takes the key, not the window's Redo
                return true;
            }
            // The press is consumed even when the box is read-only, so Ctrl+Y there does nothing
            // at all.
            if (!box_->isReadOnly()) box_->redo();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* box_;
};

} // namespace

void makeCommentBox(QPlainTextEdit* box) {
    box->setTabChangesFocus(true);
    box->installEventFilter(new RedoKey(box));
}

} // namespace vardo::gui
