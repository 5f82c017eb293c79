/*
 * Gives each GUI test a main window whose folders all lie under a scratch TempDir and whose
 * instrument is the simulator, with every question, modal dialog and file dialog answered by the
 * test. The constructor fills `options` with paths. `settle` writes the settings file, `open`
 * configures the simulator and then builds the window from `options`, so settings and options must
 * be in place before `open`. `prompt`, `modals`/`onModal` and
 * `nextFile`/`lastInitial`/`lastReturned` carry what the test scripted and what the window asked.
 * `waitFor` lets queued events and worker replies through while a test polls for a condition.
 */
#pragma once

#include "DeviceController.h"
#include "MainWindow.h"
#include "ProjectCommands.h"
#include "Workspace.h"

#include "ScriptedPrompt.h"
#include "SimControl.h"
#include "TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace vardo::test {

// A main window on a scratch home folder, with the simulator as its instrument. Message boxes go to a
// script, file dialogs and modal dialogs to the test.
class GuiTest : public ::testing::Test {
protected:
    // The program, data, settings and store folders all point inside `dir`, so no test reads or
    // writes the real home folder. The USB library path is the simulator's, and a zero worker
    // delay lets reads start at once.
    GuiTest() {
        std::filesystem::create_directories(dir.file("tmp"));
        options.programFolder = dir.file("prog/");
        options.dataFolders = {dir.file("Documents/Tornalab/Vardo/"), dir.file("share/Tornalab/Vardo/")};
        options.libusbPath = SimControl::path();
        options.storeConfig = StoreConfig{dir.file("tmp/"), dir.file("fallback/"), dir.file("prog/")};
        options.workerStartDelay = std::chrono::milliseconds(0);
    }
    ~GuiTest() override {
        if (window) {
            // Any question asked while the window is torn down gets No, so teardown never depends
            // on what the test scripted in `prompt`.
            window->prompt().setAnswerer([](std::string_view, Buttons, Answer) { return Answer::No; });
            window.reset();
        }
    }
    // Settings present, English, so no chooser appears.
    void settle(const std::string& settings = "[Config]\nLangId=Eng\nClockSynchro=N\n") {
        std::filesystem::create_directories(dir.file("Documents/Tornalab/Vardo"));
        // The settings file must exist before `open` builds the window; a test that skips `settle`
        // meets the first-start language chooser instead.
        writeFile(dir.file("Documents/Tornalab/Vardo/Vardo.ini"), settings);
    }
    void open(const std::string& simConfig = "variant=1;h=12;d=5;runs=3") {
        // The simulator is configured before the window exists, so the instrument the window finds
        // already behaves as the test's line says.
        sim.configure(simConfig);
        options.answerer = [this](std::string_view text, Buttons b, Answer d) {
            return prompt.ask(text, b, d, Icon::None);
        };
        // Every modal dialog's title is recorded in order, and `onModal`, if set, may click inside
        // the dialog before it returns.
        options.showModal = [this](QDialog& d) {
            modals.push_back(d.windowTitle());
            if (onModal) onModal(d);
        };
        window = std::make_unique<gui::MainWindow>(options);
        // Like a user: types nextFile, and confirms the name the program offers back with ".expl" added.
        window->project().fileDialog = [this](bool, const QString& initial) {
            lastInitial = initial;
            // Example: with `nextFile` "d/site", the first call returns "d/site". When the program
            // offers back "d/site.expl", that offer is returned unchanged, like a user confirming.
            // Any other call returns `nextFile` and remembers it.
            if (!lastReturned.isEmpty() && lastReturned == nextFile && initial == lastReturned + ".expl")
                return initial;
            lastReturned = nextFile;
            return nextFile;
        };
    }
    // Events are processed in slices of up to 10 ms until the condition holds or `ms` pass. The
    // condition is checked once more at the end, so the result reflects the final state even after
    // a timeout.
    bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    TempDir dir;
    SimControl sim;
    ScriptedPrompt prompt;
    gui::MainWindowOptions options;
    std::unique_ptr<gui::MainWindow> window;
    std::vector<QString> modals;
    std::function<void(QDialog&)> onModal;
    QString nextFile;
    QString lastInitial;
    QString lastReturned;
};

} // namespace vardo::test
