#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// The converter between its two tables: receive PDOs come in from the left, transmit PDOs go out
// to the right, each arrow with its Cob-ID and length.
struct PdoMap {
    struct Arrow {
        QString cobId;
        QString length;
    };
    QString converter;
    QString receiveTitle, transmitTitle;
    QList<Arrow> in, out;
};

// The picture's size in its own units (points at scale 1).
QSizeF pdoMapSize(const PdoMap &map);
// Draws the picture from the painter's origin, in its own units.
void drawPdoMap(QPainter &painter, const PdoMap &map);
// The picture as pixels, scale pixels to a unit.
QImage pdoMapImage(const PdoMap &map, qreal scale);
// What the picture shows, in words, for a reader without it.
QString pdoMapWords(const PdoMap &map);
