// Seeds for the fuzz targets, made from the simulator's scenarios: whole device sessions as the bytes
// the instrument sent (replayed by the simulator's script), and the undo snapshots, comment files,
// screen images and records those sessions leave behind.
//   make_seeds CORPUS_FOLDER      (one folder per target inside it)
#include "FuzzSupport.h"

#include "device/DeviceSession.h"
#include "io/File.h"
#include "project/ProjectStore.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using namespace vardo;
using namespace std::chrono_literals;

// Parent folders are made first, and a seed of the same name is truncated, so a rerun overwrites
// it.
void writeSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Scenario {
    const char* name;
    const char* config;
    bool screen; // the screen read joins the session (a small monochrome image only)
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_seeds CORPUS_FOLDER\n", stderr);
        return 1;
    }
    const std::string root = argv[1];
    fuzz::SimLibrary sim;
    fuzz::QuietPrompt prompt;
    ProjectView view;
    ViewState viewState;
    const std::string dir = fuzz::fuzzFolder();
    ProjectStore store(prompt, view, viewState, StoreConfig{dir + "/", dir + "/", "/none/"});
    // Zero pauses let the scripted sessions run back to back without waiting.
    WorkerOptions options;
    options.startDelay = 0ms;
    options.errorPause = 0ms;
    options.screenPause = 0ms;

    // Each config is the simulator's key=value text; only the first scenario adds the screen read
    // to its session.
    const Scenario scenarios[] = {
        {"v0", "variant=0;h=5;d=3;runs=2", true},
        {"v0-nothing-new", "variant=0;h=0;d=0;runs=0", false},
        {"v1", "variant=1;h=5;d=3;runs=2", false},
        {"v1-small-chunks", "variant=1;h=2;d=2;runs=1;chunk=700", false},
        {"v1-bad-record", "variant=1;h=4;d=0;runs=0;badcrc=record:2", false},
        {"v2", "variant=2;h=3;d=2;runs=1", false},
    };
    int made = 0;
    for (const auto& s : scenarios) {
        // A project per scenario, named after it, so each session's records are new to the store;
        // any failure ends the run with status 1.
        if (!store.CreateProject(dir + "/" + s.name + ".expl")) return 1;
        sim.configure(s.config);
        {
            // The block ends the session's lifetime before its recorded replies are collected
            // below.
            DeviceSession session(VARDO_SIM_PATH, options);
            session.onRecord([&](const ResultRecord& r) { store.CheckNewResult(r); }, [] {});
            if (session.connect(5s) != CommandOutcome::Done) return 1;
            session.run(DeviceCommand::DataRd, 20s);
            if (s.screen) session.run(DeviceCommand::ScreenshotRd, 20s);
        }
        // The first call, with no buffer, gives the length of the recorded replies; the second
        // fills a string of exactly that size.
        std::string replies(sim.replies(nullptr, 0), '\0');
        sim.replies(reinterpret_cast<unsigned char*>(replies.data()), replies.size());
        writeSeed(root + "/device_replies", s.name, replies);

        // A note with a line break, so the snapshot and comment-file seeds carry one.
        store.comments().write(kNoteSection, kNoteKey, "Bridge deck, axis 3\nsecond line");
        store.UndoSave("undone", "redone", "undo", "redo");
        // This snapshot path is the file the undo_snapshot target overwrites with its input; it is
        // copied only when it can be read.
        if (const auto snapshot = readWholeFile(store.snapshotPath(false, 1)))
            writeSeed(root + "/undo_snapshot", s.name, *snapshot);
        if (const auto comments = readWholeFile(store.commentPath()))
            writeSeed(root + "/comment_file", s.name, std::string(1, '\1') + *comments + '\0' + "Comment");
        // The cell_texts target takes exactly kRecordSize bytes, so each non-empty kind gives one
        // seed from its first record, named scenario-kind.
        for (int k = 0; k < kResultKindCount; ++k) {
            const auto& records = store.records(static_cast<ResultKind>(k));
            if (records.size() == 0) continue;
            writeSeed(root + "/cell_texts", std::string(s.name) + "-" + std::to_string(k),
                      std::string(reinterpret_cast<const char*>(records[0].bytes()), kRecordSize));
        }
        ++made;
    }

    // Screen images: the monochrome one and a colour one of each variant.
    const std::pair<const char*, const char*> screens[] = {{"v0-mono", "variant=0"},
                                                           {"v0-colour", "variant=0;screen=colour"},
                                                           {"v1-colour", "variant=1"},
                                                           {"v2-colour", "variant=2"}};
    for (const auto& [name, config] : screens) {
        sim.configure(config);
        DeviceSession session(VARDO_SIM_PATH, options);
        if (session.connect(5s) != CommandOutcome::Done) return 1;
        // Cleared first, so the length taken after the read comes from this read alone.
        session.link().imageLength = 0;
        if (session.run(DeviceCommand::ScreenshotRd, 20s) != CommandOutcome::Done) return 1;
        const std::uint32_t length = session.link().imageLength;
        // The screen_image layout: byte 0 the variant, four bytes of length in host byte order,
        // then the image capped at kScreenImageBytes.
        std::string seed(1, static_cast<char>(session.link().variant.load()));
        seed.append(reinterpret_cast<const char*>(&length), 4);
        seed.append(reinterpret_cast<const char*>(session.link().image.data()),
                    std::min<std::size_t>(length, kScreenImageBytes));
        writeSeed(root + "/screen_image", name, seed);
    }
    store.RemoveTempDir();
    std::printf("seeds from %d sessions and 4 screens in %s\n", made, root.c_str());
    return 0;
}
