// Writes the window's icon as PNG files for the desktop's icon theme: DIR/NxN/apps/vardo.png for each size.
#include "Icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

namespace {

// The USB instrument, the picture the window shows as its own icon.
constexpr int kWindowIcon = 3;

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: vardo_render_icons DIR SIZE...\n", stderr);
        return 1;
    }
    // Runs during the build, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QString("%1/%2x%2/apps").arg(root).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !vardo::gui::iconPixmap(kWindowIcon, size).save(folder + "/vardo.png", "PNG")) {
            std::fprintf(stderr, "cannot write the %s icon in %s\n", argv[i], argv[1]);
            return 1;
        }
    }
    return 0;
}
