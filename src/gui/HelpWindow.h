#pragma once

#include "text/Language.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace vardo::gui {

// The manual's file for a language: beside the program (help/), else where an installed program keeps it
// (../share/vardo/help/). Empty when neither exists.
QString helpFile(const QString& programFolder, Language lang);

// The program's own help window: the manual with its contents, back and forward, and search. Needs no
// browser.
class HelpWindow : public QWidget {
public:
    HelpWindow(QWidget* parent, const QString& file);
    // Scrolls to a section ("reading", "tables", …); an unknown one shows the top.
    void showSection(const QString& section);
    QString currentSection() const { return section_; }
    QTextBrowser* browser() const { return browser_; }
    // Finds the next (or previous) place of the search text, from the top again at the end.
    bool findText(bool backward = false);

private:
    QTextBrowser* browser_;
    QListWidget* contents_;
    QLineEdit* search_;
    QString section_;
    QUrl page_;
};

} // namespace vardo::gui
