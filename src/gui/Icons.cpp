/*
 * Draws the program's icons in code instead of loading image files. draw paints the picture for an
 * index on a 64×64 coordinate grid, and iconPixmap scales that grid to any square size on a
 * transparent pixmap. icon bundles several sizes of the same drawing into a QIcon so Qt can use
 * the closest one. An index without a case draws nothing and gives an empty transparent image.
 * Callers refer to pictures by these indices (the dialogs use 3, 5 and 6), so renumbering a case
 * changes every icon that uses it.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace vardo::gui {

namespace {

// Shared palette: kInk is the default outline colour, kAccent the highlight, kPaper the fill for
// sheets and light areas.
const QColor kInk(0x2B, 0x3A, 0x4A);
const QColor kAccent(0x1F, 0x7A, 0xC4);
const QColor kPaper(0xF7, 0xF9, 0xFB);

// Draws a sheet with its top-right corner cut from (38,6) to (50,18); the two lines draw the fold.
// It strokes with whatever pen the caller has set.
void page(QPainter& p) {
    QPainterPath path;
    path.moveTo(14, 6);
    path.lineTo(38, 6);
    path.lineTo(50, 18);
    path.lineTo(50, 58);
    path.lineTo(14, 58);
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(38, 6, 38, 18);
    p.drawLine(38, 18, 50, 18);
}

void draw(QPainter& p, int i) {
    // The default outline pen; cases that need another stroke replace it. The brush starts empty
    // until a case sets one, and each call paints on a fresh painter, so nothing carries over
    // between icons.
    QPen pen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (i) {
    case 0: // new
        page(p);
        // The plus is drawn over the sheet with a thicker accent pen.
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(32, 30, 32, 48);
        p.drawLine(23, 39, 41, 39);
        break;
    case 1: { // open
        p.setBrush(QColor(0xF2, 0xC1, 0x4E));
        QPainterPath folder;
        folder.moveTo(6, 18);
        folder.lineTo(24, 18);
        folder.lineTo(28, 23);
        folder.lineTo(52, 23);
        folder.lineTo(52, 52);
        folder.lineTo(6, 52);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setBrush(QColor(0xF7, 0xD7, 0x7E));
        // The front flap is wider than the back, so its top edge reaches x = 60, past the back's
        // right side at 52.
        p.drawPolygon(QPolygonF({QPointF(12, 30), QPointF(60, 30), QPointF(52, 52), QPointF(6, 52)}));
        break;
    }
    case 2: // save
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(8, 8, 48, 48), 5, 5);
        p.setBrush(kPaper);
        // Two paper rectangles on the accent square, one at the top edge and one at the bottom
        // edge.
        p.drawRect(QRectF(18, 8, 28, 16));
        p.drawRect(QRectF(16, 34, 32, 22));
        break;
    case 3: // USB device
        // Body, plug and two contact slots, with two accent lines across the body.
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(18, 4, 28, 36), 6, 6);
        p.setBrush(kAccent);
        p.drawRect(QRectF(24, 40, 16, 18));
        p.setBrush(kInk);
        p.drawRect(QRectF(27, 46, 3, 5));
        p.drawRect(QRectF(34, 46, 3, 5));
        p.setPen(QPen(kAccent, 3));
        p.drawLine(24, 16, 40, 16);
        p.drawLine(24, 24, 36, 24);
        break;
    case 4: // printer
        p.setBrush(kPaper);
        p.drawRect(QRectF(18, 6, 28, 16));
        p.setBrush(QColor(0x9A, 0xA8, 0xB6));
        p.drawRoundedRect(QRectF(6, 22, 52, 24), 4, 4);
        p.setBrush(kPaper);
        p.drawRect(QRectF(18, 38, 28, 20));
        p.setPen(QPen(kAccent, 2.5));
        p.drawLine(23, 45, 41, 45);
        p.drawLine(23, 51, 36, 51);
        break;
    case 5: { // English flag
        // The field has no outline. Each diagonal and each cross arm is drawn twice, as a wide
        // white stroke and then a narrower coloured stroke, so the colour keeps a white border: (8
        // − 3) / 2 = 2.5 units on each diagonal, (12 − 7) / 2 = 2.5 on the cross.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x3C, 0x88));
        p.drawRect(QRectF(4, 14, 56, 36));
        p.setPen(QPen(Qt::white, 8));
        p.drawLine(4, 14, 60, 50);
        p.drawLine(60, 14, 4, 50);
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 3));
        p.drawLine(4, 14, 60, 50);
        p.drawLine(60, 14, 4, 50);
        p.setPen(QPen(Qt::white, 12));
        p.drawLine(32, 14, 32, 50);
        p.drawLine(4, 32, 60, 32);
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 7));
        p.drawLine(32, 14, 32, 50);
        p.drawLine(4, 32, 60, 32);
        break;
    }
    case 6: // Russian flag
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Three stripes, each 12 units high, starting at y 14, 26 and 38.
        p.drawRect(QRectF(4, 14, 56, 12));
        p.setBrush(QColor(0x00, 0x39, 0xA6));
        p.drawRect(QRectF(4, 26, 56, 12));
        p.setBrush(QColor(0xD5, 0x2B, 0x1E));
        p.drawRect(QRectF(4, 38, 56, 12));
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        // The outline is drawn last with no brush, so it frames the stripes without covering them.
        p.drawRect(QRectF(4, 14, 56, 36));
        break;
    case 7:   // information
    case 8: { // help
        // Both share the filled circle and centred glyph and differ only in fill and letter. The
        // font size is given in grid units, so the glyph scales with the pixmap.
        p.setBrush(i == 7 ? kAccent : QColor(0x2E, 0x9E, 0x5B));
        p.drawEllipse(QRectF(6, 6, 52, 52));
        QFont f("DejaVu Sans", 30, QFont::Bold);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(6, 6, 52, 52), Qt::AlignCenter, i == 7 ? "i" : "?");
        break;
    }
    case 9: // eraser
        p.setBrush(QColor(0xE8, 0x8A, 0x9A));
        p.drawPolygon(
            QPolygonF({QPointF(8, 40), QPointF(34, 14), QPointF(56, 36), QPointF(38, 54), QPointF(22, 54)}));
        p.setBrush(kPaper);
        p.drawPolygon(
            QPolygonF({QPointF(8, 40), QPointF(21, 27), QPointF(43, 49), QPointF(38, 54), QPointF(22, 54)}));
        break;
    case 10: // exit
        p.setBrush(kPaper);
        p.drawRect(QRectF(10, 6, 26, 52));
        p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arrow starts inside the door (x 28) and points out past its right edge at x 36.
        p.drawLine(28, 32, 58, 32);
        p.drawLine(48, 22, 58, 32);
        p.drawLine(48, 42, 58, 32);
        break;
    case 11: // close
        page(p);
        p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(24, 30, 40, 46);
        p.drawLine(40, 30, 24, 46);
        break;
    case 12: // monitor
        p.setBrush(QColor(0x1B, 0x4F, 0x72));
        p.drawRoundedRect(QRectF(6, 8, 52, 36), 4, 4);
        p.setPen(QPen(QColor(0x8F, 0xD3, 0xF5), 3));
        p.drawLine(14, 34, 24, 24);
        p.drawLine(24, 24, 32, 30);
        p.drawLine(32, 30, 48, 16);
        // Puts back the default pen for the stand after the thin chart line.
        p.setPen(pen);
        p.drawLine(32, 44, 32, 54);
        p.drawLine(20, 56, 44, 56);
        break;
    case 13: // copy
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 6, 30, 38));
        p.drawRect(QRectF(24, 20, 30, 38));
        break;
    case 14: // clock
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.drawLine(32, 32, 32, 14);
        p.setPen(QPen(kAccent, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(32, 32, 46, 38);
        break;
    case 15: // check mark
        // Drawn with pen only and no brush, as is the cross below.
        p.setPen(QPen(QColor(0x2E, 0x9E, 0x5B), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(10, 34), QPointF(26, 50), QPointF(54, 14)}));
        break;
    case 16: // cross
        p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(14, 14, 50, 50);
        p.drawLine(50, 14, 14, 50);
        break;
    case 17: // chip
        p.setBrush(QColor(0x34, 0x49, 0x5E));
        p.drawRoundedRect(QRectF(14, 14, 36, 36), 3, 3);
        // Four pins per side at 20, 28, 36 and 44, each 8 units long, reaching from the body to 8
        // units from the edge.
        for (int k = 0; k < 4; ++k) {
            const int c = 20 + k * 8;
            p.drawLine(c, 6, c, 14);
            p.drawLine(c, 50, c, 58);
            p.drawLine(6, c, 14, c);
            p.drawLine(50, c, 58, c);
        }
        break;
    case 18:   // sort ascending
    case 19: { // sort descending
        p.setBrush(kAccent);
        for (int k = 0; k < 3; ++k) {
            // Bars sit at y 10, 26 and 42. Their widths are 12, 22, 32 for ascending and 32, 22,
            // 12 for descending.
            const int w = i == 18 ? 12 + 10 * k : 32 - 10 * k;
            p.drawRect(QRectF(6, 10 + 16 * k, w, 8));
        }
        p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(48, 10, 48, 54);
        // The arrowhead sits at the top end of the shaft for ascending and at the bottom end for
        // descending.
        if (i == 18)
            p.drawPolyline(QPolygonF({QPointF(40, 20), QPointF(48, 10), QPointF(56, 20)}));
        else
            p.drawPolyline(QPolygonF({QPointF(40, 44), QPointF(48, 54), QPointF(56, 44)}));
        break;
    }
    case 20: // undo
    case 21: // redo
        p.setPen(QPen(kAccent, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (i == 20) {
            // Arc angles are in sixteenths of a degree. Both arcs start at 90° (the top); undo
            // sweeps 200° clockwise (negative) and redo sweeps 200° counter-clockwise, with the
            // arrowhead near the arc's top.
            p.drawArc(QRectF(14, 16, 40, 36), 90 * 16, -200 * 16);
            p.drawPolyline(QPolygonF({QPointF(22, 8), QPointF(32, 16), QPointF(22, 26)}));
        } else {
            p.drawArc(QRectF(10, 16, 40, 36), 90 * 16, 200 * 16);
            p.drawPolyline(QPolygonF({QPointF(42, 8), QPointF(32, 16), QPointF(42, 26)}));
        }
        break;
    case 22: { // skin
        const QColor colours[] = {QColor(0xE7, 0x4C, 0x3C), QColor(0xF1, 0xC4, 0x0F),
                                  QColor(0x2E, 0xCC, 0x71), QColor(0x34, 0x98, 0xDB)};
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(6, 8, 52, 48));
        for (int k = 0; k < 4; ++k) {
            p.setBrush(colours[k]);
            // Dots step 10 units to the right and alternate 8 units down, with tops at y 16, 24,
            // 16 and 24.
            p.drawEllipse(QRectF(14 + 10 * k, 16 + (k % 2) * 8, 9, 9));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

// Scales the 64-unit drawing by size / 64, e.g. 0.25 for 16 px and 2 for 128 px, antialiased over
// a transparent fill.
QPixmap iconPixmap(int index, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    draw(p, index);
    return pm;
}

QIcon icon(int index) {
    QIcon i;
    // Five sizes from 16 to 128 px, so small toolbar icons are drawn at their own size rather than
    // shrunk from a large one.
    for (int size : {16, 24, 32, 48, 128})
        i.addPixmap(iconPixmap(index, size));
    return i;
}

} // namespace vardo::gui
