/*
 * These tests drive the screenshot window against the simulated device: fetching a picture, saving
 * it automatically under the fixed name "Screenshot" with the chosen type, doubling its size,
 * numbering hand-typed names and deleting the saved files. Each test first waits for the device
 * link, then opens the window through the screenshot action. An automatic save records its file in
 * lastAutoFile and is skipped when the type and size have not changed. The second test shows that
 * a failed save records nothing, so the next automatic save tries again.
 */
#include "GuiFixture.h"

#include "ScreenshotWindow.h"

#include "StatusBar.h"

#include <QAction>

namespace vardo::test {
namespace {

TEST_F(GuiTest, TheScreenshotWindowFetchesSavesOncePerTypeAndSizeAndNumbersNames) {
    // AutoCopy=N keeps the test's settings off the automatic copy.
    settle("[Config]\nLangId=Eng\nClockSynchro=N\n[Screenshot]\nAutoCopy=N\n");
    open("variant=1");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    window->device().AScreenshotExecute();
    auto* shot = window->findChild<gui::ScreenshotWindow*>();
    ASSERT_NE(shot, nullptr);
    shot->BtnGetPictureClick();
    const std::string data = window->dataFolder();
    // A fetched picture is 244 by 324 pixels; doubling it gives 488 by 648.
    EXPECT_EQ(shot->picture().size(), QSize(244, 324));
    EXPECT_TRUE(fileExists(data + "Screenshot.png")) << "automatic save under the fixed name";
    EXPECT_EQ(window->generalStatus(),
              QString::fromStdString("The screen image is saved into a file \"" + data + "Screenshot.png\""));

    shot->RepaintScreenShot();
    // Repainting with the same type and size does not save again, so lastAutoFile stays empty.
    EXPECT_TRUE(shot->lastAutoFile().isEmpty()) << "not twice in the same type and size";
    // A new seed changes the simulated display, so the next fetch must return a different picture.
    sim.configure("variant=1;seed=9"); // another display: a second fetch must wait for it
    const QImage first = shot->picture();
    shot->BtnGetPictureClick();
    EXPECT_NE(shot->picture(), first);
    // File type 2 is JPEG, stored as ".jpg". A repaint with the new type saves Screenshot.jpg.
    shot->setFileType(2);
    shot->RepaintScreenShot();
    EXPECT_TRUE(fileExists(data + "Screenshot.jpg"));
    shot->setDouble(true);
    EXPECT_EQ(shot->picture().size(), QSize(488, 648));
    EXPECT_EQ(window->settings().readString("Screenshot", "Double", ""), "Yes");
    EXPECT_EQ(window->settings().readString("Screenshot", "FileType", ""), ".jpg");

    window->settings().writeBool("Screenshot", "AutoInc", true);
    shot->SaveToFile(dir.file("hand.txt"));
    // With AutoInc on and JPEG chosen, the name "hand.txt" comes out as "hand.txt.jpg".
    EXPECT_TRUE(fileExists(dir.file("hand.txt.jpg")));

    prompt.expect("Delete screenshot(s)?", Answer::Yes);
    shot->BtnDeleteClick();
    EXPECT_FALSE(fileExists(data + "Screenshot.png"));
    EXPECT_EQ(window->generalStatus(), "The screenshot files have been deleted");
    // With no files left to delete, the window asks no question; prompt expects none.
    shot->BtnDeleteClick(); // nothing left: no question
}

} // namespace
} // namespace vardo::test

namespace vardo::test {
namespace {

TEST_F(GuiTest, AFailedScreenshotSaveIsNotTakenForSavedAndIsTriedAgain) {
    settle("[Config]\nLangId=Eng\nClockSynchro=N\n[Screenshot]\nAutoCopy=N\nAutoSave=N\n");
    open("variant=1");
    ASSERT_TRUE(waitFor([&] { return window->deviceLink().connected.load(); }));
    window->device().AScreenshotExecute();
    auto* shot = window->findChild<gui::ScreenshotWindow*>();
    ASSERT_NE(shot, nullptr);
    // Any save dialog answers with an empty name, as if cancelled.
    shot->saveDialog = [](const QString&) { return QString(); };
    // Before a picture has been fetched, SaveToFile returns an empty string and writes nothing.
    EXPECT_EQ(shot->SaveToFile(dir.file("early.png")), "") << "nothing to save before a picture exists";
    EXPECT_FALSE(fileExists(dir.file("early.png")));

    shot->BtnGetPictureClick();
    ASSERT_FALSE(shot->picture().isNull());
    const std::string data = window->dataFolder();
    // A folder already takes the file name, so the automatic save fails with "Can't save file".
    std::filesystem::create_directories(data + "Screenshot.png"); // the name is taken: the save fails
    prompt.expect("Can't save file");
    window->settings().writeString("Screenshot", "AutoSave", "Y");
    window->status().setGeneral("");
    shot->FileAutoSave();
    EXPECT_TRUE(prompt.done());
    // The failed save does not count as saved: lastAutoFile stays empty and the status does not
    // report a save.
    EXPECT_TRUE(shot->lastAutoFile().isEmpty());
    EXPECT_FALSE(window->generalStatus().contains("saved into"));

    std::filesystem::remove(data + "Screenshot.png");
    shot->FileAutoSave(); // tried again, not skipped as already saved
    // With the folder removed, the next automatic save runs and writes the file.
    EXPECT_TRUE(fileExists(data + "Screenshot.png"));

    shot->setFileType(2); // JPEG chosen, "my.png" typed
    // With JPEG chosen, the typed ".png" is replaced, and the returned path is my.jpg.
    EXPECT_EQ(shot->SaveToFile(dir.file("my.png")), dir.file("my.jpg"));
    EXPECT_TRUE(fileExists(dir.file("my.jpg")));
}

} // namespace
} // namespace vardo::test
