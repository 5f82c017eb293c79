#pragma once

#include "app/RecentProjects.h"
#include "device/DeviceLink.h"
#include "project/ProjectStore.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace vardo::gui {

class GuiPrompt;
class StatusBar;
class Workspace;

// The project commands (new, open, recent, save, save as, close, delete, undo, redo) with their actions
// and the recent list's menu. Owns the project store and passes its news on to the workspace.
class ProjectCommands : public QObject, private ProjectView, private ViewState {
public:
    ProjectCommands(QWidget* window, GuiPrompt& prompt, Profile& settings, StatusBar& status,
                    const StoreConfig& config);
    ~ProjectCommands() override;
    void attach(Workspace& workspace);

    ProjectStore& store() { return *store_; }
    QAction* action(const QString& name) const;
    QMenu* recentMenu() const { return recentMenu_; }
    const std::string& lastProjectDir() const { return lastProjectDir_; }
    void setLastProjectDir(std::string dir) { lastProjectDir_ = std::move(dir); }

    // Test seams: the file dialog (save? initial path -> chosen path, empty on cancel) and how modal
    // dialogs are shown.
    std::function<QString(bool save, const QString& initial)> fileDialog;
    std::function<void(QDialog&)> runModal;
    // Enabled with the project commands that need an open project (the report).
    void followOpenProject(QAction* action) {
        needsProject_ << action;
        updateActions();
    }
    // The title or the project changed.
    std::function<void()> onTitleChanged;

    void ANewFileExecute();
    void AOpenExecute();
    bool openFromCommandLine(const QStringList& arguments);
    void openRecent(const QString& file);
    void ASaveExecute();
    void ASaveAsExecute();
    void ACloseExecute();
    void ADeleteProjectExecute();
    void AUndoExecute();
    void ARedoExecute();
    void AHistoryClearExecute();

    // A read: before it, unsaved changes are offered for saving, a project is made when none is open and
    // the undo step is recorded; false when the read must not start.
    bool beginRead(bool& newProject);
    // After it: the scan index, the summary (marked incomplete when the read failed) and, for a project
    // the read made, a name — or no project at all when nothing came.
    void endRead(CommandOutcome outcome, bool newProject);

    void setBusy(bool busy);
    bool busy() const { return busy_; }
    void retranslate();
    void fillRecentMenu();

private:
    // ProjectView
    void titleChanged() override;
    void rowAppended(ResultKind kind, const ResultRecord& record) override;
    void tablesReloaded() override;
    void flushPendingComments() override;
    void undoRedoAvailable(bool undo, bool redo) override;
    void statusText(std::string_view text) override;
    // ViewState
    ViewSnapshot capture() const override;
    void restore(const ViewSnapshot& view) override;

    QAction* makeAction(const char* name, int image, const std::function<void()>& run);
    void updateActions();
    QString chooseSaveName(const QString& initial);
    bool confirmReplace(const QString& name);
    void afterProjectLoaded();
    void showSummary(bool incomplete);
    void remember(const std::string& file);
    QString fileFilter() const;

    QWidget* window_;
    GuiPrompt& prompt_;
    Profile& settings_;
    StatusBar& status_;
    RecentProjects recent_;
    std::unique_ptr<ProjectStore> store_;
    Workspace* workspace_ = nullptr;
    std::string lastProjectDir_;
    QMap<QString, QAction*> actions_;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> recentItems_;
    QList<QAction*> needsProject_;
    bool busy_ = false;
};

} // namespace vardo::gui
