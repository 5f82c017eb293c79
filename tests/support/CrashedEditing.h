#pragma once

// A copy of the program killed in the middle of its work: a child process edits a project through a
// store of its own and is killed with SIGKILL before it saves, so its working folder is left exactly as a
// crash or a power cut leaves it (and its locks go with the process).
#include "project/CommentFile.h"
#include "project/ProjectStore.h"
#include "project/StoreTexts.h"

#include "RecordFactory.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace vardo::test {

// The child has no script: every box takes its default answer.
struct DefaultAnswers : Prompt {
    Answer ask(std::string_view, Buttons, Answer defaultButton, Icon) override { return defaultButton; }
    void inform(std::string_view) override {}
};

// Runs edit in a child process and kills the child once edit has returned; false when it died before.
inline bool editThenKill(const StoreConfig& config, const std::function<void(ProjectStore&)>& edit) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        DefaultAnswers prompt;
        ProjectView view;
        ViewState viewState;
        ProjectStore store(prompt, view, viewState, config);
        edit(store);
        const char done = 1;
        if (::write(ready[1], &done, 1) == 1)
            for (;;)
                ::pause();
        ::_exit(1);
    }
    ::close(ready[1]);
    char done = 0;
    const bool reached = child > 0 && ::read(ready[0], &done, 1) == 1;
    ::close(ready[0]);
    if (child > 0) {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return reached;
}

// What the killed copy had done to its project: a read of four H results, two D results and two scan runs
// (3 and 2 points), then the deletion of H row 2, then a description and a comment on H result 3.
struct SiteEdits {
    static constexpr const char* kDescription = "Bridge, north side";
    static constexpr const char* kComment = "cracked";
    static std::vector<ResultRecord> readRecords() {
        return {makeRecord(ResultKind::H, 1), makeRecord(ResultKind::H, 2),  makeRecord(ResultKind::H, 3),
                makeRecord(ResultKind::H, 4), makeRecord(ResultKind::D, 10), makeRecord(ResultKind::D, 11),
                makeScanPoint(20, 1),         makeScanPoint(20, 2),          makeScanPoint(20, 3),
                makeScanPoint(21, 1, 11),     makeScanPoint(21, 2, 11)};
    }
    static void apply(ProjectStore& store, const std::string& project) {
        store.CreateProject(project);
        const UndoTexts read = undoTexts(UndoableOperation::Read, Language::English);
        store.UndoSave(read.afterUndo, read.afterRedo, read.undoTooltip, read.redoTooltip);
        for (const auto& r : readRecords())
            store.CheckNewResult(r);
        store.ArchScanIndCreate();
        const UndoTexts del = undoTexts(UndoableOperation::DeleteRows, Language::English);
        store.UndoSave(del.afterUndo, del.afterRedo, del.undoTooltip, del.redoTooltip);
        store.DeleteResults(ResultKind::H, 2, 2);
        CommentFile comments = store.comments();
        comments.write(kNoteSection, kNoteKey, kDescription);
        comments.write(kCommentSections[0], CommentKey(makeRecord(ResultKind::H, 3)), kComment);
        store.SetModified();
    }
};

} // namespace vardo::test
