#pragma once

#include "GuiPrompt.h"

#include "app/Profile.h"
#include "device/DeviceLink.h"
#include "screen/ScreenImage.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vardo::gui {

// TfrmScreenshot: fetches the instrument's display, shows it with its frame, saves and copies it.
class ScreenshotWindow : public QDialog {
public:
    // Asks for a screen image and waits for it: how the read ended, nullopt when it did not end in time.
    using Fetch = std::function<std::optional<CommandOutcome>(int timeoutMs)>;
    using Status = std::function<void(const QString&)>;

    ScreenshotWindow(QWidget* parent, Profile& settings, std::string dataFolder, const DeviceLink& link,
                     Fetch fetch, Status status, Prompt& prompt);

    void BtnGetPictureClick();
    void RepaintScreenShot();
    void FileAutoSave();
    // Writes the picture beside the file and renames it over; the name written, empty on failure.
    std::string SaveToFile(const std::string& name);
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
    void takeImage();
    void AutoCopy(bool byHand);

    Profile& settings_;
    std::string dataFolder_;
    const DeviceLink& link_;
    Fetch fetch_;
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

    // The screen as the last completed read left it: the worker may write its buffer again at any time.
    std::vector<std::uint8_t> screen_;
    ScreenKind kind_ = ScreenKind::None;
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
