// A project open in one copy of the program is locked: another copy may look at it, never write over it.
#include "StoreFixture.h"

#include "CrashedEditing.h"

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vardo::test {
namespace {

namespace fs = std::filesystem;

// Builds the holder text the lock message should contain for this very process: effective user
// name, host name and pid. It ends at "since " so whatever follows is not matched.
std::string whoAmI() {
    const passwd* pw = ::getpwuid(::geteuid());
    // The buffer is zeroed and gethostname gets one byte less than its size, so the last byte
    // stays a terminator even if the name is cut.
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string("(user ") + (pw ? pw->pw_name : "") + ", computer " + host + ", process " +
           std::to_string(::getpid()) + ", since ";
}

// status is the tool's exit code, or -1 when it did not exit normally; out holds stdout and stderr
// together.
struct CliRun {
    int status;
    std::string out;
};

// vardo-cli in dir, with working folders of its own and the simulator as its instrument.
CliRun cli(const TempDir& dir, const std::string& args) {
    // Runs from inside dir so bare project names resolve there. VARDO_WORKDIR keeps the tool's
    // working folders apart from the store's tmp/, and 2>&1 puts its error messages into out.
    const std::string cmd = "cd '" + dir.path() + "' && VARDO_WORKDIR='" + dir.file("cli-state") +
                            "' VARDO_LIBUSB='" VARDO_SIM_PATH
                            "' VARDO_SIM='variant=1;h=2;d=0;runs=0' LC_ALL=C '" +
                            VARDO_CLI_PATH "' " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    // Reads until fread returns 0 at end of output; pclose then waits for the tool and yields its
    // wait status.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// store is the first copy; other, with prompts of its own, the second.
class ProjectLocks : public StoreTest {
protected:
    // The base check covers the first copy's boxes; every box scripted for the second copy must
    // have been used as well.
    void TearDown() override {
        StoreTest::TearDown();
        EXPECT_TRUE(otherPrompt.done()) << "a scripted message box of the second copy was not shown";
    }
    // p.expl with H results 1 and 2, saved and held by the first copy.
    void holdSavedProject() {
        newProject();
        store.CheckNewResult(makeRecord(ResultKind::H, 1));
        store.CheckNewResult(makeRecord(ResultKind::H, 2));
        ASSERT_TRUE(store.SaveProject(dir.file("p.expl")));
        // The saved bytes let tests prove later that nothing from the second copy reached the
        // file.
        saved = readFile(dir.file("p.expl"));
    }

    ScriptedPrompt otherPrompt;
    RecordingView otherView;
    FakeViewState otherViewState;
    // Both copies share the tmp/, fallback/ and prog/ folders, so each meets the other's lock just
    // as two running programs would. otherPrompt, otherView and otherViewState are declared first,
    // so they exist before this store is built on them.
    ProjectStore other{otherPrompt, otherView, otherViewState,
                       StoreConfig{dir.file("tmp/"), dir.file("fallback/"), dir.file("prog/")}};
    std::string saved;
};

TEST_F(ProjectLocks, ASecondCopyIsToldWhoHoldsTheProjectAndMayOnlyLook) {
    holdSavedProject();
    // The first copy's lock is met at once, and answering No opens nothing.
    otherPrompt.expect("Project \"p\" is open in another copy of the program " + whoAmI(), Answer::No);
    EXPECT_FALSE(other.OpenProject(dir.file("p.expl")));
    EXPECT_FALSE(other.isOpen());
    EXPECT_TRUE(otherPrompt.shown().back().ends_with("\nOpen it read-only? (No: do not open it)"));

    // Through a link or another spelling it is the same project.
    fs::create_symlink(dir.file("p.expl"), dir.file("link.expl"));
    otherPrompt.expect("Project \"link\" is open in another copy of the program", Answer::Yes);
    // The path runs through ./, tmp/.. and the link, yet must resolve to the locked file. The box
    // names the project by the name it was opened under.
    ASSERT_TRUE(other.OpenProject(dir.path() + "/./tmp/../link.expl"));
    EXPECT_TRUE(other.isReadOnly());
    EXPECT_EQ(other.records(ResultKind::H).size(), 2u);

    // It can be read into and sorted, but never saved over the holder's work, nor deleted.
    EXPECT_EQ(other.CheckNewResult(makeRecord(ResultKind::H, 3)), MergeOutcome::Added);
    EXPECT_EQ(other.ReorderResults(ResultKind::H, std::vector<std::int32_t>{2, 1, 0}), ArchiveCode::Done);
    // One box for each refused save, in call order.
    otherPrompt.expect("The project is open read-only").expect("The project is open read-only");
    EXPECT_FALSE(other.SaveProject(dir.file("p.expl")));
    EXPECT_FALSE(other.SaveProjectAs(dir.file("p.expl")));
    // Saving the changes cannot reach the held file, so the store points to another name and
    // returns Cancel instead of dropping the edits.
    otherPrompt.expect("Data has changed", Answer::Yes).expect("Save the changes under another name.");
    EXPECT_EQ(other.CheckModifyProject(), Answer::Cancel) << "nothing may be discarded";
    otherPrompt.expect("The project is open read-only and cannot be deleted.");
    EXPECT_FALSE(other.DeleteProject());
    EXPECT_EQ(readFile(dir.file("p.expl")), saved);

    // Under a name of its own it is a project like any other, held by this copy now.
    ASSERT_TRUE(other.SaveProjectAs(dir.file("mine.expl")));
    EXPECT_FALSE(other.isReadOnly());
    // The first copy is now the one refused, and answering No leaves it on p.expl.
    prompt.expect("Project \"mine\" is open in another copy", Answer::No);
    EXPECT_FALSE(store.OpenProject(dir.file("mine.expl")));
    EXPECT_EQ(store.projectFile(), dir.file("p.expl"));
}

TEST_F(ProjectLocks, AHeldProjectIsNeverReplaced) {
    holdSavedProject();
    // CreateProject over the held path is refused before anything is written.
    otherPrompt.expect("It cannot be replaced while it is open there.");
    EXPECT_FALSE(other.CreateProject(dir.file("p.expl")));
    ASSERT_TRUE(other.CreateProject(dir.file("q.expl")));
    other.CheckNewResult(makeRecord(ResultKind::H, 9));
    // One box each for SaveProjectAs and SaveProject, which both target the held path while q.expl
    // stays open.
    otherPrompt.expect("It cannot be replaced while it is open there.")
        .expect("It cannot be replaced while it is open there.");
    EXPECT_FALSE(other.SaveProjectAs(dir.file("p.expl")));
    EXPECT_FALSE(other.SaveProject(dir.file("p.expl")));
    EXPECT_EQ(other.projectFile(), dir.file("q.expl"));
    EXPECT_EQ(readFile(dir.file("p.expl")), saved);
}

TEST_F(ProjectLocks, TheLockGoesWithCloseDeleteExitAndACrash) {
    // The lock file sits beside the project: a dot, the project's file name, then ".lock".
    const std::string lockFile = dir.file(".p.expl.lock");
    struct Case {
        const char* how;
        std::function<void(ProjectStore&)> leave;
    };
    // Each way of letting go must remove the lock file; "exit" stands for the clean-up of the
    // working folder.
    const Case cases[] = {
        {"close", [](ProjectStore& s) { s.CloseProject(); }},
        {"exit", [](ProjectStore& s) { s.RemoveTempDir(); }},
        {"another project", [&](ProjectStore& s) { s.CreateProject(dir.file("q.expl")); }},
        {"delete", [](ProjectStore& s) { s.DeleteProject(); }},
    };
    for (const auto& c : cases) {
        // Removing the file first lets CreateProject start fresh every round, including the one
        // after "delete".
        fs::remove(dir.file("p.expl"));
        ScriptedPrompt boxes;
        // A new store with its own boxes each round, so no round leaves state for the next.
        ProjectStore first(boxes, view, viewState, StoreConfig{dir.file("tmp/"), "", ""});
        ASSERT_TRUE(first.CreateProject(dir.file("p.expl"))) << c.how;
        ASSERT_TRUE(first.OpenProject(dir.file("p.expl"))) << c.how << ": its own project asks nothing";
        EXPECT_TRUE(fs::exists(lockFile)) << c.how;
        c.leave(first);
        EXPECT_FALSE(fs::exists(lockFile)) << c.how;
        const bool stillThere = fs::exists(dir.file("p.expl"));
        // After "delete" the file is gone, so the second copy creates it; otherwise it opens it.
        // Either way it must not be read-only.
        ASSERT_TRUE(stillThere ? other.OpenProject(dir.file("p.expl"))
                               : other.CreateProject(dir.file("p.expl")))
            << c.how;
        EXPECT_FALSE(other.isReadOnly()) << c.how;
        // Closing releases the second copy's lock so the next round's first copy can take the
        // file.
        other.CloseProject();
        EXPECT_TRUE(boxes.done()) << c.how;
    }
    // A killed copy leaves its lock file behind, but holds nothing.
    ASSERT_TRUE(editThenKill(StoreConfig{dir.file("tmp/"), "", ""},
                             [&](ProjectStore& s) { s.OpenProject(dir.file("p.expl")); }));
    EXPECT_TRUE(fs::exists(lockFile));
    ASSERT_TRUE(other.OpenProject(dir.file("p.expl")));
    EXPECT_FALSE(other.isReadOnly());
}

TEST_F(ProjectLocks, TheCommandLineToolChangesNoHeldProjectButReadsIt) {
    holdSavedProject();
    struct Case {
        const char* args;
        int status;
    };
    // The first three commands would change the project and must stop with status 4. The rest only
    // read it, or write report.txt beside it, and exit 0.
    const Case cases[] = {
        {"read p.expl", 4},
        {"sort p.expl --table h --by number --desc", 4},
        {"delete p.expl --table h --rows 1-1", 4},
        {"info p.expl", 0},
        {"export p.expl --table h", 0},
        {"stats p.expl --table h", 0},
        {"report p.expl --table h -o report.txt", 0},
    };
    for (const auto& c : cases) {
        const CliRun r = cli(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        // The refusal names the holder as the window does, but it offers no read-only opening.
        if (c.status == 4) {
            EXPECT_NE(r.out.find("Project \"p\" is open in another copy of the program (user "),
                      std::string::npos)
                << c.args << "\n"
                << r.out;
            EXPECT_EQ(r.out.find("Open it read-only"), std::string::npos) << c.args << "\n" << r.out;
        }
    }
    EXPECT_EQ(readFile(dir.file("p.expl")), saved);

    // Once the window lets go, the tool may change it.
    store.CloseProject();
    const CliRun r = cli(dir, "delete p.expl --table h --rows 1-1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(readFile(dir.file("p.expl")), saved);
}

} // namespace
} // namespace vardo::test
