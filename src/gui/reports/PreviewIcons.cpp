/*
 * Draws the preview tool bar icons with QPainter instead of loading image files. previewIcon
 * renders one drawing at 16, 24, 32 and 48 pixels into a single QIcon. draw builds the figure for
 * each PreviewIcon value from a few shared pieces: a magnifier, a page sheet, a filled triangle
 * and a bar. All shapes are laid out on a 64 by 64 grid that previewIcon scales to each size, and
 * they use only the three colours defined at the top.
 */
#include "PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vardo::gui {

namespace {

// Ink colours the outlines and bars, accent the signs and arrows, and paper the fills behind them.
const QColor kInk(0x2B, 0x3A, 0x4A);
const QColor kAccent(0x1F, 0x7A, 0xC4);
const QColor kPaper(0xF7, 0xF9, 0xFB);

// The handle is drawn before the lens, so the lens rim and its paper fill cover the handle's inner
// end.
void magnifier(QPainter& p) {
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 38), QPointF(56, 56));
    p.setPen(QPen(kInk, 3.5));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(26, 26), 18, 18);
}

void sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// The arrow points from baseX toward tipX, so a tipX below baseX gives a left arrow; half is half
// the height of the base.
void triangle(QPainter& p, double tipX, double baseX, double cy, double half) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPolygon(QPolygonF({QPointF(tipX, cy), QPointF(baseX, cy - half), QPointF(baseX, cy + half)}));
}

void bar(QPainter& p, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(x - 3, 14, 6, 36));
}

// Coordinates are on the 64-unit grid set up by previewIcon. ZoomOut is the ZoomIn drawing without
// the vertical stroke.
void draw(QPainter& p, PreviewIcon which) {
    QPen accent(kAccent, 5, Qt::SolidLine, Qt::RoundCap);
    switch (which) {
    case PreviewIcon::ZoomIn:
    case PreviewIcon::ZoomOut:
        magnifier(p);
        p.setPen(accent);
        p.drawLine(QPointF(17, 26), QPointF(35, 26));
        if (which == PreviewIcon::ZoomIn) p.drawLine(QPointF(26, 17), QPointF(26, 35));
        break;
    case PreviewIcon::FitWidth:
        sheet(p, QRectF(14, 6, 36, 52));
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 32), QPointF(60, 32));
        triangle(p, 2, 12, 32, 7);
        triangle(p, 62, 52, 32, 7);
        break;
    case PreviewIcon::FitPage:
        sheet(p, QRectF(16, 8, 32, 48));
        p.setPen(QPen(kAccent, 4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6, 3, 52, 58));
        break;
    case PreviewIcon::First:
        bar(p, 14);
        triangle(p, 18, 48, 32, 18);
        break;
    case PreviewIcon::Previous:
        triangle(p, 14, 48, 32, 20);
        break;
    case PreviewIcon::Next:
        triangle(p, 50, 16, 32, 20);
        break;
    case PreviewIcon::Last:
        bar(p, 50);
        triangle(p, 46, 16, 32, 18);
        break;
    case PreviewIcon::FindNext:
    case PreviewIcon::FindPrevious: {
        magnifier(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        const bool down = which == PreviewIcon::FindNext;
        // FindNext puts the tip below the base, so the arrow points down; FindPrevious puts it
        // above.
        const double tip = down ? 62 : 36, base = down ? 44 : 54;
        p.drawPolygon(QPolygonF({QPointF(52, tip), QPointF(42, base), QPointF(62, base)}));
        break;
    }
    }
}

} // namespace

QIcon previewIcon(PreviewIcon which) {
    QIcon icon;
    // Each size is painted on its own so QIcon can pick the pixmap matching a requested size. For
    // 24 px the scale is 24/64 = 0.375, so the lens centre at 26 lands at 9.75.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        // The transparent fill keeps the area outside the shapes see-through.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);
        draw(p, which);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace vardo::gui
