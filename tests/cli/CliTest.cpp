/*
 * Runs the vardo-cli program as a child process through the shell and checks its exit status and
 * combined output. The USB library is replaced by the simulator named in VARDO_LIBUSB and
 * configured by the VARDO_SIM text. The tests cover reading into a project twice, info and export,
 * the exit status for each kind of failure, screenshots and EEPROM dumps, and a write that cannot
 * finish leaving the earlier file whole. Each test passes its own TempDir as the working
 * directory, so relative names such as demo.expl are created there.
 */
#include "TempDir.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vector>

namespace vardo::test {
namespace {

struct CliRun {
    int status;
    std::string out;
};

// Runs vardo-cli against the simulator with the given simulator settings; shell runs first (a limit).
CliRun cli(const std::string& sim, const std::string& args, const std::string& cwd,
           const std::string& shell = "") {
    // The line changes into the directory, runs the optional shell prefix, sets the environment,
    // then starts the program. Since the prefix runs in the same shell, a ulimit it sets applies
    // to the program. VARDO_SIM_PATH and VARDO_CLI_PATH are string literals joined to the text at
    // compile time. LC_ALL=C makes the texts English, and 2>&1 captures standard error too.
    const std::string cmd = "cd '" + cwd + "' && " + shell +
                            " VARDO_LIBUSB='" VARDO_SIM_PATH "' VARDO_SIM='" + sim +
                            "' LC_ALL=C '" VARDO_CLI_PATH "' " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    // fread returns 0 only at the end of the output, which ends the loop.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = ::pclose(p);
    // A program ended by a signal gives -1, so a crash never passes as an exit status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Cli, ReadTwiceInfoAndExport) {
    TempDir dir;
    // The simulator holds 3 H records, 2 D records and one scan run. The first read adds all of
    // them to the new project.
    const CliRun first = cli("variant=1;h=3;d=2;runs=1", "read demo.expl --json", dir.path());
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("\"variant\":1"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\"H\":{\"read\":3,\"added\":3,\"matched\":0}"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\"complete\":true"), std::string::npos);
    // The second read into the same project finds every record already there, so the D records are
    // all matched and none added.
    const CliRun second = cli("variant=1;h=3;d=2;runs=1", "read demo.expl --json", dir.path());
    EXPECT_NE(second.out.find("\"D\":{\"read\":2,\"added\":0,\"matched\":2}"), std::string::npos)
        << second.out;

    // With an empty simulator configuration, info reads only the project file written by the reads
    // above.
    const CliRun info = cli("", "info demo.expl --json", dir.path());
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("{\"counts\":{\"H\":3,\"D\":2,\"Scan\":"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"scan_runs\":1,\"comment\":\"\"}"), std::string::npos) << info.out;

    // --lang ru overrides the LC_ALL=C set by cli. The H table gets three lines, each ended by CR
    // LF.
    const CliRun table = cli("", "--lang ru export demo.expl --table h -o h.txt", dir.path());
    EXPECT_EQ(table.status, 0) << table.out;
    const std::string text = readFile(dir.file("h.txt"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Tabs are counted only up to the first '\r': five tabs on the first line mean six columns.
    EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<long>(text.find('\r')), '\t'), 5);
}

TEST(Cli, ExitStatusTellsWhatWentWrong) {
    TempDir dir;
    writeFile(dir.file("bad.expl"), "garbage!!");
    struct Case {
        const char* sim;
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"", "", 1, "usage"},
        {"", "export x.expl --table q", 1, "usage"},
        {"", "screenshot shot.gif", 1, "usage"},
        {"present=0", "version", 2, "Instrument not found"},
        {"variant=1;badcrc=map", "read p.expl --json", 3, "\"complete\":false"},
        {"", "info bad.expl", 4, "Project file is damaged"},
        {"variant=0", "set-clock", 3, "not supported"},
    };
    // All cases share one directory holding bad.expl. The statuses seen are 1 for usage errors
    // (including an unknown export table or a .gif screenshot), 2 for no instrument, 3 for a
    // failed or unsupported instrument command, and 4 for a damaged project.
    for (const auto& c : cases) {
        const CliRun r = cli(c.sim, c.args, dir.path());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Cli, VersionScreenshotAndEeprom) {
    TempDir dir;
    const CliRun v = cli("variant=2", "version --json", dir.path());
    // --json prints exactly one line; variant 2 reports this version text.
    EXPECT_EQ(v.out, "{\"version\":\"VARDO-3 revM 2.1\",\"variant\":2}\n");
    for (const char* name : {"s.png", "s.bmp", "s.jpg"}) {
        const CliRun s = cli("variant=0", std::string("screenshot ") + name, dir.path());
        EXPECT_EQ(s.status, 0) << s.out;
        EXPECT_GT(readFile(dir.file(name)).size(), 100u) << name;
    }
    // A BMP file begins with "BM", so the .bmp name chose that format.
    EXPECT_EQ(readFile(dir.file("s.bmp")).substr(0, 2), "BM");
    const CliRun e = cli("variant=1;eeprom=128:3", "eeprom dump.bin", dir.path());
    EXPECT_EQ(e.status, 0) << e.out;
    // The dump size is 128 × 3 = 384 bytes, from the simulator setting eeprom=128:3.
    EXPECT_EQ(readFile(dir.file("dump.bin")).size(), 384u);
}

// A failure is told in its own words: never the text of a step that went well before it.
TEST(Cli, AFailureIsNamedNeverASuccessText) {
    TempDir dir;
    struct Case {
        const char* sim;
        const char* args;
        int status;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {"variant=1;timeout=4", "read p.expl", 3, "(DataRd): LibUsb: Time-out",
         "is connected to the USB port"},
        {"variant=2;badcrc=segment:5", "screenshot s.png", 3, "Screenshot not read: CRC16 Error",
         "Screenshot readed"},
        {"variant=1;eeprom=256:4;timeout=4", "eeprom e.bin", 3, "(EEPROMRd): LibUsb: Time-out", "Reading"},
        {"variant=1;eeprom=256:4;timeout=6", "eeprom e.bin", 3, "(EEPROMRd): LibUsb: Time-out", "Reading"},
    };
    // Each run must exit with its status and name its failure. It must also never print the
    // success text of an earlier step, such as the connection message before a read times out.
    for (const auto& c : cases) {
        const CliRun r = cli(c.sim, c.args, dir.path());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find(c.never), std::string::npos) << c.args << "\n" << r.out;
    }
}

// A file size limit stands in for a full disk: the picture or dump of an earlier run stays whole.
TEST(Cli, AFileThatCannotBeWrittenWholeLeavesThePreviousOne) {
    TempDir dir;
    writeFile(dir.file("s.bmp"), "previous picture");
    writeFile(dir.file("e.bin"), "previous dump");
    writeFile(dir.file("e.bin.tmp"), "not ours");
    // trap '' XFSZ ignores the file-size signal, so a write past the limit fails with an error
    // instead of killing the program. ulimit -f 4 caps every file the program writes at four
    // blocks.
    const std::string limit = "trap '' XFSZ; ulimit -f 4;";
    const CliRun s = cli("variant=1", "screenshot s.bmp", dir.path(), limit);
    // Status 4 is the file error, and the screenshot is larger than the limit allows.
    EXPECT_EQ(s.status, 4) << s.out;
    EXPECT_EQ(readFile(dir.file("s.bmp")), "previous picture");
    const CliRun e = cli("variant=1;eeprom=256:64", "eeprom e.bin", dir.path(), limit);
    EXPECT_EQ(e.status, 4) << e.out;
    EXPECT_EQ(readFile(dir.file("e.bin")), "previous dump");
    // A file already named e.bin.tmp is neither used nor removed, so the temporary file the
    // program writes has another name.
    EXPECT_EQ(readFile(dir.file("e.bin.tmp")), "not ours");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // After both failures the directory holds only the three files the test wrote.
    EXPECT_EQ(names, (std::vector<std::string>{"e.bin", "e.bin.tmp", "s.bmp"})) << "nothing left behind";
}

} // namespace
} // namespace vardo::test
