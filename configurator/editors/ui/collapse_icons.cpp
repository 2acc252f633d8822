/*
 * Paints the button icons in code on transparent pixmaps. boxSign makes the 11-pixel minus and
 * plus boxes, while stroke draws a given path with a thick round pen on 16 pixels; the public
 * functions choose the sign, or the path and colour.
 */
#include "editors/ui/collapse_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap canvas(int size) {
    QPixmap pm(size, size);
    // A new pixmap has undefined content until it is filled.
    pm.fill(Qt::transparent);
    return pm;
}

QIcon boxSign(bool plus) {
    QPixmap pm = canvas(11);
    QPainter p(&pm);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    // The outline adds a pixel to width and height, so 10 by 10 covers pixels 0 to 10 and fills
    // the canvas.
    p.drawRect(0, 0, 10, 10);
    p.drawLine(2, 5, 8, 5);
    if (plus)
        p.drawLine(5, 2, 5, 8);
    return QIcon(pm);
}

QIcon stroke(const QColor &colour, const QPainterPath &path) {
    QPixmap pm = canvas(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return QIcon(pm);
}

} // namespace

QIcon collapseIcon() {
    return boxSign(false);
}
QIcon expandIcon() {
    return boxSign(true);
}

QIcon okIcon() {
    QPainterPath path;
    path.moveTo(3, 8.5);
    path.lineTo(6.5, 12);
    path.lineTo(13, 4);
    return stroke(QColor(40, 150, 60), path);
}

QIcon cancelIcon() {
    QPainterPath path;
    path.moveTo(4, 4);
    path.lineTo(12, 12);
    // Lifts the pen, so no line joins the two diagonals.
    path.moveTo(12, 4);
    path.lineTo(4, 12);
    return stroke(QColor(200, 50, 40), path);
}

QIcon deleteRowIcon() {
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(13, 8);
    return stroke(QColor(200, 50, 40), path);
}

QIcon insertRowIcon() {
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(13, 8);
    path.moveTo(8, 3);
    path.lineTo(8, 13);
    return stroke(QColor(40, 110, 190), path);
}
