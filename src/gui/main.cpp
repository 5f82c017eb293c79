// The VARDO desktop program.
#include "HelpWindow.h"
#include "MainWindow.h"

#include "app/DemoMode.h"
#include "app/Folders.h"
#include "app/ProgramInfo.h"
#include "device/LibUsb.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <string_view>

namespace {

// Russian and English usage texts; helpText picks one by the environment's language.
constexpr auto kUsage = vardo::makePairs(R"(Использование: vardo [--demo] [ПРОЕКТ.expl]
               vardo --version | --help

  ПРОЕКТ.expl  открыть этот проект при запуске
  --demo       работать с имитатором прибора вместо прибора на USB
  --version    показать версию программы и выйти
  --help       показать эту справку и выйти
)",
                                         R"(usage: vardo [--demo] [PROJECT.expl]
       vardo --version | --help

  PROJECT.expl  open this project at start
  --demo        work with the simulated instrument instead of one on USB
  --version     print the program's version and exit
  --help        print this help and exit
)");

// Index 0 holds the prefix put before the manual's path, and index 1 the message used when no
// manual was found.
constexpr auto kManual =
    vardo::makePairs("Руководство: ", "Manual: ", "Руководство не найдено", "The manual was not found");

// The program's own options; everything else names the project to open. "--" ends the options, so that a
// project named like one can still be opened.
struct Options {
    bool version = false;
    bool help = false;
    bool demo = false;
};

// Scans the arguments after the program name, up to the first "--". A repeated flag counts once,
// and other words are left for projectWords.
Options readOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--version") o.version = true;
        if (a == "--help" || a == "-h") o.help = true;
        if (a == "--demo") o.demo = true;
    }
    return o;
}

// The usage and where the manual was found, so that an installation can be checked without a display.
std::string helpText(vardo::Language lang, const std::string& programFolder) {
    const QString manual = vardo::gui::helpFile(QString::fromStdString(programFolder), lang);
    // When helpFile returns an empty path, the not-found message is printed, followed by that
    // empty path.
    return std::string(kUsage.get(0, lang)) + "\n" +
           std::string(kManual.get(manual.isEmpty() ? 1 : 0, lang)) + manual.toStdString() + "\n";
}

// Drops the program name, removes every --demo before the first "--", then removes that "--"
// itself. "vardo --demo -- --demo" leaves "--demo" as a project name. Words such as --help never
// get here, because main has already returned.
QStringList projectWords(QStringList arguments) {
    arguments.removeFirst();
    const qsizetype end = arguments.indexOf("--");
    for (qsizetype i = (end < 0 ? arguments.size() : end) - 1; i >= 0; --i)
        if (arguments[i] == "--demo") arguments.removeAt(i);
    arguments.removeOne("--");
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before QApplication exists: these need no display.
    const Options options = readOptions(argc, argv);
    const vardo::Language lang = vardo::environmentLanguage();
    const std::string programFolder = vardo::executableFolder();
    // fputs returns a negative value on failure, so the exit status is 1 if stdout could not be
    // written and 0 otherwise.
    if (options.help) return std::fputs(helpText(lang, programFolder).c_str(), stdout) < 0;
    if (options.version) return std::fputs(vardo::versionText("vardo", lang).c_str(), stdout) < 0;
    // Demo mode is entered before any window exists; if it fails, the reason goes to stderr and
    // the program exits with 1.
    if (options.demo && !vardo::enterDemoMode(programFolder)) {
        std::fputs(vardo::demoSimulatorMissingText(programFolder, lang).c_str(), stderr);
        return 1;
    }

    // Built only after the options that need no display have been answered.
    QApplication app(argc, argv);
    app.setApplicationName("VARDO");
    app.setDesktopFileName("vardo");

    vardo::gui::MainWindowOptions windowOptions;
    windowOptions.programFolder = programFolder;
    windowOptions.dataFolders = vardo::dataFolderCandidates();
    windowOptions.oldDataFolder = windowOptions.programFolder + "Data/";
    windowOptions.oldSettingsFile = windowOptions.programFolder + "Vardo.ini";
    windowOptions.libusbPath = vardo::defaultLibUsbPath();
    windowOptions.storeConfig = vardo::defaultStoreConfig(windowOptions.programFolder);
    vardo::gui::MainWindow window(windowOptions);
    window.show();
    // The window is shown before the command-line project is opened.
    window.openFromCommandLine(projectWords(app.arguments()));
    return app.exec();
}
