#pragma once

#include "project/ProjectState.h"

#include <QDialog>
#include <functional>

namespace vardo::gui {

// Moves a window that reaches past a screen edge back onto the screen.
void keepOnScreen(QWidget* window);

// The first-start language chooser; applies the language it is given through `choose`.
class LanguageDialog : public QDialog {
public:
    explicit LanguageDialog(QWidget* parent, const std::function<void(int)>& choose);

protected:
    void showEvent(QShowEvent* event) override;
};

// The read summary; an incomplete read says so above the numbers.
class InfoDialog : public QDialog {
public:
    InfoDialog(QWidget* parent, const ReadCounters& counters, bool incomplete = false);
};

class AboutBox : public QDialog {
public:
    AboutBox(QWidget* parent, const QString& version, const QString& buildDate);
};

} // namespace vardo::gui
