/*
 * Paints the program's pictures with QPainter: 64-pixel icons, the logo, small editor signs and
 * 48-pixel flags. icon() prepares a clear canvas and passes it to draw(), which combines the shape
 * helpers with strokes of its own; the editor signs go through boxSign() or stroke(), and striped
 * flags through bands(). Later shapes cover earlier ones, so the order of the calls is part of
 * each picture. The helpers leave their pen and brush set on the painter, so a step that needs
 * other colours has to set them again. No picture is kept: each call paints a new one.
 */
#include "look/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace look {

namespace {

const QColor kTeal(47, 111, 126);
const QColor kOrange(217, 130, 43);
const QColor kGreen(58, 138, 58);
const QColor kRed(184, 64, 58);
const QColor kPaper(255, 255, 255);
const QColor kInk(70, 70, 70);

// Round caps reach half the width past both end points: a stroke 8 wide that starts at x 12 begins
// to show at x 8. Keep that distance from the canvas edge or the ends are cut.
QPen pen(const QColor &c, qreal w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c, qreal w) {
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    // Runs from the tip back to the tail, so both wings copied from it start at the tip. Each is
    // then cut to 2.6 times the stroke width, 13 for a width of 5, and turned 40 degrees to one
    // side of the shaft.
    const QLineF line(to, from);
    QLineF wing1 = line;
    wing1.setLength(w * 2.6);
    wing1.setAngle(line.angle() + 40);
    QLineF wing2 = line;
    wing2.setLength(w * 2.6);
    wing2.setAngle(line.angle() - 40);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

// Draws a sheet with its top right corner folded over. The fold takes 12 units each way, so the
// rectangle has to be larger than that in both directions.
void page(QPainter &p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 12, r.top());
    path.lineTo(r.right(), r.top() + 12);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(kInk, 2.5));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 12, r.top()), QPointF(r.right() - 12, r.top() + 12));
    p.drawLine(QPointF(r.right() - 12, r.top() + 12), QPointF(r.right(), r.top() + 12));
}

void table(QPainter &p, QRectF r) {
    p.setPen(pen(kInk, 2.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(kTeal);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 9));
    p.setPen(pen(kInk, 1.5));
    // Rules lie 9 apart, the first one 9 below the header band. Stopping 2 short of the bottom
    // keeps a rule from running into the frame: a table from y 10 to 54 gets rules at 28, 37 and
    // 46.
    for (qreal y = r.top() + 18; y < r.bottom() - 2; y += 9)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    p.drawLine(QPointF(r.left() + r.width() / 3, r.top() + 9), QPointF(r.left() + r.width() / 3, r.bottom()));
}

void gear(QPainter &p, QPointF c, qreal outer, qreal inner) {
    QPainterPath path;
    const int teeth = 8;
    // Even steps are teeth at the full radius, odd steps are gaps at 0.78 of it. Each step spans
    // 22.5 degrees around its middle angle, so step 0 ends at 11.25 degrees, where step 1 begins,
    // and the joining lines form the sides of the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = i * std::numbers::pi / teeth;
        const qreal r = (i % 2 == 0) ? outer : outer * 0.78;
        const qreal half = std::numbers::pi / teeth / 2;
        const QPointF p1(c.x() + r * std::cos(a - half), c.y() + r * std::sin(a - half));
        const QPointF p2(c.x() + r * std::cos(a + half), c.y() + r * std::sin(a + half));
        if (i == 0)
            path.moveTo(p1);
        else
            path.lineTo(p1);
        path.lineTo(p2);
    }
    path.closeSubpath();
    path.addEllipse(c, inner, inner);
    // With odd-even filling the inner circle, which lies inside the outline, stays empty and the
    // background shows through the hub.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(kInk, 2));
    p.setBrush(kTeal);
    p.drawPath(path);
}

// Coordinates are for a canvas 64 units square. A kind without a case here would paint nothing and
// leave the icon blank.
void draw(QPainter &p, IconKind kind) {
    switch (kind) {
    case IconKind::Info:
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(28, 15, 8, 8));
        p.drawRoundedRect(QRectF(28, 27, 8, 22), 2, 2);
        break;
    case IconKind::Options:
        gear(p, QPointF(32, 32), 26, 9);
        break;
    case IconKind::Close:
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setPen(pen(kPaper, 6));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 120 and sweeping 300 degrees leaves a gap of 60 degrees at the top, where
        // the upright line goes.
        p.drawArc(QRectF(18, 18, 28, 28), 120 * 16, 300 * 16);
        p.drawLine(QPointF(32, 12), QPointF(32, 31));
        break;
    case IconKind::New:
        page(p, QRectF(12, 6, 36, 48));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // Painted after the page so that it covers the page's lower right corner; both strokes of
        // the plus cross at its centre, 47, 47.
        p.drawEllipse(QRectF(34, 34, 26, 26));
        p.setPen(pen(kPaper, 4));
        p.drawLine(QPointF(47, 40), QPointF(47, 54));
        p.drawLine(QPointF(40, 47), QPointF(54, 47));
        break;
    case IconKind::Open: {
        p.setPen(pen(kInk, 2.5));
        p.setBrush(QColor(240, 200, 110));
        QPainterPath back;
        back.moveTo(6, 16);
        back.lineTo(24, 16);
        back.lineTo(29, 22);
        back.lineTo(54, 22);
        back.lineTo(54, 52);
        back.lineTo(6, 52);
        back.closeSubpath();
        p.drawPath(back);
        // The front is painted second and hides the lower part of the back, which makes the folder
        // look open.
        p.setBrush(kOrange);
        QPainterPath front;
        front.moveTo(6, 52);
        front.lineTo(14, 30);
        front.lineTo(60, 30);
        front.lineTo(54, 52);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case IconKind::Communication:
        p.setPen(pen(kInk, 2.5));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(6, 10, 24, 20), 3, 3);
        p.drawRoundedRect(QRectF(34, 34, 24, 20), 3, 3);
        p.setBrush(kTeal);
        p.drawRect(QRectF(10, 14, 16, 8));
        p.drawRect(QRectF(38, 38, 16, 8));
        // The line leaves the bottom of the first box, turns at 18, 44 and meets the left side of
        // the second.
        p.setPen(pen(kOrange, 4));
        p.drawLine(QPointF(18, 30), QPointF(18, 44));
        p.drawLine(QPointF(18, 44), QPointF(34, 44));
        gear(p, QPointF(47, 17), 11, 4);
        break;
    case IconKind::ReceivePdo:
        // The arrow follows the table so that its tip lies over the left edge. The next case has
        // the table on the left and the arrow starting inside it and pointing out.
        table(p, QRectF(22, 10, 36, 44));
        arrow(p, QPointF(4, 32), QPointF(24, 32), kGreen, 5);
        break;
    case IconKind::TransmitPdo:
        table(p, QRectF(6, 10, 36, 44));
        arrow(p, QPointF(40, 32), QPointF(60, 32), kOrange, 5);
        break;
    case IconKind::Update:
        p.setPen(pen(kInk, 2.5));
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(14, 26, 36, 30), 3, 3);
        p.setPen(pen(kInk, 2.5));
        // Gives four pins on each side, at x 20, 28, 36 and 44.
        for (qreal x = 20; x <= 44; x += 8) {
            p.drawLine(QPointF(x, 56), QPointF(x, 61));
            p.drawLine(QPointF(x, 21), QPointF(x, 26));
        }
        arrow(p, QPointF(32, 3), QPointF(32, 44), kOrange, 5);
        break;
    case IconKind::Ok:
        p.setPen(pen(kGreen, 8));
        p.drawLine(QPointF(12, 34), QPointF(26, 48));
        p.drawLine(QPointF(26, 48), QPointF(52, 16));
        break;
    case IconKind::Cancel:
        p.setPen(pen(kRed, 8));
        p.drawLine(QPointF(16, 16), QPointF(48, 48));
        p.drawLine(QPointF(48, 16), QPointF(16, 48));
        break;
    case IconKind::Previous:
        arrow(p, QPointF(54, 32), QPointF(12, 32), kTeal, 7);
        break;
    case IconKind::Next:
        arrow(p, QPointF(10, 32), QPointF(52, 32), kTeal, 7);
        break;
    case IconKind::CheckUpdate:
        p.setPen(pen(kTeal, 3));
        p.setBrush(QColor(220, 235, 238));
        p.drawEllipse(QRectF(6, 6, 46, 46));
        p.setBrush(Qt::NoBrush);
        // The narrow ellipse and the line across turn the disc into a globe; all three share the
        // centre 29, 29.
        p.drawEllipse(QRectF(18, 6, 22, 46));
        p.drawLine(QPointF(6, 29), QPointF(52, 29));
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawEllipse(QRectF(36, 36, 26, 26));
        arrow(p, QPointF(49, 40), QPointF(49, 57), kPaper, 3.5);
        break;
    // Same table and disc as the Delete case below; the colour and the upright stroke tell the two
    // apart.
    case IconKind::Insert:
        table(p, QRectF(4, 8, 38, 46));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(34, 34, 28, 28));
        p.setPen(pen(kPaper, 4));
        p.drawLine(QPointF(48, 40), QPointF(48, 56));
        p.drawLine(QPointF(40, 48), QPointF(56, 48));
        break;
    case IconKind::Delete:
        table(p, QRectF(4, 8, 38, 46));
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QRectF(34, 34, 28, 28));
        p.setPen(pen(kPaper, 4));
        p.drawLine(QPointF(40, 48), QPointF(56, 48));
        break;
    case IconKind::Ping:
        p.setPen(pen(kInk, 2.5));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(4, 20, 22, 26), 3, 3);
        p.drawRoundedRect(QRectF(38, 20, 22, 26), 3, 3);
        // A dot pattern scales with the pen width, so changing the width also changes how many
        // dots fit between the boxes.
        p.setPen(QPen(kOrange, 4, Qt::DotLine, Qt::RoundCap));
        p.drawLine(QPointF(28, 33), QPointF(36, 33));
        break;
    }
}

} // namespace

QIcon icon(IconKind kind) {
    QPixmap pix(64, 64);
    // A new pixmap holds undefined pixels, so it has to be cleared before painting.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, kind);
    p.end();
    return QIcon(pix);
}

QPixmap logo(int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a square of 81 units, and scaling applies to pen widths as well:
    // at size 162 a stroke of 10 comes out 20 pixels wide.
    p.scale(size / 81.0, size / 81.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(2, 2, 77, 77), 14, 14);
    // A "V" of two strokes with a CAN-bus line through it.
    p.setPen(pen(kPaper, 10));
    p.drawLine(QPointF(20, 20), QPointF(40, 60));
    p.setPen(pen(kOrange, 10));
    // Painted after the white stroke, so orange covers the foot they share at 40, 60.
    p.drawLine(QPointF(40, 60), QPointF(60, 20));
    p.setPen(pen(kPaper, 3));
    p.drawLine(QPointF(10, 68), QPointF(71, 68));
    // Places dots at x 18, 33, 48 and 63. They are outlined in white and filled with the teal
    // brush still set from the background.
    for (qreal x = 18; x <= 64; x += 15)
        p.drawEllipse(QPointF(x, 68), 2.5, 2.5);
    p.end();
    return pix;
}

// The editors' small button pictures.
namespace {

QPixmap canvas(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

QIcon boxSign(bool plus) {
    QPixmap pm = canvas(11);
    QPainter p(&pm);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    // With a pen one pixel wide this outline covers pixels 0 to 10, the full 11 of the canvas. The
    // odd size gives a true middle at 5 for both strokes.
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
    // The painter has no brush yet, so an open path is drawn as lines and not filled. Paths use
    // the coordinates of the 16-pixel canvas.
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
    // Starts a second, separate line; a lineTo here would join the two strokes along the side.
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

namespace {

// Bands across (horizontal) or along (vertical) the flag, in proportions.
struct Band {
    QColor colour;
    // A weight relative to the other bands, not a number of pixels.
    int share;
};

void bands(QPainter &p, const QRect &r, Qt::Orientation orientation, std::initializer_list<Band> list) {
    // The sum is the divisor below, so the shares of a list with bands must add up to more than
    // zero. An empty list paints nothing.
    int total = 0;
    for (const Band &b : list)
        total += b.share;
    const int length = orientation == Qt::Horizontal ? r.height() : r.width();
    int done = 0;
    int start = 0;
    for (const Band &b : list) {
        // Each edge comes from the running sum, so rounding errors do not add up. Three equal
        // bands over 28 pixels end at 9, 19 and 28, giving heights of 9, 10 and 9; the last edge
        // is the full length.
        done += b.share;
        // Rounded at each edge so the bands fill the flag exactly.
        const int end = (length * done + total / 2) / total;
        const QRect band = orientation == Qt::Horizontal
                               ? QRect(r.left(), r.top() + start, r.width(), end - start)
                               : QRect(r.left() + start, r.top(), end - start, r.height());
        p.fillRect(band, b.colour);
        start = end;
    }
}

} // namespace

QColor flagTransparentColour() {
    // Magenta is in no flag, so no part of a flag is left out with the field.
    return QColor(255, 0, 255);
}

QImage flag(FlagKind kind) {
    QImage image(48, 48, QImage::Format_RGB32);
    // The frame covers x 2 to 45 and y 9 to 38, so the corners keep this colour. transparentFlag
    // reads a bitmap's bottom-left pixel as the colour to leave out, so nothing may be painted
    // there.
    image.fill(flagTransparentColour());
    QPainter p(&image);
    // 3:2 with a thin frame, so white bands stand out from the window.
    const QRect frame(2, 9, 44, 30);
    const QRect cloth = frame.adjusted(1, 1, -1, -1);
    // Filled whole; the cloth then covers all but a border one pixel wide.
    p.fillRect(frame, kInk);
    switch (kind) {
    case FlagKind::German:
        bands(p, cloth, Qt::Horizontal, {{QColor(0, 0, 0), 1}, {QColor(221, 0, 0), 1}, {QColor(255, 206, 0), 1}});
        break;
    case FlagKind::French:
        bands(p, cloth, Qt::Vertical, {{QColor(0, 35, 149), 1}, {kPaper, 1}, {QColor(237, 41, 57), 1}});
        break;
    case FlagKind::Italian:
        bands(p, cloth, Qt::Vertical, {{QColor(0, 146, 70), 1}, {kPaper, 1}, {QColor(206, 43, 55), 1}});
        break;
    case FlagKind::Spanish:
        // The shares 1, 2, 1 give heights of 7, 14 and 7 on the 28 rows of cloth.
        bands(p, cloth, Qt::Horizontal,
              {{QColor(170, 21, 27), 1}, {QColor(241, 191, 0), 2}, {QColor(170, 21, 27), 1}});
        break;
    case FlagKind::Default: {
        // A plain flag with a globe: any language, no country.
        p.fillRect(cloth, kPaper);
        // Smoothing is switched on after the straight fills and affects only the globe, which
        // stays well inside the cloth, so no edge pixel mixes with the transparent colour.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kTeal, 1.6));
        p.setBrush(Qt::NoBrush);
        // QRectF gives the true centre 24, 24, while the integer rectangle would round it to 23,
        // 23.
        const QPointF centre = QRectF(cloth).center();
        p.drawEllipse(centre, 10, 10);
        p.drawEllipse(centre, 4.5, 10);
        p.drawLine(centre - QPointF(10, 0), centre + QPointF(10, 0));
        break;
    }
    }
    p.end();
    return image;
}

} // namespace look
