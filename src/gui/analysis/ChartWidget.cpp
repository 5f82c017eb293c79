/*
 * Base for the charts. It reserves margins around the plot area from the font's metrics and offers
 * copying or saving the widget's picture from a context menu. The picture is grabbed from the
 * widget as painted, so it matches the screen. Saving goes through QSaveFile, so an existing file
 * is replaced only once the whole PNG is written; a failure is reported through the prompt.
 */
#include "ChartWidget.h"

#include "app/Prompt.h"
#include "text/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>

namespace vardo::gui {

namespace {
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
} // namespace

ChartWidget::ChartWidget(QWidget* parent, Prompt& prompt) : QWidget(parent), prompt_(prompt) {
    setMinimumSize(160, 120);
    // Mouse tracking delivers move events without a button held, which the histogram's tooltips
    // need.
    setMouseTracking(true);
}

QRect ChartWidget::plotArea() const {
    // Room for the scale on the left, the axis title above, the marks' labels inside and the last scale
    // label on the right.
    const QFontMetrics fm = fontMetrics();
    // Margins are measured from sample digit strings, so they grow with the font; the top margin
    // is two text lines high.
    const int left = fm.horizontalAdvance("00000") + 10;
    const int bottom = 2 * fm.height() + 6;
    const int right = fm.horizontalAdvance("000.0") / 2 + 6;
    return rect().adjusted(left, 2 * fm.height() + 4, -right, -bottom);
}

QImage ChartWidget::picture() {
    return grab().toImage();
}

bool ChartWidget::savePicture(const QString& file) {
    QSaveFile out(file);
    // If opening, encoding or committing fails, the write is cancelled and the target is left as
    // it was.
    if (out.open(QIODevice::WriteOnly) && picture().save(&out, "PNG") && out.commit()) return true;
    out.cancelWriting();
    prompt_.inform(std::string(messageText(msg::CantSaveFile)) + vardo::quoted(file.toStdString()));
    return false;
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(pick("Копировать рисунок", "Copy picture"), this,
                   [this] { QApplication::clipboard()->setImage(picture()); });
    menu.addAction(pick("Сохранить рисунок...", "Save picture..."), this, [this] {
        // When set, saveDialog replaces the file dialog. An empty answer means cancel, and a name
        // not ending in .png (checked case-insensitively) gets it appended.
        const QString name =
            saveDialog ? saveDialog(objectName() + ".png")
                       : QFileDialog::getSaveFileName(this, QString(), objectName() + ".png",
                                                      pick("Рисунки PNG (*.png)", "PNG pictures (*.png)"));
        if (!name.isEmpty()) savePicture(name.endsWith(".png", Qt::CaseInsensitive) ? name : name + ".png");
    });
    menu.exec(event->globalPos());
}

} // namespace vardo::gui
