/*
 * Draws the converter as a box with receive PDOs arriving on its left and transmit PDOs leaving on
 * its right, and can also tell the same in words. Widths are fixed and the height grows with the
 * longer of the two lists. pdoMapSize and drawPdoMap both take that height from rowsHeight, so a
 * caller can work out a scale from the one and draw with the other. pdoMapImage does so for
 * pixels; any other painter gets its origin and scale set before drawPdoMap is called.
 */
#include "report/pdo_map_picture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal kWidth = 540;
constexpr qreal kRowPitch = 22;
constexpr qreal kTop = 34;    // below the two titles
constexpr qreal kBottom = 14;
constexpr qreal kBoxLeft = 220, kBoxWidth = 100;
constexpr qreal kArrowReach = 130; // from the box's side to the Cob-ID

const QColor kInk(0x33, 0x33, 0x33);
const QColor kReceive(0x1f, 0x6f, 0xb4);
const QColor kTransmit(0xc0, 0x5a, 0x10);
const QColor kBox(0xf8, 0xf7, 0xed);

// At least two rows, so the box keeps some height with one PDO or none. Three in and one out give
// 3 * 22 = 66 units, and a picture 34 + 66 + 14 = 114 high.
qreal rowsHeight(const PdoMap &map) {
    return qreal(std::max<qsizetype>({map.in.size(), map.out.size(), 2})) * kRowPitch;
}

// In the picture's own units, so that it draws alike on paper and in pixels.
QFont pictureFont(int units, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(units);
    f.setBold(bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.1); // no ligatures: the PDF's text stays searchable
    return f;
}

// Filled in the colour of the painter's pen, so the pen has to be set before. A direction of 1
// points right.
void arrowHead(QPainter &p, QPointF tip, qreal direction) {
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(-7 * direction, -4));
    head.lineTo(tip + QPointF(-7 * direction, 4));
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// The arrows of one side, centred beside the box: the Cob-ID at the far end, the length above.
void drawArrows(QPainter &p, const QList<PdoMap::Arrow> &arrows, bool incoming, qreal height) {
    p.setPen(QPen(incoming ? kReceive : kTransmit, 1.4));
    // Half the unused height goes above the first arrow, and half a row more puts the line in the
    // middle of its row. In 66 units a single arrow lies at 34 + 22 + 11 = 67, three lie at 45, 67
    // and 89.
    const qreal first = kTop + (height - qreal(arrows.size()) * kRowPitch) / 2 + kRowPitch / 2;
    const qreal boxEdge = incoming ? kBoxLeft : kBoxLeft + kBoxWidth;
    const qreal far = incoming ? boxEdge - kArrowReach : boxEdge + kArrowReach;
    for (qsizetype i = 0; i < arrows.size(); ++i) {
        const qreal y = first + qreal(i) * kRowPitch;
        p.drawLine(QPointF(far, y), QPointF(boxEdge, y));
        // Both sides point right: an incoming arrow has its tip at the box, an outgoing one at its
        // far end.
        arrowHead(p, QPointF(incoming ? boxEdge : far, y), 1);
        p.setFont(pictureFont(11, true));
        const QRectF cobId = incoming ? QRectF(0, y - 8, far - 6, 16) : QRectF(far + 6, y - 8, kWidth - far - 6, 16);
        p.drawText(cobId, (incoming ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, arrows[i].cobId);
        p.setFont(pictureFont(9));
        p.drawText(QRectF(std::min(far, boxEdge) + 4, y - 12, kArrowReach - 8, 11), Qt::AlignCenter,
                   arrows[i].length);
    }
}

} // namespace

QSizeF pdoMapSize(const PdoMap &map) {
    return {kWidth, kTop + rowsHeight(map) + kBottom};
}

void drawPdoMap(QPainter &p, const PdoMap &map) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal height = rowsHeight(map);
    p.setPen(kReceive);
    p.setFont(pictureFont(12, true));
    p.drawText(QRectF(0, 0, kBoxLeft - 10, 20), Qt::AlignLeft | Qt::AlignVCenter, map.receiveTitle);
    p.setPen(kTransmit);
    p.drawText(QRectF(kBoxLeft + kBoxWidth + 10, 0, kWidth - kBoxLeft - kBoxWidth - 10, 20),
               Qt::AlignRight | Qt::AlignVCenter, map.transmitTitle);

    const QRectF box(kBoxLeft, kTop - 6, kBoxWidth, height + 12);
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(kBox);
    p.drawRoundedRect(box, 6, 6);
    p.setFont(pictureFont(13, true));
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, map.converter);
    p.setBrush(Qt::NoBrush);

    drawArrows(p, map.in, true, height);
    drawArrows(p, map.out, false, height);
    p.restore();
}

QImage pdoMapImage(const PdoMap &map, qreal scale) {
    const QSizeF size = pdoMapSize(map) * scale;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and the drawing does not cover them all.
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    drawPdoMap(p, map);
    p.end();
    return image;
}

QString pdoMapWords(const PdoMap &map) {
    QStringList in, out;
    for (const PdoMap::Arrow &a : map.in)
        in << a.cobId + QStringLiteral(" (") + a.length + u')';
    for (const PdoMap::Arrow &a : map.out)
        out << a.cobId + QStringLiteral(" (") + a.length + u')';
    // One call with all five texts replaces the places in a single pass, so a "%1" inside a name
    // is left as it is.
    return QStringLiteral("%1: %2 \u2192 %3 \u2192 %4: %5")
        .arg(map.receiveTitle, in.join(QStringLiteral(", ")), map.converter, map.transmitTitle,
             out.join(QStringLiteral(", ")));
}
