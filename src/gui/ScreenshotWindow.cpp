/*
 * Runs a dialog that reads the instrument's screen image through the fetch callback, draws it, and
 * copies it or writes it to a file on request or automatically. When a fetch ends Done, takeImage
 * copies the raw bytes from the device link and works out the screen kind. RepaintScreenShot then
 * renders those bytes with the current size and colours and, when the Auto boxes are ticked, saves
 * and copies the new picture. Every option is read from and written back to the Screenshot section
 * of the profile; the handlers skip that while creating_ is set. waiting_ keeps a second fetch and
 * closing the window out while a read runs.
 */
#include "ScreenshotWindow.h"

#include "Dialogs.h"

#include "app/SettingsKeys.h"
#include "screen/ScreenshotFiles.h"
#include "text/Messages.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {

// Chooses between two literal texts by the current language; used for texts that have no message
// id.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
QString m(int k) {
    return QString::fromUtf8(messageText(k).data());
}

// The packed colour keeps red in its lowest byte, green in the next and blue in the third. toRef
// packs the same way, so the two undo each other for values whose top byte is zero.
QColor fromRef(std::uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
std::uint32_t toRef(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// Copies the picture into a 32-bit image pixel by pixel, one scan line at a time.
QImage toImage(const Picture& p) {
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x)
            line[x] = p.at(x, y);
    }
    return image;
}

} // namespace

ScreenshotWindow::ScreenshotWindow(QWidget* parent, Profile& settings, std::string dataFolder,
                                   const DeviceLink& link, Fetch fetch, Status status, Prompt& prompt)
    : QDialog(parent), settings_(settings), dataFolder_(std::move(dataFolder)), link_(link),
      fetch_(std::move(fetch)), status_(std::move(status)), prompt_(prompt) {
    setObjectName("TfrmScreenshot");
    setAttribute(Qt::WA_DeleteOnClose);
    pictureLabel_ = new QLabel(this);
    pictureLabel_->setAlignment(Qt::AlignCenter);
    lblFileName_ = new QLabel(this);
    lblFileName_->setAlignment(Qt::AlignCenter);
    cbDouble_ = new QCheckBox(this);
    cbFileType_ = new QComboBox(this);
    cbFileType_->addItems({"*.bmp", "*.png", "*.jpg"});
    cbAutoInc_ = new QCheckBox(this);
    cbAutoCopy_ = new QCheckBox(this);
    cbAutoSave_ = new QCheckBox(this);
    btnGet_ = new QPushButton(this);
    auto* btnDelete = new QPushButton(this);
    auto* btnPen = new QPushButton(this);
    auto* btnBackground = new QPushButton(this);
    auto* btnCopy = new QPushButton(this);
    auto* btnSave = new QPushButton(this);
    btnClose_ = new QPushButton(this);
    for (const auto& [w, name] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{cbDouble_, "cbDouble"},
                                                                 {cbFileType_, "cbFileType"},
                                                                 {cbAutoInc_, "cbAutoInc"},
                                                                 {cbAutoCopy_, "cbAutoCopy"},
                                                                 {cbAutoSave_, "cbAutoSave"},
                                                                 {btnGet_, "BtnGetPicture"},
                                                                 {btnDelete, "BtnDelete"},
                                                                 {btnPen, "BtnPenColor"},
                                                                 {btnBackground, "BtnBackgroundColor"},
                                                                 {btnCopy, "BtnCopy"},
                                                                 {btnSave, "BtnSave"},
                                                                 {btnClose_, "BtnClose"}})
        w->setObjectName(name);

    auto* grid = new QGridLayout;
    grid->addWidget(cbDouble_, 0, 0);
    grid->addWidget(cbFileType_, 0, 1);
    grid->addWidget(cbAutoInc_, 1, 0, 1, 2);
    grid->addWidget(btnGet_, 2, 0, 1, 2);
    grid->addWidget(btnDelete, 3, 0, 1, 2);
    grid->addWidget(btnPen, 4, 0);
    grid->addWidget(btnBackground, 4, 1);
    grid->addWidget(btnCopy, 5, 0);
    grid->addWidget(cbAutoCopy_, 5, 1);
    grid->addWidget(btnSave, 6, 0);
    grid->addWidget(cbAutoSave_, 6, 1);
    grid->addWidget(btnClose_, 7, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pictureLabel_, 0, Qt::AlignHCenter);
    layout->addWidget(lblFileName_);
    layout->addLayout(grid);
    // With a fixed-size layout the dialog follows the size of the picture label, which showPicture
    // sets to each image.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    retranslate();
    // These five buttons are locals, so retranslate cannot reach them and their texts are set only
    // here.
    btnDelete->setText(pick("Удалить файл(ы) образов", "Delete screenshot(s)"));
    btnPen->setText(pick("Цвет чернил", "Ink color"));
    btnBackground->setText(pick("Цвет фона", "Background"));
    btnCopy->setText(pick("Копирование в буфер", "Copy to Clipboard"));
    btnSave->setText(pick("Запись в файл...", "Write to file..."));

    // Restoring the boxes fires their toggled handlers, which return early while creating_ is set
    // instead of writing the values back or repainting.
    cbDouble_->setChecked(readSettingFlag(settings_, "Screenshot", "Double"));
    cbAutoInc_->setChecked(readSettingBool(settings_, "Screenshot", "AutoInc"));
    ink_ = static_cast<std::uint32_t>(readSettingInt(settings_, "Screenshot", "PenColor"));
    background_ = static_cast<std::uint32_t>(readSettingInt(settings_, "Screenshot", "BackgroundColor"));
    cbFileType_->setCurrentIndex(fileTypeIndex(readSetting(settings_, "Screenshot", "FileType")));
    cbAutoCopy_->setChecked(readSettingFlag(settings_, "Screenshot", "AutoCopy"));
    cbAutoSave_->setChecked(readSettingFlag(settings_, "Screenshot", "AutoSave"));
    pictureLabel_->setFixedSize(244, 324); // the layout until an image arrives
    pictureLabel_->setWordWrap(true);

    connect(btnGet_, &QPushButton::clicked, this, [this] { BtnGetPictureClick(); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
    connect(btnCopy, &QPushButton::clicked, this, [this] { AutoCopy(true); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        guarded(prompt_, "Screenshot::BtnSaveClick", [&] {
            if (image_.isNull()) return;
            std::string folder = readSetting(settings_, "Screenshot", "LastReadPath");
            // The last folder written to is used only while it is still a directory; otherwise the
            // data folder is used.
            if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir()) folder = dataFolder_;
            const QString initial =
                QString::fromStdString(folder) + "/Screenshot" + QString::fromStdString(defaultExtension());
            const QString name =
                saveDialog ? saveDialog(initial) : QFileDialog::getSaveFileName(this, QString(), initial);
            if (name.isEmpty()) return;
            const std::string written = SaveToFile(name.toStdString());
            if (written.empty()) return;
            // Only a successful write records its folder for the next save.
            settings_.writeString("Screenshot", "LastReadPath", QFileInfo(name).absolutePath().toStdString());
            status_(m(msg::ScreenSavedToFile) + QString::fromStdString(written) + "\"");
        });
    });
    connect(cbFileType_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!creating_) settings_.writeString("Screenshot", "FileType", fileTypeExtension(index));
    });
    connect(cbDouble_, &QCheckBox::toggled, this, [this](bool on) {
        if (creating_) return;
        settings_.writeString("Screenshot", "Double", on ? "Yes" : "No");
        // Clearing copied_ makes the repaint copy the resized picture again when AutoCopy is
        // ticked.
        copied_ = false;
        RepaintScreenShot();
    });
    connect(cbAutoInc_, &QCheckBox::toggled, this, [this](bool on) {
        if (!creating_) settings_.writeBool("Screenshot", "AutoInc", on);
    });
    connect(cbAutoCopy_, &QCheckBox::toggled, this, [this](bool on) {
        if (creating_) return;
        settings_.writeString("Screenshot", "AutoCopy", on ? "Yes" : "No");
        copied_ = false;
        RepaintScreenShot();
    });
    connect(cbAutoSave_, &QCheckBox::toggled, this, [this](bool on) {
        if (creating_) return;
        settings_.writeString("Screenshot", "AutoSave", on ? "Yes" : "No");
        // Ticking AutoSave saves the current picture at once, through the repaint.
        RepaintScreenShot();
    });
    // A cancelled colour dialog returns an invalid colour and leaves everything unchanged. A
    // chosen colour is drawn first and then written to the profile.
    auto colourButton = [this](std::uint32_t& colour, const char* key) {
        const QColor chosen = QColorDialog::getColor(fromRef(colour), this);
        if (!chosen.isValid()) return;
        colour = toRef(chosen);
        copied_ = false;
        RepaintScreenShot();
        settings_.writeInt("Screenshot", key, static_cast<int>(colour));
    };
    connect(btnPen, &QPushButton::clicked, this, [this, colourButton] { colourButton(ink_, "PenColor"); });
    connect(btnBackground, &QPushButton::clicked, this,
            [this, colourButton] { colourButton(background_, "BackgroundColor"); });
    // From here on the handlers write settings. The first fetch starts by itself 1000 ms later.
    creating_ = false;
    QTimer::singleShot(1000, this, [this] { BtnGetPictureClick(); });
}

void ScreenshotWindow::retranslate() {
    setWindowTitle(pick("Экран прибора", "Screenshot"));
    lblFileName_->setText(pick("Имя файла", "File name"));
    cbDouble_->setText(pick("Двойной размер", "Double size"));
    cbAutoInc_->setText(pick("Счетчик в имени файла", "Counter in file name"));
    btnGet_->setText(pick("Считать образ экрана", "Consider the image of the screen"));
    cbAutoCopy_->setText(pick("Авто", "Auto"));
    cbAutoSave_->setText(pick("Авто", "Auto"));
    btnClose_->setText(pick("Закрыть", "Close"));
}

std::string ScreenshotWindow::defaultExtension() const {
    return fileTypeExtension(cbFileType_->currentIndex());
}
void ScreenshotWindow::setFileType(int index) {
    cbFileType_->setCurrentIndex(index);
}
void ScreenshotWindow::setDouble(bool on) {
    cbDouble_->setChecked(on);
}

void ScreenshotWindow::BtnGetPictureClick() {
    guarded(prompt_, "Screenshot::BtnGetPictureClick", [&] {
        // A second click while a read runs is ignored. Get and Close are also disabled, and
        // closeEvent refuses to close while waiting_ is set.
        if (waiting_) return;
        waiting_ = true;
        btnGet_->setEnabled(false);
        btnClose_->setEnabled(false);
        const std::optional<CommandOutcome> outcome = fetch_(5000);
        // Only a completed read is drawn; otherwise the worker has said why, or may still be writing.
        if (outcome == CommandOutcome::Done) {
            takeImage();
            RepaintScreenShot();
        } else if (!outcome) {
            status_(pick("Прибор не прислал образ экрана вовремя",
                         "The instrument did not send the screen in time"));
        }
        // Until a picture exists the frame says why it is empty: the status bar has the details.
        if (image_.isNull())
            pictureLabel_->setText(
                pick("Нет изображения.\nПроверьте подключение\nи нажмите\n«Считать образ экрана».",
                     "No picture yet.\nCheck the connection\nand fetch the screen again."));
        // The buttons and waiting_ are restored even when the read did not complete, so another
        // fetch or closing is possible.
        btnGet_->setEnabled(true);
        btnClose_->setEnabled(true);
        waiting_ = false;
    });
}

void ScreenshotWindow::takeImage() {
    // The kind depends on the image length and the device variant. ScreenKind::None later stops
    // RepaintScreenShot from drawing.
    kind_ = screenKind(link_.imageLength, link_.variant);
    screen_.assign(link_.image.begin(), link_.image.end());
    // The monochrome matrix is built once per image, so a change of ink or background only renders
    // dots_ again.
    if (kind_ == ScreenKind::Monochrome) dots_ = FillLCDMatrix(screen_.data());
    // A new image has not yet been saved in any type or size, nor copied.
    saved_ = {};
    copied_ = false;
}

void ScreenshotWindow::showPicture(const Picture& p) {
    image_ = toImage(p);
    // The label takes the image's exact size, so the double-size picture doubles the frame.
    pictureLabel_->setFixedSize(image_.size());
    pictureLabel_->setPixmap(QPixmap::fromImage(image_));
}

void ScreenshotWindow::RepaintScreenShot() {
    guarded(prompt_, "Screenshot::RepaintScreenShot", [&] {
        if (kind_ == ScreenKind::None || screen_.empty()) return;
        const bool twice = cbDouble_->isChecked();
        showPicture(kind_ == ScreenKind::Monochrome ? renderMonochrome(dots_, twice, ink_, background_)
                                                    : renderColour(screen_.data(), kind_, twice));
        if (cbAutoSave_->isChecked()) FileAutoSave();
        // copied_ limits automatic copying to once per picture, until an option change clears it.
        if (cbAutoCopy_->isChecked() && !copied_) AutoCopy(false);
    });
}

void ScreenshotWindow::FileAutoSave() {
    guarded(prompt_, "Screenshot::FileAutoSave", [&] {
        lastAutoFile_.clear();
        // One flag per file type and size: slot = type index × 2 + double. PNG, item 1 of the box,
        // at double size uses slot 3. Each combination is written once per picture.
        const std::size_t slot =
            static_cast<std::size_t>(cbFileType_->currentIndex() * 2 + (cbDouble_->isChecked() ? 1 : 0));
        if (saved_[slot]) return;
        const std::string name = cbAutoInc_->isChecked()
                                     ? GenerateFileName(dataFolder_, "Screenshot", defaultExtension())
                                     : dataFolder_ + "Screenshot" + defaultExtension();
        const std::string written = SaveToFile(name);
        if (written.empty()) return; // not saved: tried again with the next picture or repaint
        lastAutoFile_ = QString::fromStdString(written);
        // A long path is shortened in the middle to fit the window; the tooltip keeps the full
        // path.
        lblFileName_->setText(
            QFontMetrics(lblFileName_->font()).elidedText(lastAutoFile_, Qt::ElideMiddle, width() - 6));
        lblFileName_->setToolTip(lastAutoFile_);
        saved_[slot] = true;
        status_(m(msg::ScreenSavedToFile) + lastAutoFile_ + "\"");
    });
}

std::string ScreenshotWindow::SaveToFile(const std::string& name) {
    if (image_.isNull()) return {}; // no picture yet
    const std::string ext = defaultExtension();
    // The name gets the chosen extension, and the format given to Qt follows it, with PNG for any
    // extension other than .bmp or .jpg.
    const std::string target = withImageExtension(name, ext);
    const char* format = ext == ".bmp" ? "BMP" : ext == ".jpg" ? "JPEG" : "PNG";
    // Written beside and renamed over: a full disk leaves the previous picture whole.
    QSaveFile file(QString::fromStdString(target));
    // All three steps must succeed; the target is replaced only by commit.
    if (file.open(QIODevice::WriteOnly) && image_.save(&file, format) && file.commit()) return target;
    // After a failure the temporary file is discarded and the user is told. The empty result tells
    // the caller that nothing was written.
    file.cancelWriting();
    prompt_.inform(std::string(messageText(msg::CantSaveFile)) + vardo::quoted(target));
    return {};
}

void ScreenshotWindow::AutoCopy(bool byHand) {
    guarded(prompt_, "Screenshot::AutoCopy", [&] {
        if (image_.isNull()) return;
        QGuiApplication::clipboard()->setImage(image_);
        // A copy by hand leaves copied_ alone, so a later repaint with Auto ticked still copies.
        if (!byHand) copied_ = true;
        status_(m(msg::ScreenSavedToClipboard));
    });
}

void ScreenshotWindow::BtnDeleteClick() {
    guarded(prompt_, "Screenshot::BtnDeleteClick", [&] {
        QDir dir(QString::fromStdString(dataFolder_));
        // Every file in the data folder whose name starts with Screenshot is removed, whatever its
        // extension, not only files of the current type.
        const QStringList files = dir.entryList({"Screenshot*.*"}, QDir::Files);
        if (files.isEmpty()) return;
        // The question defaults to No, so dismissing it keeps the files.
        if (prompt_.ask(pick("Удалить файл(ы) образа экрана?", "Delete screenshot(s)?").toStdString(),
                        Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
            return;
        for (const QString& f : files)
            dir.remove(f);
        status_(pick("Файлы образа экрана удалены", "The screenshot files have been deleted"));
        lblFileName_->clear();
    });
}

void ScreenshotWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // keepOnScreen runs after the base class has shown the dialog, so it sees the dialog's shown
    // position.
    keepOnScreen(this);
}

void ScreenshotWindow::closeEvent(QCloseEvent* event) {
    // The read in progress refers to this window: it closes once the read has ended.
    if (waiting_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vardo::gui
