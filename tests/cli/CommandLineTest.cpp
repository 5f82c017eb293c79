/*
 * Checks start-up behaviour that needs no instrument. This covers the language chosen from the
 * locale variables, --version and --help of both programs, the manual path named in the help, and
 * how --demo finds the simulator library. Programs run under env -i, so only the variables a case
 * names reach them. run() returns the exit status and standard output, plus standard error only
 * when the command itself adds 2>&1.
 */
#include "TempDir.h"

#include "app/ProgramInfo.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace vardo::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
};

// Runs a command line in an empty environment but for what it names: no display, no VARDO_* variables.
Outcome run(const std::string& environment, const std::string& command) {
    // PATH is the only variable kept besides those in environment, which come before the command
    // so env sets them for it.
    const std::string line = "env -i PATH=/usr/bin:/bin " + environment + " " + command;
    FILE* p = ::popen(line.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = ::pclose(p);
    // A program ended by a signal reports -1 instead of an exit status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The first of LC_ALL, LC_MESSAGES and LANG that is neither null nor empty decides. A ru value
// gives Russian and anything else English, so LC_ALL=C beats a Russian LANG, and no value at all
// gives English.
TEST(CommandLine, LanguageOfTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", Language::Russian},
        {nullptr, nullptr, nullptr, Language::English},
        {"C", nullptr, "ru_RU.UTF-8", Language::English},
        {"", "ru_UA", "en_GB", Language::Russian},
        {"", "", "ru", Language::Russian},
        {nullptr, nullptr, "de_DE", Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(environmentLanguage(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

// --version and --help are answered without a display or an instrument, on standard output, with status 0.
TEST(CommandLine, VersionAndHelpNeedNoDisplay) {
    const std::string cli = "'" VARDO_CLI_PATH "'";
    const std::string gui = "'" VARDO_GUI_PATH "'";
    struct Case {
        std::string environment;
        std::string command;
        int status;
        std::string says;
    };
    // VARDO_VERSION and the path macros are string literals joined to the expected texts at
    // compile time.
    const Case cases[] = {
        {"LANG=ru_RU.UTF-8", cli + " --version", 0, "vardo-cli " VARDO_VERSION "\nПрограмма для измерителя"},
        {"LANG=en_US.UTF-8", cli + " --help", 0, "usage: vardo-cli [--lang ru|en] [--demo] COMMAND"},
        {"LANG=ru_RU.UTF-8 LC_ALL=C", cli + " --help", 0, "usage: vardo-cli"},
        {"LANG=ru_RU.UTF-8", cli + " --lang en --help", 0, "usage: vardo-cli"},
        {"LANG=en_US.UTF-8", cli + " --help --lang ru", 0, "Использование: vardo-cli"},
        {"LANG=ru_RU.UTF-8", cli + " --bogus 2>&1", 1, "Использование: vardo-cli"},
        {"LANG=C", gui + " --version", 0, "vardo " VARDO_VERSION "\nCompanion program"},
        {"LANG=ru_RU.UTF-8", gui + " --help", 0, "Использование: vardo [--demo] [ПРОЕКТ.expl]"},
        {"", gui + " --demo --help", 0, "usage: vardo [--demo] [PROJECT.expl]"},
    };
    // "--help --lang ru" still prints Russian, so the language is settled before help is printed
    // wherever --lang stands. An unknown option gives status 1 with the usage on standard error,
    // which is why that case adds 2>&1.
    for (const auto& c : cases) {
        const Outcome r = run(c.environment, c.command);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.says)) << c.command << "\n" << r.out;
    }
}

// The manual is named where the program will look for it: beside the program in the build tree.
TEST(CommandLine, HelpNamesTheManualItFinds) {
    const Outcome r = run("LANG=ru_RU.UTF-8", "'" VARDO_GUI_PATH "' --help");
    // The manual is expected at help/vardo_ru.html in the GUI program's directory, and the Russian
    // help names that path.
    const fs::path manual = fs::path(VARDO_GUI_PATH).parent_path() / "help" / "vardo_ru.html";
    EXPECT_TRUE(has(r.out, "Руководство: " + manual.string() + "\n")) << r.out;
}

// --demo finds the simulator beside the program in the build tree and in an installed layout, keeps a
// VARDO_SIM that is given and replaces a VARDO_LIBUSB that is not the simulator.
TEST(CommandLine, DemoFindsTheSimulator) {
    // Builds an installed layout, with the program in usr/bin and the simulator in usr/lib/vardo.
    // It also makes a lone copy of the program that has no simulator anywhere near it.
    TempDir dir;
    fs::create_directories(dir.file("usr/bin"));
    fs::create_directories(dir.file("usr/lib/vardo"));
    fs::create_directories(dir.file("alone"));
    fs::copy_file(VARDO_CLI_PATH, dir.file("usr/bin/vardo-cli"));
    fs::copy_file(VARDO_SIM_PATH, dir.file("usr/lib/vardo/libvardo_sim.so"));
    fs::copy_file(VARDO_CLI_PATH, dir.file("alone/vardo-cli"));
    const std::string installed = "'" + dir.file("usr/bin/vardo-cli") + "'";
    struct Case {
        std::string environment;
        std::string command;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"", "'" VARDO_CLI_PATH "' --demo version", 0, "VARDO-2 rev5.03\n"},
        {"VARDO_SIM=variant=2", "'" VARDO_CLI_PATH "' --demo version", 0, "VARDO-3 revM 2.1\n"},
        {"VARDO_LIBUSB=/nonexistent.so", installed + " --demo version --json", 0, "\"variant\":1"},
        {"VARDO_LIBUSB=/nonexistent.so LANG=C", installed + " version 2>&1", 2, "/nonexistent.so"},
        {"LANG=C", "'" + dir.file("alone/vardo-cli") + "' --demo version 2>&1", 2,
         "libvardo_sim.so was not found beside the program: " + dir.file("alone/")},
    };
    // A given VARDO_SIM is kept, since variant=2 changes the version text. Under --demo, a
    // VARDO_LIBUSB naming a missing file is replaced, but without --demo it is used and the
    // failure names the path with status 2. The lone copy fails with status 2 and names its own
    // directory.
    for (const auto& c : cases) {
        const Outcome r = run(c.environment, c.command);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.says)) << c.command << "\n" << r.out;
    }
}

} // namespace
} // namespace vardo::test
