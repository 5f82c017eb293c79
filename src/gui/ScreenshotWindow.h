#pragma once

#include "GuiPrompt.h"

#include "app/Profile.h"
#include "device/DeviceEvents.h"
#include "device/DeviceLink.h"
#include "screen/ScreenImage.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vardo::gui {

// TfrmScreenshot: fetches the instrument's display, shows it with its frame, saves and copies it.
class ScreenshotWindow : public QDialog {
public:
    // Asks for a screen image and waits for it: true when the read completed in time.
    using Wait = std::function<bool(int timeoutMs)>;
    using Status = std::function<void(const QString&)>;

    ScreenshotWindow(QWidget* parent, Profile& settings, std::string dataFolder, DeviceLink& link,
                     DeviceEvents& events, Wait wait, Status status, Prompt& prompt);

    void BtnGetPictureClick();
    void RepaintScreenShot();
    void FileAutoSave();
    void SaveToFile(const std::string& name);
    void BtnDeleteClick();
    const QImage& picture() const { return image_; }
    const QString& lastAutoFile() const { return lastAutoFile_; }
    std::string defaultExtension() const;
    void setFileType(int index);
    void setDouble(bool on);

    // Test seam: the file dialog for saving by hand.
    std::function<QString(const QString& initial)> saveDialog;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void showPicture(const Picture& p);
    void AutoCopy(bool byHand);

    Profile& settings_;
    std::string dataFolder_;
    DeviceLink& link_;
    DeviceEvents& events_;
    Wait wait_;
    Status status_;
    Prompt& prompt_;

    QLabel* pictureLabel_;
    QLabel* lblFileName_;
    QCheckBox* cbDouble_;
    QComboBox* cbFileType_;
    QCheckBox* cbAutoInc_;
    QCheckBox* cbAutoCopy_;
    QCheckBox* cbAutoSave_;
    QPushButton* btnGet_;
    QPushButton* btnClose_;

    DotMatrix dots_{};
    QImage image_;
    std::array<bool, 6> saved_{}; // by file type and size
    bool copied_ = false;
    bool creating_ = true;
    bool waiting_ = false;
    std::uint32_t ink_ = kDefaultInkColorRef;
    std::uint32_t background_ = kDefaultBackgroundColorRef;
    QString lastAutoFile_;
};

} // namespace vardo::gui
