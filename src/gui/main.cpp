// The VARDO desktop program.
#include "MainWindow.h"

#include "app/Folders.h"
#include "device/LibUsb.h"

#include <QApplication>
#include <QLocale>
#include <unistd.h>

namespace {

std::string programFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string path(buf, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("VARDO");

    vardo::gui::MainWindowOptions options;
    options.programFolder = programFolder();
    options.dataFolders = vardo::dataFolderCandidates();
    options.oldDataFolder = options.programFolder + "Data/";
    options.oldSettingsFile = options.programFolder + "Vardo.ini";
    options.libusbPath = vardo::defaultLibUsbPath();
    options.storeConfig = vardo::defaultStoreConfig(options.programFolder);
    vardo::gui::MainWindow window(options);
    window.show();
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    window.openFromCommandLine(arguments);
    return app.exec();
}
