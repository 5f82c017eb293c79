// vardo-cli: the program's core without windows.
#include "AnalysisCommands.h"
#include "CliSupport.h"
#include "CliTexts.h"
#include "DeviceFailure.h"
#include "EditCommands.h"
#include "ExitCodes.h"
#include "ImageFile.h"
#include "Json.h"
#include "ReadReport.h"
#include "ReportCommand.h"

#include "app/DemoMode.h"
#include "app/ProgramInfo.h"
#include "app/Prompt.h"
#include "device/DeviceSession.h"
#include "io/File.h"
#include "project/ProjectStore.h"
#include "screen/ScreenImage.h"
#include "workspace/CellTexts.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <vector>

namespace vardo::cli {
namespace {

// Printed to stdout for --help and to stderr after a usage error, when the usage language is not
// Russian.
const char* kUsage = R"(usage: vardo-cli [--lang ru|en] [--demo] COMMAND [ARGS]
       vardo-cli --version | --help

  read PROJECT.expl [--json]     read the instrument's results into PROJECT (created when missing)
  info PROJECT.expl [--json]     what PROJECT holds
  export PROJECT.expl --table h|d|scan [--format tsv|csv] [-o FILE]
                                 a table: tsv as "Copy table to clipboard" gives it (the default),
                                 csv as a file for spreadsheets (UTF-8, titles, comments)
  stats PROJECT.expl --table h|d|scan [--rows FIRST-LAST] [--min-cover MM] [--json]
                                 cover statistics of a table or its rows FIRST-LAST (from 1; scan: runs)
  report PROJECT.expl --table h|d|scan -o FILE.pdf|.html|.txt|.png|.jpg|.bmp [--rows FIRST-LAST]
         [--comments] [--no-project-comment] [--screen-widths] [--paper a4|letter] [--no-page-breaks]
         [--statistics]
                                 the table's report as the window prints it (pictures: a file a page)
  sort PROJECT.expl --table h|d|scan --by date|time|number|d|h|rebar|key [--desc] [--rows FIRST-LAST]
                                 sort a table or its rows FIRST-LAST (from 1; scan: runs) and save
  delete PROJECT.expl --table h|d|scan --rows FIRST-LAST
                                 delete rows FIRST-LAST (from 1; scan: runs) and save
  version [--json]               the instrument's version text and protocol variant
  set-clock                      set the instrument's clock from the local time
  screenshot FILE                the instrument's display as .png, .bmp or .jpg
  eeprom FILE                    dump the instrument's EEPROM to FILE

  --lang ru|en                   the language of the messages
  --demo                         work with the simulated instrument instead of one on USB
  --version                      print the program's version and exit
  --help                         print this help and exit

Environment: VARDO_LIBUSB = the library with the libusb 0.1 API (default libusb-0.1.so.4).
Exit status: 0 success, 1 usage, 2 instrument not found, 3 transfer or protocol failure,
4 file error.
)";

// Chosen instead of kUsage when the usage language is Russian.
const char* kUsageRu = R"(Использование: vardo-cli [--lang ru|en] [--demo] КОМАНДА [АРГУМЕНТЫ]
               vardo-cli --version | --help

  read ПРОЕКТ.expl [--json]      считать результаты прибора в ПРОЕКТ (создаётся, если его нет)
  info ПРОЕКТ.expl [--json]      что содержит ПРОЕКТ
  export ПРОЕКТ.expl --table h|d|scan [--format tsv|csv] [-o ФАЙЛ]
                                 таблица: tsv — как её даёт «Копировать таблицу в буфер обмена»
                                 (по умолчанию), csv — файл для электронных таблиц (UTF-8, заголовки,
                                 комментарии)
  stats ПРОЕКТ.expl --table h|d|scan [--rows ПЕРВАЯ-ПОСЛЕДНЯЯ] [--min-cover ММ] [--json]
                                 статистика защитного слоя таблицы или её строк ПЕРВАЯ-ПОСЛЕДНЯЯ
                                 (с 1; scan: серии)
  report ПРОЕКТ.expl --table h|d|scan -o ФАЙЛ.pdf|.html|.txt|.png|.jpg|.bmp [--rows ПЕРВАЯ-ПОСЛЕДНЯЯ]
         [--comments] [--no-project-comment] [--screen-widths] [--paper a4|letter] [--no-page-breaks]
         [--statistics]
                                 отчет по таблице, как его печатает окно (рисунки: файл на страницу)
  sort ПРОЕКТ.expl --table h|d|scan --by date|time|number|d|h|rebar|key [--desc] [--rows ПЕРВАЯ-ПОСЛЕДНЯЯ]
                                 отсортировать таблицу или её строки ПЕРВАЯ-ПОСЛЕДНЯЯ (с 1; scan: серии)
                                 и сохранить
  delete ПРОЕКТ.expl --table h|d|scan --rows ПЕРВАЯ-ПОСЛЕДНЯЯ
                                 удалить строки ПЕРВАЯ-ПОСЛЕДНЯЯ (с 1; scan: серии) и сохранить
  version [--json]               текст версии прибора и вариант протокола
  set-clock                      установить часы прибора по местному времени
  screenshot ФАЙЛ                изображение экрана прибора в .png, .bmp или .jpg
  eeprom ФАЙЛ                    записать EEPROM прибора в ФАЙЛ

  --lang ru|en                   язык сообщений
  --demo                         работать с имитатором прибора вместо прибора на USB
  --version                      показать версию программы и выйти
  --help                         показать эту справку и выйти

Окружение: VARDO_LIBUSB = библиотека с API libusb 0.1 (по умолчанию libusb-0.1.so.4).
Код завершения: 0 успех, 1 ошибка в командной строке, 2 прибор не найден, 3 ошибка передачи
или протокола, 4 ошибка файла.
)";

// The options before the command, in any order. --lang sets the language of every text; without it the
// usage and the version speak the environment's language, the commands English.
struct LeadingOptions {
    bool help = false;
    bool version = false;
    bool demo = false;
    // Tells main to use the current language for usage and version instead of the environment's.
    bool langGiven = false;
    // Set by the first word starting with '-' that is not known, which also stops the scan there.
    bool bad = false;
};

// Advances i past the leading options, leaving it at the command or at the bad word; --lang sets
// the current language at once, while it is read.
LeadingOptions readLeadingOptions(const std::vector<std::string>& words, std::size_t& i) {
    LeadingOptions o;
    // Stops at the first word not starting with '-', so options after the command are left for the
    // command.
    for (; i < words.size() && words[i].starts_with("-"); ++i) {
        const std::string& w = words[i];
        if (w == "--help" || w == "-h") {
            o.help = true;
        } else if (w == "--version") {
            o.version = true;
        } else if (w == "--demo") {
            o.demo = true;
        } else if (w == "--lang" && i + 1 < words.size() && (words[i + 1] == "ru" || words[i + 1] == "en")) {
            // ++i consumes the language word so the loop does not read it as an option.
            setCurrentLanguage(words[++i] == "ru" ? Language::Russian : Language::English);
            o.langGiven = true;
        } else {
            o.bad = true;
            break;
        }
    }
    return o;
}

// Holds the arguments of the commands main handles itself; positional gets each word that does not
// start with '-'.
struct Args {
    std::vector<std::string> positional;
    bool json = false;
    std::string table;
    std::string output;
};

// The failure text is the one the device link holds at the time of the call.
int failDevice(CommandOutcome outcome, const DeviceSession& device) {
    return reportDeviceFailure(outcome, device.link().failureText(), stderr);
}

// The library must load, or nothing can be found: say which one and why.
bool libraryLoads() {
    const std::string path = defaultLibUsbPath();
    // RTLD_NOW resolves every symbol at load, so a library lacking some also fails here; the
    // handle is closed right after, as this only checks that loading works.
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        // The dlerror text is added only when there is one.
        std::cerr << cliText(clitext::CannotLoad) << path << (why ? std::string(": ") + why : "") << "\n";
        return false;
    }
    ::dlclose(lib);
    return true;
}

struct NullView : ProjectView {};

// The store takes prompt, view and viewState by reference, and members are built in declaration
// order, so they must stay declared before store.
struct Store {
    ConsolePrompt prompt;
    NullView view;
    ViewState viewState;
    ProjectStore store{prompt, view, viewState, defaultStoreConfig("")};
    // With Refuse, opening a project that is locked fails instead of going ahead.
    Store() { store.setWhenLocked(WhenLocked::Refuse); } // a project open in a window is not changed
    ~Store() { store.RemoveTempDir(); }
};

int cmdRead(const Args& a) {
    if (a.positional.size() != 1) return Usage;
    const std::string& path = a.positional[0];
    Store s;
    // read creates a project that does not exist yet and opens one that does.
    const bool exists = fileExists(path);
    if (!(exists ? s.store.OpenProject(path) : s.store.CreateProject(path))) return FileProblem;
    // The project is opened or created before the library check, so a file problem is reported
    // ahead of a missing library.
    if (!libraryLoads()) return NotFound;
    WorkerOptions options;
    // No start delay before the worker begins.
    options.startDelay = std::chrono::milliseconds(0);
    DeviceSession device(defaultLibUsbPath(), options);
    const CommandOutcome connected = device.connect();
    if (connected != CommandOutcome::Done) return failDevice(connected, device);

    // Cleared before any record arrives, so the report counts only this read.
    s.store.clearCounters();
    // Each record the device reports is merged into the store as it arrives; the second handler
    // clears the counters again.
    device.onRecord([&](const ResultRecord& r) { s.store.CheckNewResult(r); },
                    [&] { s.store.clearCounters(); });
    // A read that outlives this wait ends the worker before run returns: what is saved below is all
    // that was merged, and nothing merges any more.
    const CommandOutcome outcome = device.run(DeviceCommand::DataRd, std::chrono::minutes(10));
    // Called after the run and before the save, so the saved project includes its result.
    s.store.ArchScanIndCreate();
    // What was merged before a failure is kept.
    if (!s.store.SaveProject(path)) return FileProblem;

    // Filled only after a successful save, so the summary describes what is on disk.
    ReadReport report;
    report.outcome = outcome;
    report.failureText = device.link().failureText();
    report.counters = s.store.counters();
    report.version = device.link().versionText();
    report.variant = device.link().variant;
    report.json = a.json;
    return reportRead(report, stdout, stderr);
}

int cmdInfo(const Args& a) {
    if (a.positional.size() != 1) return Usage;
    Store s;
    // info only reads; a locked project can still be shown.
    if (!s.store.OpenProject(a.positional[0], OpenFor::Reading)) return FileProblem;
    const ProjectHeader& h = s.store.header();
    const auto comment = s.store.comments().read(kNoteSection, kNoteKey);
    // An unreadable comment fails the whole command with FileProblem, and nothing is printed.
    if (!comment) {
        std::cerr << cliText(clitext::CommentsUnreadable) << "\n";
        return FileProblem;
    }
    if (a.json) {
        // The comment is escaped through jsonString; the counts come from the project header and
        // the run count from the store.
        std::printf("{\"counts\":{\"H\":%u,\"D\":%u,\"Scan\":%u},\"scan_runs\":%u,\"comment\":%s}\n",
                    h.CountH, h.CountD, h.CountScan, s.store.scanRunCount(), jsonString(*comment).c_str());
    } else {
        // The scan run count follows the Scan count in parentheses.
        std::printf("H: %u\nD: %u\nScan: %u (%u)\n%s\n", h.CountH, h.CountD, h.CountScan,
                    s.store.scanRunCount(), comment->c_str());
    }
    return Ok;
}

// Checks the library, connects and only then runs body; every command but eeprom keeps the default
// EEPROM path.
int withDevice(const std::function<int(DeviceSession&)>& body, std::string eepromPath = "EEPROM.bin") {
    if (!libraryLoads()) return NotFound;
    WorkerOptions options;
    options.startDelay = std::chrono::milliseconds(0);
    options.eepromPath = std::move(eepromPath);
    DeviceSession device(defaultLibUsbPath(), options);
    const CommandOutcome connected = device.connect();
    // A failed connect returns its status without calling body.
    if (connected != CommandOutcome::Done) return failDevice(connected, device);
    return body(device);
}

int cmdVersion(const Args& a) {
    return withDevice([&](DeviceSession& device) {
        const std::string v = device.link().versionText();
        if (a.json)
            std::printf("{\"version\":%s,\"variant\":%d}\n", jsonString(v).c_str(),
                        device.link().variant.load());
        else
            std::printf("%s\n", v.c_str());
        return static_cast<int>(Ok);
    });
}

int cmdSetClock(const Args&) {
    return withDevice([&](DeviceSession& device) {
        // A clock set that does not finish within 10 seconds is reported as a device failure.
        const CommandOutcome o = device.run(DeviceCommand::SetTime, std::chrono::seconds(10));
        if (o != CommandOutcome::Done) return failDevice(o, device);
        // Prints the worker's last status text after a successful set.
        std::printf("%s\n", device.lastStatus().c_str());
        return static_cast<int>(Ok);
    });
}

int cmdScreenshot(const Args& a) {
    // The extension is checked before connecting, so an unsupported file name is a usage error and
    // the instrument is not contacted.
    if (a.positional.size() != 1 || !isPictureExtension(a.positional[0])) return Usage;
    return withDevice([&](DeviceSession& device) {
        // Cleared before the read, so the length checked afterwards is set by this read.
        device.link().imageLength = 0;
        const CommandOutcome o = device.run(DeviceCommand::ScreenshotRd, std::chrono::seconds(30));
        if (o != CommandOutcome::Done) return failDevice(o, device);
        DeviceLink& link = device.link();
        const ScreenKind kind = screenKind(link.imageLength, link.variant);
        // An image length screenKind does not recognise counts as an integrity failure of the
        // transfer.
        if (kind == ScreenKind::None) return failDevice(CommandOutcome::IntegrityFailure, device);
        // Monochrome screens go through FillLCDMatrix and are drawn with the default ink and
        // background colours; the other kinds are rendered from the raw image bytes.
        const Picture picture = kind == ScreenKind::Monochrome
                                    ? renderMonochrome(FillLCDMatrix(link.image.data()), false,
                                                       kDefaultInkColorRef, kDefaultBackgroundColorRef)
                                    : renderColour(link.image.data(), kind, false);
        // writePicture replaces the file only once the new picture is whole, so a failed write
        // leaves an old file as it was.
        if (!writePicture(picture, a.positional[0])) {
            std::cerr << cliText(clitext::CannotWrite) << a.positional[0] << "\n";
            return static_cast<int>(FileProblem);
        }
        return static_cast<int>(Ok);
    });
}

int cmdEeprom(const Args& a) {
    if (a.positional.size() != 1) return Usage;
    // The file path goes into WorkerOptions as the EEPROM path, so the worker writes the dump
    // there.
    return withDevice(
        [&](DeviceSession& device) {
            // A dump that does not finish within 5 minutes is reported as a device failure.
            const CommandOutcome o = device.run(DeviceCommand::EEPROMRd, std::chrono::minutes(5));
            return o == CommandOutcome::Done ? static_cast<int>(Ok) : failDevice(o, device);
        },
        a.positional[0]);
}

} // namespace
} // namespace vardo::cli

int main(int argc, char** argv) {
    using namespace vardo;
    using namespace vardo::cli;
    std::vector<std::string> words(argv + 1, argv + argc);
    // English is set before the options are read, so commands speak English unless --lang comes
    // first.
    setCurrentLanguage(Language::English);
    std::size_t i = 0;
    const LeadingOptions lead = readLeadingOptions(words, i);
    // Without --lang, usage and version follow the environment's language.
    const Language usageLang = lead.langGiven ? currentLanguage() : environmentLanguage();
    const char* usage = usageLang == Language::Russian ? kUsageRu : kUsage;
    // --help returns 0 when the text was written and 1 when fputs failed; it wins over --version
    // and over a bad option that comes after it.
    if (lead.help) return std::fputs(usage, stdout) < 0;
    if (lead.version) return std::fputs(versionText("vardo-cli", usageLang).c_str(), stdout) < 0;
    // The comma operator prints the usage to stderr and then returns Usage.
    if (lead.bad) return std::fputs(usage, stderr), Usage;
    // --demo needs the simulator beside the executable; without it the status is NotFound, as for
    // a missing instrument.
    if (lead.demo && !enterDemoMode(executableFolder())) {
        std::fputs(demoSimulatorMissingText(executableFolder(), usageLang).c_str(), stderr);
        return NotFound;
    }
    // Options without a command are a usage error.
    if (i >= words.size()) return std::fputs(usage, stderr), Usage;
    const std::string command = words[i++];
    // These commands parse their own words after the command; main only prints the usage when one
    // returns Usage.
    if (isEditCommand(command)) {
        // The cast to long makes i a signed iterator offset.
        const int code = runEditCommand(command, {words.begin() + static_cast<long>(i), words.end()});
        if (code == Usage) std::fputs(usage, stderr);
        return code;
    }
    if (isReportCommand(command)) {
        const int code = runReportCommand({words.begin() + static_cast<long>(i), words.end()});
        if (code == Usage) std::fputs(usage, stderr);
        return code;
    }
    if (isAnalysisCommand(command)) {
        const int code = runAnalysisCommand(command, {words.begin() + static_cast<long>(i), words.end()});
        if (code == Usage) std::fputs(usage, stderr);
        return code;
    }
    Args a;
    // Options may appear anywhere among the words after the command.
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--json")
            a.json = true;
        else if (w == "--table" && i + 1 < words.size())
            a.table = words[++i];
        else if (w == "-o" && i + 1 < words.size())
            a.output = words[++i];
        else if (!w.empty() && w[0] == '-')
            return std::fputs(usage, stderr), Usage;
        else
            a.positional.push_back(w);
    }
    // Starts as Usage, so an unknown command, and version or set-clock given positional words, all
    // end with the usage text.
    int code = Usage;
    if (command == "read")
        code = cmdRead(a);
    else if (command == "info")
        code = cmdInfo(a);
    else if (command == "version" && a.positional.empty())
        code = cmdVersion(a);
    else if (command == "set-clock" && a.positional.empty())
        code = cmdSetClock(a);
    else if (command == "screenshot")
        code = cmdScreenshot(a);
    else if (command == "eeprom")
        code = cmdEeprom(a);
    // Also prints the usage when a command such as read, info or screenshot returns Usage for its
    // arguments.
    if (code == Usage) std::fputs(usage, stderr);
    return code;
}
