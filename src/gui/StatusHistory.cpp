#include "StatusHistory.h"

#include "text/Messages.h"

#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {
constexpr int kFramingMs = 300; // time a window manager takes to frame and place a new window
}

WinRect frameRect(const QWidget* window) {
    const QRect r = window->frameGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void setFrameRect(QWidget* window, const WinRect& frame) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    window->move(frame.left, frame.top); // a top-level window is moved by its frame
    window->resize(std::max(1, frame.width - (outer.width() - inner.width())),
                   std::max(1, frame.height - (outer.height() - inner.height())));
}

StatusHistory::StatusHistory(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool), main_(mainWindow) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    memo_->setObjectName("Memo1");
    layout->addWidget(memo_);
    setObjectName("TfrmStatus");
    resize(520, 400);
    snapTimer_.setInterval(1000);
    connect(&snapTimer_, &QTimer::timeout, this, [this] { snap(); });
    snapTimer_.start();
    retranslate();
}

void StatusHistory::addLine(const QString& text) {
    memo_->appendPlainText(QTime::currentTime().toString("hh:mm:ss,zzz") + ": " + text);
}

void StatusHistory::retranslate() {
    setWindowTitle(QString::fromUtf8(messageText(msg::StatusHistory).data()));
}

void StatusHistory::checkDockedState() {
    snapTimer_.start(); // restarted: the snap comes one second after the last move
    if (!isVisible() || placing_) return;
    dockState_ = vardo::checkDockedState(frameRect(this), frameRect(main_));
}

void StatusHistory::snap() {
    if (dockState_ == 0) return;
    snapTimer_.stop();
    const bool placing = placing_;
    placing_ = true;
    setFrameRect(this, snapStatusWindow(dockState_, frameRect(this), frameRect(main_)));
    placing_ = placing;
}

void StatusHistory::followMainWindow(QPoint delta) {
    snapTimer_.start();
    if (dockState_ == 0) {
        checkDockedState(); // the main window may have been moved against it
        return;
    }
    const bool placing = placing_;
    placing_ = true;
    move(pos() + delta);
    placing_ = placing;
}

void StatusHistory::showBeside() {
    const WinRect m = frameRect(main_);
    const WinRect s = frameRect(this);
    const QScreen* screen = main_->screen();
    const int screenHeight = screen ? screen->availableGeometry().bottom() + 1 : 1080;
    if (screenHeight - m.top - m.height > s.height)
        dockState_ = 141;
    else if (m.top > s.height)
        dockState_ = 140;
    else
        dockState_ = 0;
    // Placed before it is shown, so the window manager need not choose a place of its own; its own moves
    // while it frames the window do not undock it, and once framed it snaps with the real frame.
    placing_ = true;
    if (dockState_ != 0) setFrameRect(this, snapStatusWindow(dockState_, s, m));
    show();
    QTimer::singleShot(kFramingMs, this, [this] {
        placing_ = false;
        snap();
    });
}

void StatusHistory::hideUndocked() {
    hide();
    dockState_ = 0;
}

void StatusHistory::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    checkDockedState();
}

void StatusHistory::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    checkDockedState();
}

} // namespace vardo::gui
