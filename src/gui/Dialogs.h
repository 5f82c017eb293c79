#pragma once

#include "project/ProjectState.h"

#include <QDialog>
#include <QPlainTextEdit>

namespace vardo::gui {

// Moves a window that reaches past a screen edge back onto the screen.
void keepOnScreen(QWidget* window);

// The status history: every status text with its time stamp.
class StatusWindow : public QWidget {
public:
    explicit StatusWindow(QWidget* parent);
    void addLine(const QString& text);
    void retranslate();
    QString text() const { return memo_->toPlainText(); }

    int dockState = 0;

protected:
    // Dragged or resized against the main window, it docks; away from it, it is free.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void checkDockedState();

    QPlainTextEdit* memo_;
};

// The first-start language chooser; applies the language it is given through `choose`.
class LanguageDialog : public QDialog {
public:
    explicit LanguageDialog(QWidget* parent, const std::function<void(int)>& choose);

protected:
    void showEvent(QShowEvent* event) override;
};

// The read summary.
class InfoDialog : public QDialog {
public:
    InfoDialog(QWidget* parent, const ReadCounters& counters);
};

class AboutBox : public QDialog {
public:
    AboutBox(QWidget* parent, const QString& version, const QString& buildDate);
};

} // namespace vardo::gui
