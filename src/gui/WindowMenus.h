#pragma once

#include "text/Language.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace vardo {
class Profile;
}

namespace vardo::gui {

class StatusBar;

// The menu bar and the tool bar, and the window's own actions (exit, language, report options,
// appearance, help, about). The project and instrument actions come from their parts.
class WindowMenus : public QObject {
public:
    struct Hooks {
        std::function<QAction*(const QString&)> partAction; // an action of another part, by name
        std::function<void(Language)> chooseLanguage;
        std::function<void()> help;
        std::function<void()> about;
        std::function<void()> report;
        std::function<void()> exportCsv;
        std::function<void(bool)> showStatistics;
        QMenu* recentMenu = nullptr;
    };
    WindowMenus(QMainWindow& window, Profile& settings, StatusBar& status, Hooks hooks);

    QAction* action(const QString& name) const { return actions_.value(name); }
    void retranslate();
    // The settings of the menu's switches and the appearance.
    void load();
    void save() const;

private:
    QAction* add(const char* name, int image, const std::function<void()>& run);
    void buildMenus();
    void buildToolBar();
    void setToggle(QAction* action, bool on);
    bool isOn(const QAction* action) const;
    void applyBorder(bool on);
    QAction* any(const QString& name) const;

    QMainWindow& window_;
    Profile& settings_;
    StatusBar& status_;
    Hooks hooks_;
    QMap<QString, QAction*> actions_;
    QMap<QString, QMenu*> menus_;
    QList<QAction*> skinItems_;
    QString skinName_;
};

} // namespace vardo::gui
