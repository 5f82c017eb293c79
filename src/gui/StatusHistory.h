#pragma once

#include "app/StatusDocking.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

namespace vardo::gui {

// Frame rectangles (title bar and border included), so docking lines up the visible edges of both windows.
WinRect frameRect(const QWidget* window);
void setFrameRect(QWidget* window, const WinRect& frame);

// TfrmStatus: every status text with its time stamp. Dragged against the main window it docks to that
// edge; one second after the last move it snaps exactly against it.
class StatusHistory : public QWidget {
public:
    explicit StatusHistory(QWidget* mainWindow);
    void addLine(const QString& text);
    void retranslate();
    QString text() const { return memo_->toPlainText(); }

    int dockState() const { return dockState_; }
    // Shown docked below or above the main window where there is room, else where it was.
    void showBeside();
    void hideUndocked();
    // The main window moved by delta: a docked history moves with it.
    void followMainWindow(QPoint delta);
    // Snaps a docked history to the main window.
    void snap();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void checkDockedState();

    QWidget* main_;
    QPlainTextEdit* memo_;
    QTimer snapTimer_;
    int dockState_ = 0;
    bool placing_ = false; // our own moves do not re-decide the dock state
};

} // namespace vardo::gui
