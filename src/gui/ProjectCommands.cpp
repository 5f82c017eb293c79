/*
 * Turns the project commands into calls on the ProjectStore it owns, and passes the store's
 * notifications on to the attached Workspace. The constructor builds the store with this object as
 * both its ProjectView and its ViewState. It also creates each named action and an eight-slot
 * recent menu. attach must come before any command, because save, close, undo and the read
 * dereference workspace_ directly, while the store callbacks check it for null. Every command runs
 * inside guarded and does nothing while busy_ is set. A read from the instrument is bracketed by
 * beginRead and endRead, which can make a temporary project and later name it or close it.
 */
#include "ProjectCommands.h"

#include "Dialogs.h"
#include "GuiPrompt.h"
#include "Icons.h"
#include "StatusBar.h"
#include "Workspace.h"

#include "app/Titles.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace vardo::gui {

namespace {
// The length is passed explicitly, so the view needs no terminating null.
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
// Chooses the Russian or English literal by the current language, for texts that are not in the
// message catalogue.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
// Absolute paths are compared first, which also works for files that do not exist yet. Canonical
// paths resolve links and so catch two spellings of one file. They are compared only when both
// files exist, because Qt returns an empty canonical path for a missing file, and two missing
// files would then match.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.absoluteFilePath() == fb.absoluteFilePath() ||
           (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
}
} // namespace

ProjectCommands::ProjectCommands(QWidget* window, GuiPrompt& prompt, Profile& settings, StatusBar& status,
                                 const StoreConfig& config)
    : QObject(window), window_(window), prompt_(prompt), settings_(settings), status_(status),
      recent_(settings) {
    // The store reports back through this object's two private bases, so it must not outlive this
    // object; the unique_ptr member ensures that.
    store_ = std::make_unique<ProjectStore>(prompt, static_cast<ProjectView&>(*this),
                                            static_cast<ViewState&>(*this), config);
    // The second argument is an icon index, and -1 means no icon. The names are the keys that
    // action(), retranslate and updateActions look up, so they must match exactly.
    makeAction("ANewFile", 0, [this] { ANewFileExecute(); })->setShortcut(QKeySequence::New);
    makeAction("AOpen", 1, [this] { AOpenExecute(); })->setShortcut(QKeySequence::Open);
    makeAction("ASave", 2, [this] { ASaveExecute(); })->setShortcut(QKeySequence::Save);
    makeAction("ASaveAs", -1, [this] { ASaveAsExecute(); })->setShortcut(QKeySequence("Ctrl+Shift+S"));
    makeAction("AClose", 11, [this] { ACloseExecute(); })->setShortcut(QKeySequence("Ctrl+W"));
    makeAction("ADeleteProject", 9, [this] { ADeleteProjectExecute(); });
    makeAction("AUndo", 20, [this] { AUndoExecute(); })->setShortcut(QKeySequence::Undo);
    makeAction("ARedo", 21, [this] {
        ARedoExecute();
    })->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    // This action is created here so the recent menu, built below, can add the same action as its
    // last item.
    makeAction("AHistoryClear", 9, [this] { AHistoryClearExecute(); });

    recentMenu_ = new QMenu(window);
    // The eight slots are made once and start hidden; fillRecentMenu gives each one its text and
    // data. Each handler reads the path from its item's data when clicked, so refilling the menu
    // never needs a new connection.
    for (int i = 0; i < 8; ++i) {
        auto* item = recentMenu_->addAction(QString());
        item->setObjectName(QString("itmProject%1").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { openRecent(item->data().toString()); });
        recentItems_ << item;
    }
    recentMenu_->addSeparator();
    recentMenu_->addAction(action("AHistoryClear"));
    // No project is open yet, so this first call leaves save, close, delete, undo and redo
    // disabled.
    updateActions();
}

ProjectCommands::~ProjectCommands() = default;

// The workspace is cleared so it starts with nothing shown.
void ProjectCommands::attach(Workspace& workspace) {
    workspace_ = &workspace;
    workspace.clear();
}

QAction* ProjectCommands::makeAction(const char* name, int image, const std::function<void()>& run) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (image >= 0) a->setIcon(icon(image));
    connect(a, &QAction::triggered, this, [run] { run(); });
    actions_[name] = a;
    return a;
}

QAction* ProjectCommands::action(const QString& name) const {
    return actions_.value(name);
}

void ProjectCommands::retranslate() {
    // For each action name, the message text serves as both caption and tooltip.
    const std::pair<const char*, msg::Id> captions[] = {
        {"ANewFile", msg::NewProject},          {"AOpen", msg::OpenProject},
        {"AHistoryClear", msg::ClearList},      {"AClose", msg::CloseProject},
        {"ADeleteProject", msg::DeleteProject}, {"ASave", msg::SaveProject},
        {"ASaveAs", msg::SaveProjectAs}};
    for (const auto& [name, k] : captions) {
        action(name)->setText(u(messageText(k)));
        action(name)->setToolTip(u(messageText(k)));
    }
    action("AUndo")->setText(u(messageText(msg::UndoLastAction)));
    action("ARedo")->setText(u(messageText(msg::Redo)));
    // The Undo and Redo tooltips come from the store's hints for the next step, not from the
    // catalogue; undoRedoAvailable refreshes them later.
    action("AUndo")->setToolTip(u(store_->GetUndoHint()));
    action("ARedo")->setToolTip(u(store_->GetRedoHint()));
    recentMenu_->setTitle(u(messageText(msg::LastOpened)));
}

void ProjectCommands::updateActions() {
    const bool open = store_->isOpen();
    // These commands need no open project, only an idle state.
    for (const char* name : {"ANewFile", "AOpen", "AHistoryClear"})
        action(name)->setEnabled(!busy_);
    // Without a project there is nothing to save, close or delete.
    for (const char* name : {"ASave", "ASaveAs", "AClose", "ADeleteProject"})
        action(name)->setEnabled(!busy_ && open);
    // This has to follow the loop above, because it overrides the state the loop has just set.
    if (store_->isReadOnly()) action("ADeleteProject")->setEnabled(false); // its file is another copy's
    for (QAction* a : needsProject_)
        a->setEnabled(!busy_ && open);
    action("AUndo")->setEnabled(!busy_ && store_->canUndo());
    action("ARedo")->setEnabled(!busy_ && store_->canRedo());
    for (QAction* item : recentItems_)
        item->setEnabled(!busy_);
    // Only the first slot's path is checked to decide whether the list has anything to clear.
    action("AHistoryClear")->setEnabled(!busy_ && !recentItems_.front()->data().toString().isEmpty());
}

// While busy, every command returns at once and their actions are greyed out.
void ProjectCommands::setBusy(bool busy) {
    busy_ = busy;
    updateActions();
}

QString ProjectCommands::fileFilter() const {
    return pick("Файлы проекта (*.expl);;Все файлы (*)", "Projects files (*.expl);;All files (*)");
}

QString ProjectCommands::chooseSaveName(const QString& initial) {
    QString name = initial;
    // A name without the .expl suffix gets the suffix appended and the dialog opens again with it.
    // For example, "report" comes back as "report.expl" and "data.txt" as "data.txt.expl". A
    // cancel returns an empty string. The dialog's own overwrite question is turned off, because
    // confirmReplace asks its own.
    for (;;) {
        // When fileDialog is set, it replaces the Qt dialog.
        name = fileDialog ? fileDialog(true, name)
                          : QFileDialog::getSaveFileName(window_, QString(), name, fileFilter(), nullptr,
                                                         QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty()) return {};
        if (QFileInfo(name).suffix().toLower() == "expl") return name;
        name += ".expl"; // offered again with the extension filled in
    }
}

bool ProjectCommands::confirmReplace(const QString& name) {
    // The replace question is skipped when the file does not exist or is the open project's own
    // file. Otherwise the answer defaults to No.
    if (!QFileInfo::exists(name) || sameFile(name, u(store_->projectFile()))) return true;
    return prompt_.ask(kStoreTexts[storetext::FileExistsOverwrite], Buttons::YesNo, Answer::No,
                       Icon::Question) == Answer::Yes;
}

void ProjectCommands::fillRecentMenu() {
    // The entries are copied into the eight slots in order, and each empty path hides its slot.
    const RecentProjects::Entries entries = recent_.FillLastOpened();
    for (int i = 0; i < 8; ++i) {
        const QString path = u(entries[static_cast<std::size_t>(i)]);
        recentItems_[i]->setText(path);
        recentItems_[i]->setData(path);
        recentItems_[i]->setVisible(!path.isEmpty());
    }
    updateActions();
}

void ProjectCommands::remember(const std::string& file) {
    recent_.NewLastOpened(file);
    fillRecentMenu();
    // The folder of the file, with a trailing slash, becomes the start folder for later dialogs
    // and for new project names. For example, "/data/a.expl" gives "/data/".
    lastProjectDir_ = QFileInfo(u(file)).absolutePath().toStdString() + "/";
}

void ProjectCommands::AHistoryClearExecute() {
    guarded(prompt_, "AHistoryClearExecute", [&] {
        recent_.clear();
        fillRecentMenu();
        status_.setGeneral(pick("Список открытых проектов очищен", "List of open projects cleared"));
    });
}

// ---------------------------------------------------------------- new, open

void ProjectCommands::ANewFileExecute() {
    guarded(prompt_, "ANewFileExecute", [&] {
        // A Cancel from the store's check of unsaved changes stops the command before any dialog
        // appears.
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        // A cancelled or refused new project leaves the open one on screen as it was.
        const QString name = chooseSaveName(u(lastProjectDir_) + ".expl");
        if (name.isEmpty() || !store_->CreateProject(name.toStdString())) return;
        // The file is remembered only after the store has created the project.
        remember(name.toStdString());
        status_.setGeneral(u(messageText(msg::NewProjectCreated)) + u(projectNameOf(store_->projectFile())) +
                           "\"");
    });
}

bool ProjectCommands::openFromCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) return false;
    // Arguments are joined with single spaces, so a path split at its spaces is rebuilt. For
    // example, {"My", "Proj.expl"} becomes "My Proj.expl".
    const QString name = arguments.join(' ');
    // The counters are cleared so that a successful open reports only what it loaded. A failed
    // open puts the old counters back, so the open project's summary stays as it was.
    const ReadCounters before = store_->counters();
    store_->clearCounters();
    if (!store_->OpenProject(name.toStdString())) {
        store_->counters() = before;
        return false;
    }
    afterProjectLoaded();
    return true;
}

void ProjectCommands::afterProjectLoaded() {
    const std::string file = store_->projectFile();
    remember(file);
    const ProjectHeader& h = store_->header();
    // The sum is taken in 64 bits, so adding the three header counts cannot overflow their own
    // type. For example, 10 + 5 + 2 gives 17 records.
    status_.setGeneral(pick("Открыт проект \"", "Opened project \"") + u(projectNameOf(file)) + "\" (" +
                       u(RecordsWord(std::uint64_t{h.CountH} + h.CountD + h.CountScan, currentLanguage())) +
                       ")");
    // A loaded project always gets its summary dialog, never marked incomplete.
    showSummary(false);
}

void ProjectCommands::AOpenExecute() {
    guarded(prompt_, "AOpenExecute", [&] {
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        const QString initial = u(lastProjectDir_);
        const QString name = fileDialog
                                 ? fileDialog(false, initial)
                                 : QFileDialog::getOpenFileName(window_, QString(), initial, fileFilter());
        if (name.isEmpty()) return;
        // A one-element list passes the chosen name through the join unchanged.
        openFromCommandLine({name});
    });
}

void ProjectCommands::openRecent(const QString& file) {
    guarded(prompt_, "itmProjectClick", [&] {
        if (busy_ || store_->CheckModifyProject() == Answer::Cancel) return;
        QString name = QString::fromStdString(withoutAmpersands(file.toStdString()));
        // When the remembered file is gone, an open dialog starts at its path. Cancelling that
        // dialog does nothing.
        if (!QFileInfo::exists(name)) {
            name = fileDialog ? fileDialog(false, name)
                              : QFileDialog::getOpenFileName(window_, QString(), name, fileFilter());
            if (name.isEmpty()) return;
        }
        openFromCommandLine({name});
    });
}

// ---------------------------------------------------------------- save, close, delete

void ProjectCommands::ASaveExecute() {
    guarded(prompt_, "ASaveExecute", [&] {
        if (busy_ || !store_->isOpen()) return;
        // A comment still in the editor is written first, so the save includes it.
        workspace_->writeComments();
        // A read-only project is never saved under its own name. A Yes moves on to Save As, and
        // either answer returns here.
        if (store_->isReadOnly()) {
            const std::string question = std::string(kStoreTexts[storetext::ReadOnlyNotSaved]) +
                                         std::string(kStoreTexts[storetext::SaveUnderAnotherName]);
            if (prompt_.ask(question, Buttons::YesNo, Answer::Yes, Icon::Question) == Answer::Yes)
                ASaveAsExecute();
            return;
        }
        if (store_->SaveProject(store_->projectFile()))
            status_.setGeneral(pick("Проект сохранен", "Project saved"));
        // This runs even when the save failed, so the actions and title are refreshed either way.
        titleChanged();
    });
}

void ProjectCommands::ASaveAsExecute() {
    guarded(prompt_, "ASaveAsExecute", [&] {
        if (busy_ || !store_->isOpen()) return;
        workspace_->writeComments();
        // The old name is taken before SaveProjectAs changes projectFile, so the status can show
        // both names.
        const QString oldName = u(projectNameOf(store_->projectFile()));
        // The dialog opens at the current file's full path.
        const QString name = chooseSaveName(u(store_->projectFile()));
        // Another project under that name is replaced only when the user says so.
        if (name.isEmpty() || !confirmReplace(name)) return;
        if (!store_->SaveProjectAs(name.toStdString())) return;
        remember(name.toStdString());
        status_.setGeneral(pick("Проект \"", "Project \"") + oldName +
                           pick("\" сохранен как \"", "\" saved as \"") +
                           u(projectNameOf(store_->projectFile())) + "\"");
    });
}

void ProjectCommands::ACloseExecute() {
    guarded(prompt_, "ACloseExecute", [&] {
        // Closing needs an open project and no Cancel when unsaved changes are offered.
        if (busy_ || !store_->isOpen() || store_->CheckModifyProject() == Answer::Cancel) return;
        store_->CloseProject();
        workspace_->clear();
        status_.setGeneral(pick("Проект закрыт", "Project closed"));
        updateActions();
    });
}

void ProjectCommands::ADeleteProjectExecute() {
    guarded(prompt_, "ADeleteProjectExecute", [&] {
        if (busy_ || !store_->isOpen()) return;
        const QString question = pick("Удалить проект без возможности восстановления?\nВы уверены?",
                                      "Delete project permanently?\nAre you sure?");
        if (prompt_.ask(question.toStdString(), Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
            return;
        // The entry is removed from the recent list, and its name is read, while projectFile still
        // names the project that is about to go.
        recent_.DelLastOpened(store_->projectFile());
        fillRecentMenu();
        const QString name = u(projectNameOf(store_->projectFile()));
        // The workspace's comment handling is stopped before the store deletes the project, and
        // the workspace is cleared after.
        workspace_->stopComments();
        store_->DeleteProject();
        workspace_->clear();
        status_.setGeneral(pick("Проект \"", "Project \"") + name + pick("\" удален", "\" deleted"));
        updateActions();
    });
}

// ---------------------------------------------------------------- undo, redo

void ProjectCommands::AUndoExecute() {
    guarded(prompt_, "AUndoExecute", [&] {
        if (busy_) return;
        workspace_->writeComments(); // the state left behind keeps what was typed, for Redo
        store_->Undo();
    });
}

void ProjectCommands::ARedoExecute() {
    guarded(prompt_, "ARedoExecute", [&] {
        if (busy_) return;
        // As with Undo, a comment still being typed is written first, so the redone step leaves it
        // in place.
        workspace_->writeComments();
        store_->Redo();
    });
}

// ---------------------------------------------------------------- the read

bool ProjectCommands::beginRead(bool& newProject) {
    // newProject tells the caller whether this call made the project; the same value must be
    // passed to endRead.
    newProject = false;
    if (store_->CheckModifyProject() == Answer::Cancel) return false;
    if (!store_->isOpen()) {
        // The generated name lies in lastProjectDir_.
        const std::string name = ProjectStore::GetNewProjName(lastProjectDir_);
        if (!store_->CreateProject(name)) return false; // the store has said why
        removeFile(name);                               // written by "Save project as" after the read
        status_.setGeneral(u(messageText(msg::NewProjectCreated)) + u(projectNameOf(name)) + "\"");
        newProject = true;
    }
    workspace_->writeComments();
    // Clearing the counters makes the later summary count only what this read added.
    store_->clearCounters();
    status_.setGeneral(pick("Чтение из прибора", "Read from instrument"));
    const UndoTexts texts = undoTexts(UndoableOperation::Read, currentLanguage());
    // The undo step is recorded before anything arrives, so Undo returns to the state before the
    // read.
    store_->UndoSave(texts.afterUndo, texts.afterRedo, texts.undoTooltip, texts.redoTooltip);
    return true;
}

void ProjectCommands::endRead(CommandOutcome outcome, bool newProject) {
    if (!store_->isOpen()) return;
    // The scan index is rebuilt before the scan page reloads, so the page shows the runs the read
    // added.
    store_->ArchScanIndCreate();
    workspace_->page(ResultKind::Scan).reload();
    // The count of failed appends follows the text in parentheses, for example "... (3)".
    if (store_->counters().AppendFailed)
        status_.setGeneral(u(kStoreTexts[storetext::AppendFailed]) +
                           QString(" (%1)").arg(store_->counters().AppendFailed));
    // NothingNew is not a failure, so its summary is not marked incomplete.
    const bool failed = outcome != CommandOutcome::Done && outcome != CommandOutcome::NothingNew;
    const ReadCounters& c = store_->counters();
    // Any added H, D or scan-run record counts. For example, 0 + 0 + 1 is enough.
    const bool gotSomething = c.AddedH + c.AddedD + c.AddedScanRuns > 0;
    // A read that never reached the instrument has no summary: the status bar has said why.
    if (outcome != CommandOutcome::NotConnected && outcome != CommandOutcome::NotFound &&
        outcome != CommandOutcome::Stopped)
        showSummary(failed);
    if (!newProject) return;
    if (gotSomething) {
        // A project this read made, which received data, gets its name through Save As.
        ASaveAsExecute();
        return;
    }
    // Nothing came: the new project was never more than a name.
    store_->CloseProject();
    workspace_->clear();
    updateActions();
}

void ProjectCommands::showSummary(bool incomplete) {
    // runModal is called without a check, so it must be set before any summary is shown.
    InfoDialog info(window_, store_->counters(), incomplete);
    runModal(info);
}

// ---------------------------------------------------------------- the store's news

void ProjectCommands::titleChanged() {
    // The enabled states are refreshed before the window is told, so it sees them already updated.
    updateActions();
    if (onTitleChanged) onTitleChanged();
}
void ProjectCommands::rowAppended(ResultKind kind, const ResultRecord& record) {
    // Before attach, the store's notifications are dropped.
    if (workspace_) workspace_->rowAppended(kind, record);
}
void ProjectCommands::tablesReloaded() {
    if (workspace_) workspace_->tablesReloaded();
}
void ProjectCommands::flushPendingComments() {
    if (workspace_) workspace_->writeComments();
}
void ProjectCommands::undoRedoAvailable(bool, bool) {
    // The two flags are not used; updateActions asks the store again.
    updateActions();
    action("AUndo")->setToolTip(u(store_->GetUndoHint()));
    action("ARedo")->setToolTip(u(store_->GetRedoHint()));
}
void ProjectCommands::statusText(std::string_view text) {
    status_.setGeneral(u(text));
}
ViewSnapshot ProjectCommands::capture() const {
    // Without a workspace, the snapshot is empty.
    return workspace_ ? workspace_->capture() : ViewSnapshot{};
}
void ProjectCommands::restore(const ViewSnapshot& view) {
    if (workspace_) workspace_->restore(view);
}

} // namespace vardo::gui
