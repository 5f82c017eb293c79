/*
 * Builds the main window's status bar from a clickable general-text button, a link label, a
 * progress bar that takes the link label's place while shown, a link-state dot and a second text
 * panel, and routes the StatusSink calls to them. Texts from general, link, history and error also
 * become time-stamped lines in the StatusHistory window, but only after createHistory has made it;
 * until then addHistory drops them. Clicking the general text toggles that window, and the main
 * window's moves and resizes are passed on so a docked history follows it. The history's size is
 * read from and written back to the profile's "frmStatus" section.
 */
#include "StatusBar.h"

#include "Dialogs.h"
#include "StatusHistory.h"

#include "app/Profile.h"
#include "app/Prompt.h"
#include "app/SettingsKeys.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace vardo::gui {

namespace {

// Converts by explicit length, so a string_view with no terminating NUL is read only up to its
// size.
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A 10 by 10 transparent pixmap holding a filled circle inset one pixel on each side, outlined in
// a darker shade of the same colour.
QPixmap dot(const QColor& colour) {
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawEllipse(QRectF(1, 1, 8, 8));
    return pm;
}

} // namespace

// Every widget is parented to the main window and this object to it as well, so Qt deletes them
// with the window; the general text gets stretch 1 and takes the spare width, the permanent
// widgets sit at the right in the order added.
StatusBar::StatusBar(QMainWindow& window, Prompt& prompt)
    : QObject(&window), window_(window), prompt_(prompt) {
    auto* bar = window.statusBar();
    bar->setObjectName("StatusBar1");
    sbStatus_ = new QPushButton(&window);
    sbStatus_->setObjectName("sbStatus");
    sbStatus_->setFlat(true);
    sbStatus_->setStyleSheet("text-align: left; padding: 0 4px;");
    connect(sbStatus_, &QPushButton::clicked, this, [this] { toggleHistory(); });
    linkText_ = new QLabel(&window);
    linkText_->setObjectName("LinkText");
    linkText_->setMinimumWidth(140);
    progress_ = new QProgressBar(&window);
    progress_->setObjectName("ProgressBar1");
    progress_->setMaximumWidth(118);
    progress_->setMaximumHeight(14);
    progress_->setRange(0, 100);
    progress_->hide();
    shapeLink_ = new QLabel(&window);
    shapeLink_->setObjectName("ShapeLink");
    // Until linkColour is first called, the dot uses the palette's Mid colour.
    shapeLink_->setPixmap(dot(window.palette().color(QPalette::Mid)));
    panel2_ = new QLabel(&window);
    bar->addWidget(sbStatus_, 1);
    bar->addPermanentWidget(linkText_);
    bar->addPermanentWidget(progress_);
    bar->addPermanentWidget(shapeLink_);
    bar->addPermanentWidget(panel2_);
}

void StatusBar::createHistory(const Profile& settings) {
    history_ = new StatusHistory(&window_);
    // The stored height is capped at the available screen height; for example a stored 1400 on a
    // screen with 1040 available gives 1040. Without a screen, 1080 is assumed.
    const int screenHeight = window_.screen() ? window_.screen()->availableGeometry().height() : 1080;
    history_->resize(history_->width(),
                     std::min(readSettingInt(settings, "frmStatus", "Height"), screenHeight));
}

QString StatusBar::generalText() const {
    return sbStatus_->text();
}
QString StatusBar::linkText() const {
    return linkText_->text();
}
bool StatusBar::progressVisible() const {
    return !progress_->isHidden();
}

void StatusBar::retranslate() {
    if (history_) history_->retranslate();
}

// Empty texts add no line, so clearing a panel leaves no blank stamped entry.
void StatusBar::addHistory(const QString& text) {
    if (history_ && !text.isEmpty()) history_->addLine(text);
}

void StatusBar::setGeneral(const QString& text) {
    sbStatus_->setText(text);
    addHistory(text);
}

void StatusBar::general(std::string_view text) {
    setGeneral(u(text));
}
void StatusBar::link(std::string_view text) {
    linkText_->setText(u(text));
    addHistory(u(text));
}
void StatusBar::history(std::string_view text) {
    addHistory(u(text));
}
// Unlike general, panel0 writes no history line.
void StatusBar::panel0(std::string_view text) {
    sbStatus_->setText(u(text));
}
void StatusBar::panel2(std::string_view text) {
    panel2_->setText(u(text));
}
// An error also ends any progress display, bringing the link label back.
void StatusBar::error(std::string_view text) {
    sbStatus_->setText(u(text));
    addHistory(u(text));
    progressHide();
}
// Reset to 0 first, so the previous run's value is not shown; the bar takes the link label's place
// until progressHide.
void StatusBar::progressShow() {
    progress_->setValue(0);
    linkText_->hide();
    progress_->show();
}
void StatusBar::progressSet(int percent) {
    progress_->setValue(percent);
}
void StatusBar::progressHide() {
    progress_->hide();
    linkText_->show();
}
// Indexed by the enumerator's value, so the four entries must follow LinkColour's order; colour_
// is kept so colour() can report it.
void StatusBar::linkColour(LinkColour colour) {
    static const QColor colours[] = {QColor(0xD0, 0x30, 0x30), QColor(0xE8, 0xC0, 0x20),
                                     QColor(0x30, 0xB0, 0x50), QColor(0x90, 0x98, 0xA0)};
    colour_ = colour;
    shapeLink_->setPixmap(dot(colours[static_cast<int>(colour)]));
}

// Does nothing before createHistory has made the window.
void StatusBar::toggleHistory() {
    guarded(prompt_, "sbStatusClick", [&] {
        if (!history_) return;
        if (history_->isVisible())
            history_->hideUndocked();
        else
            history_->showBeside();
    });
}

void StatusBar::mainWindowMoved(QPoint delta) {
    if (history_) history_->followMainWindow(delta);
}

void StatusBar::mainWindowResized() {
    if (history_) history_->snap();
}

// With no history window nothing is written, so the previously stored size is kept.
void StatusBar::saveSettings(Profile& settings) const {
    if (!history_) return;
    settings.writeInt("frmStatus", "Width", history_->width());
    settings.writeInt("frmStatus", "Height", history_->height());
}

// hideUndocked also clears the dock state, so a later main-window move does not drag a hidden
// history along.
void StatusBar::detachHistory() {
    if (history_) history_->hideUndocked();
}

} // namespace vardo::gui
