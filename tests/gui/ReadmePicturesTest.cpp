// Not a test: makes the README's pictures of the window after a demo read.
//   build/tests/test_gui --gtest_also_run_disabled_tests --gtest_filter='*ReadmePictures*'
// writes docs/window-en.png and docs/window-ru.png (VARDO_SHOTS_DIR sets the folder).
#include "GuiFixture.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <cstdlib>

namespace vardo::test {
namespace {

TEST_F(GuiTest, DISABLED_ReadmePictures) {
    // When VARDO_SHOTS_DIR is set, its value replaces the relative "docs" folder, and both
    // pictures are saved into that folder.
    const char* out = std::getenv("VARDO_SHOTS_DIR");
    const QString folder = out ? out : "docs";
    for (const char* lang : {"en", "ru"}) {
        // The first letter of the language picks the settings: "en" gives LangId=Eng and "ru"
        // gives LangId=Rus. The window size and the column widths are fixed, so the two pictures
        // come out with the same layout.
        settle(std::string("[Config]\nLangId=") + (lang[0] == 'e' ? "Eng" : "Rus") +
               "\nClockSynchro=N\n[FormMain]\nWidth=1020\nHeight=560\n"
               "HeightStringGridH=240\nWidthStringGridH_0=70\nWidthStringGridH_1=70\nWidthStringGridH_2=60\n"
               "WidthStringGridH_3=60\nWidthStringGridH_4=60\nWidthStringGridH_5=90\n");
        open("variant=1;h=24;d=9;runs=5;seed=7");
        // The demo read needs the simulated device connected, so the test waits for the link
        // first.
        ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
        // Each language sets its own nextFile, "bridge-en" or "bridge-ru", before the read starts.
        nextFile = QString::fromStdString(dir.file(std::string("bridge-") + lang));
        window->device().AGaugeReadExecute();
        window->pages()->setCurrentIndex(1);
        window->grid(ResultKind::H)->selectRow(2);
        window->memo(1)->setPlainText(lang[0] == 'e' ? "Column C3, north face"
                                                     : "Колонна C3, северная грань");
        window->show();
        // Processing events lets the shown window lay out and paint its tab, its selection and the
        // memo text before grab() copies it.
        QApplication::processEvents();
        window->grab().save(folder + "/window-" + lang + ".png");
        window->workspace().writeComments();
        window->store().SaveProject(window->store().projectFile());
        // Resetting the window makes the next language start from a new window built on the next
        // settle() call.
        window.reset();
    }
}

} // namespace
} // namespace vardo::test
