/*
 * Shared fixture for store tests. StoreTest owns a temporary folder, a scripted prompt, a
 * recording window and a fake view state, and builds a ProjectStore on them with tmp/, fallback/
 * and prog/ under that folder. Tests queue the message boxes they expect on the prompt, and
 * TearDown fails the test if any queued box was not shown. RecordingView counts and keeps what the
 * store reports to the window, FakeViewState hands back the snapshot it last received, and
 * fixture() supplies data files from a per-process copy.
 */
#pragma once

#include "project/ProjectStore.h"

#include "RecordFactory.h"
#include "ScriptedPrompt.h"
#include "TempDir.h"
#include "text/Language.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vardo::test {

// Records what the store tells the window.
struct RecordingView : ProjectView {
    int titles = 0;
    int reloads = 0;
    int flushes = 0;
    // The table and number of each appended row, in the order they were reported.
    std::vector<std::pair<ResultKind, std::uint32_t>> rows;
    std::vector<std::string> statuses;
    bool undoEnabled = false;
    bool redoEnabled = false;

    void titleChanged() override { ++titles; }
    void rowAppended(ResultKind kind, const ResultRecord& r) override { rows.emplace_back(kind, r.Number); }
    void tablesReloaded() override { ++reloads; }
    // What a waiting comment edit does when it is written; unset: nothing waits.
    std::function<void()> onFlush;
    void flushPendingComments() override {
        ++flushes;
        if (onFlush) onFlush();
    }
    void undoRedoAvailable(bool undo, bool redo) override {
        undoEnabled = undo;
        redoEnabled = redo;
    }
    void statusText(std::string_view text) override { statuses.emplace_back(text); }
};

struct FakeViewState : ViewState {
    // capture returns current and restore overwrites it. Tests set selections and page here, then
    // read back what an undo restored.
    ViewSnapshot current;
    ViewSnapshot capture() const override { return current; }
    void restore(const ViewSnapshot& v) override { current = v; }
};

// A fixture file, copied once into a folder of this test process: opening a project locks it, and tests run
// side by side, each in its own process.
inline std::string fixture(const std::string& name) {
    struct Copies {
        std::string folder;
        Copies() {
            std::string pattern = (std::filesystem::temp_directory_path() / "vardo-fixtures-XXXXXX").string();
            if (mkdtemp(pattern.data())) folder = pattern;
        }
        ~Copies() {
            std::error_code ignored;
            if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
        }
    };
    // Being static, the folder is made once per process on first use and removed at exit along
    // with everything copied into it.
    static const Copies copies;
    const std::string source = std::string(VARDO_FIXTURES) + "/" + name;
    // If no folder could be made, the shared original is used instead.
    if (copies.folder.empty()) return source;
    const std::string copy = copies.folder + "/" + name;
    std::error_code ignored;
    // Copies only the first time; if copying fails, the original path is returned.
    if (!std::filesystem::exists(copy, ignored)) std::filesystem::copy_file(source, copy, ignored);
    return std::filesystem::exists(copy, ignored) ? copy : source;
}

class StoreTest : public ::testing::Test {
protected:
    // store is built in the member list, before this body runs. dir is declared before store, so
    // dir.file() is usable there.
    StoreTest()
        : store(prompt, view, viewState,
                StoreConfig{dir.file("tmp/"), dir.file("fallback/"), dir.file("prog/")}) {
        // English is set so tests can match message texts as English strings.
        setCurrentLanguage(Language::English);
        std::filesystem::create_directories(dir.file("tmp"));
    }
    void TearDown() override { EXPECT_TRUE(prompt.done()) << "a scripted message box was not shown"; }

    // An open, empty project at dir/p.expl.
    void newProject() { ASSERT_TRUE(store.CreateProject(dir.file("p.expl"))); }
    void merge(const std::vector<ResultRecord>& records) {
        for (const auto& r : records)
            store.CheckNewResult(r);
    }
    // The Number of each record of the kind, in mirror order.
    std::vector<std::uint32_t> numbers(ResultKind kind) const {
        std::vector<std::uint32_t> out;
        const auto& m = store.records(kind);
        for (std::size_t i = 0; i < m.size(); ++i)
            out.push_back(m[i].Number);
        return out;
    }
    // The archive file must always hold exactly what the mirror holds.
    void expectArchiveMatchesMirror(ResultKind kind) const {
        const std::string bytes = readFile(store.archivePath(kind));
        const auto& m = store.records(kind);
        // Sizes are compared first, so a short file fails before the per-record comparison.
        ASSERT_EQ(bytes.size(), m.size() * kRecordSize);
        for (std::size_t i = 0; i < m.size(); ++i)
            EXPECT_EQ(bytes.compare(i * kRecordSize, kRecordSize, reinterpret_cast<const char*>(m[i].bytes()),
                                    kRecordSize),
                      0);
    }

    TempDir dir;
    ScriptedPrompt prompt;
    RecordingView view;
    FakeViewState viewState;
    ProjectStore store;
};

} // namespace vardo::test
