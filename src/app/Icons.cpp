/*
 * Draws the toolbar and side bar pictures with QPainter on a canvas of 32 by 32 units.
 * pictureIcon() prepares a scaled pixmap for each icon size and hands its painter to draw(), which
 * composes the chosen picture from small shape helpers. Shapes painted later cover earlier ones,
 * so the order of calls within a picture matters. Most helpers leave their pen and brush set on
 * the painter, so each shape has to choose its own; pencil() and drawFilmReel() restore what they
 * found.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

namespace rs {

namespace {

const QColor kInk(40, 40, 60);
const QColor kPaper(252, 252, 246);
const QColor kBlue(40, 90, 180);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 40, 40);
const QColor kGold(230, 170, 30);

// A sheet with its top right corner folded by 30% of the width. For the rectangle at (6, 3) and 18
// wide the fold is 5.4, so the slanted edge runs from (18.6, 3) to (24, 8.4). The two extra lines
// draw the turned-down flap.
void page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void lines(QPainter& p, const QRectF& r, int count, const QColor& c = QColor(120, 120, 140))
{
    p.setPen(QPen(c, 1.6));
    for (int i = 0; i < count; ++i) {
        // Dividing by count + 1 leaves a gap above the first line and below the last. With top 10,
        // height 14 and three lines, they fall at 13.5, 17 and 20.5.
        const qreal y = r.top() + (i + 1) * r.height() / (count + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

// s is the radius of the disc. With s = 6 the white bars reach 3.3 from the centre and their round
// caps add 1.35, giving 4.65, so they stay inside the disc.
void plus(QPainter& p, const QPointF& c, qreal s, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, s, s);
    p.setPen(QPen(Qt::white, s * 0.45, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - s * 0.55, c.y()), QPointF(c.x() + s * 0.55, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s * 0.55), QPointF(c.x(), c.y() + s * 0.55));
}

// The arms go 0.45 of s along both axes, which makes about 0.64 of s on the diagonal. That is why
// the factor is smaller than the 0.55 in plus().
void cross(QPainter& p, const QPointF& c, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(c, s, s);
    p.setPen(QPen(Qt::white, s * 0.45, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - s * 0.45, c.y() - s * 0.45), QPointF(c.x() + s * 0.45, c.y() + s * 0.45));
    p.drawLine(QPointF(c.x() + s * 0.45, c.y() - s * 0.45), QPointF(c.x() - s * 0.45, c.y() + s * 0.45));
}

void star(QPainter& p, const QPointF& c, qreal r, const QColor& color)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, starting straight up because y grows downwards. Even ones
        // lie on the full radius and odd ones at 45% of it: 9 and 4.05 for a star of radius 9.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = (i % 2) ? r * 0.45 : r;
        poly << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(QPen(kInk.darker(), 0.8));
    p.setBrush(color);
    p.drawPolygon(poly);
}

void cassette(QPainter& p, const QRectF& r, const QColor& body)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(body);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(kPaper);
    // The label leaves the lower 45% free for the two holes. For a body 16 high with its top at 6,
    // the label ends at 14.8 and the holes, centred at 18 with radius 1.92, begin at 16.08.
    const QRectF label = r.adjusted(r.width() * 0.12, r.height() * 0.15, -r.width() * 0.12, -r.height() * 0.45);
    p.drawRect(label);
    p.setBrush(kInk);
    const qreal hole = r.height() * 0.12;
    p.drawEllipse(QPointF(r.left() + r.width() * 0.32, r.bottom() - r.height() * 0.25), hole, hole);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.32, r.bottom() - r.height() * 0.25), hole, hole);
}

void pencil(QPainter& p, const QPointF& tip, qreal len)
{
    p.save();
    // With the origin moved to the tip and the axes turned, the pencil can be drawn lying along x
    // and comes out pointing down to the left. The nib takes the first 20% of len and the body the
    // rest. Without the save and restore around it, the turn would affect whatever is drawn next.
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGold);
    p.drawRect(QRectF(len * 0.2, -len * 0.12, len * 0.8, len * 0.24));
    QPolygonF nib;
    nib << QPointF(0, 0) << QPointF(len * 0.2, -len * 0.12) << QPointF(len * 0.2, len * 0.12);
    p.setBrush(QColor(240, 210, 170));
    p.drawPolygon(nib);
    p.restore();
}

void gear(QPainter& p, const QPointF& c, qreal r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 160, 175));
    QPolygonF poly;
    const int teeth = 8;
    // Each of the 16 steps covers 22.5 degrees and adds two points at one radius, alternating
    // between r and 0.78 r. The jump in radius from one step to the next forms the sides of the
    // teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = i * M_PI / teeth;
        const qreal a1 = (i + 1) * M_PI / teeth;
        const qreal rr = (i % 2) ? r * 0.78 : r;
        poly << QPointF(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0))
             << QPointF(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
    }
    p.drawPolygon(poly);
    p.setBrush(kPaper);
    p.drawEllipse(c, r * 0.3, r * 0.3);
}

// Each case uses coordinates of the 32-unit canvas, whatever the icon size. There is no default,
// so a new Picture without a case of its own would give a fully transparent icon.
void draw(QPainter& p, Picture picture)
{
    const QRectF full(0, 0, 32, 32);
    switch (picture) {
    case Picture::NewFile:
        page(p, QRectF(6, 3, 18, 25));
        drawFilmReel(p, QRectF(9, 11, 10, 10), kBlue, kPaper);
        plus(p, QPointF(24, 24), 6, kGreen);
        break;
    case Picture::OpenFile: {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kGold.lighter(120));
        p.drawRect(QRectF(3, 8, 24, 18));
        QPolygonF flap;
        flap << QPointF(3, 26) << QPointF(9, 14) << QPointF(30, 14) << QPointF(27, 26);
        p.setBrush(kGold);
        p.drawPolygon(flap);
        break;
    }
    case Picture::Export:
        page(p, QRectF(4, 3, 18, 25));
        lines(p, QRectF(7, 10, 11, 14), 3);
        p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 22), QPointF(28, 22));
        p.setBrush(kGreen);
        // The pen is switched off after the shaft is drawn, or the arrow head would get a thick
        // green outline. The shaft ends at x = 28, hidden under the head that spans 24 to 31.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF() << QPointF(24, 16) << QPointF(31, 22) << QPointF(24, 28));
        break;
    case Picture::Filter: {
        QPolygonF funnel;
        funnel << QPointF(3, 5) << QPointF(29, 5) << QPointF(19, 17) << QPointF(19, 28) << QPointF(13, 25)
               << QPointF(13, 17);
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kBlue.lighter(140));
        p.drawPolygon(funnel);
        break;
    }
    case Picture::WhatsThis: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        QPolygonF arrow;
        arrow << QPointF(3, 3) << QPointF(3, 21) << QPointF(8, 16) << QPointF(12, 24) << QPointF(15, 23)
              << QPointF(11, 15) << QPointF(17, 15);
        p.drawPolygon(arrow);
        QFont f;
        // A size in pixels follows the painter's scale like the shapes do; a size in points would
        // also depend on the resolution of the device.
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(15, 6, 16, 24), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Picture::Help: {
        p.setPen(QPen(kBlue.darker(), 1));
        p.setBrush(kBlue);
        p.drawEllipse(full.adjusted(3, 3, -3, -3));
        QFont f;
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(full, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Picture::AddTitle:
        drawFilmReel(p, QRectF(3, 3, 22, 22), kBlue, kPaper);
        // Centre 24 plus radius 7 reaches 31, which keeps the badge just inside the canvas.
        plus(p, QPointF(24, 24), 7, kGreen);
        break;
    case Picture::AddVolume:
        cassette(p, QRectF(2, 6, 24, 16), QColor(70, 70, 80));
        plus(p, QPointF(24, 24), 7, kGreen);
        break;
    case Picture::EditTitle:
        drawFilmReel(p, QRectF(3, 3, 22, 22), kBlue, kPaper);
        pencil(p, QPointF(15, 28), 16);
        break;
    case Picture::DeleteTitle:
        drawFilmReel(p, QRectF(3, 3, 22, 22), kBlue, kPaper);
        cross(p, QPointF(24, 24), 7);
        break;
    case Picture::DeleteVolume:
        cassette(p, QRectF(2, 6, 24, 16), QColor(70, 70, 80));
        cross(p, QPointF(24, 24), 7);
        break;
    case Picture::ListEdit:
        page(p, QRectF(4, 3, 20, 26));
        lines(p, QRectF(7, 8, 13, 18), 4, kBlue);
        pencil(p, QPointF(17, 29), 15);
        break;
    case Picture::Settings:
        gear(p, QPointF(13, 13), 10);
        // The centres are about 14.1 apart and the radii add up to 17, so the smaller gear
        // overlaps the larger one and must be drawn second.
        gear(p, QPointF(23, 23), 7);
        break;
    case Picture::FullListing:
        page(p, QRectF(6, 2, 21, 28));
        lines(p, QRectF(9, 6, 14, 22), 6);
        break;
    case Picture::StarReport:
        page(p, QRectF(4, 2, 21, 28));
        lines(p, QRectF(7, 6, 14, 12), 2);
        star(p, QPointF(20, 21), 9, kGold);
        break;
    case Picture::GridReport: {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(kBlue.lighter(150));
        p.drawRect(QRectF(3, 5, 26, 5));
        p.setPen(QPen(QColor(120, 120, 140), 1));
        for (int x : {11, 20})
            p.drawLine(QPointF(x, 5), QPointF(x, 27));
        for (int y : {15, 21})
            p.drawLine(QPointF(3, y), QPointF(29, y));
        break;
    }
    case Picture::CustomReport:
        page(p, QRectF(3, 2, 21, 28));
        lines(p, QRectF(6, 6, 14, 16), 3);
        pencil(p, QPointF(16, 29), 17);
        break;
    }
}

} // namespace

void drawFilmReel(QPainter& p, const QRectF& r, const QColor& body, const QColor& holes)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(body.darker(140), std::max(1.0, r.width() / 30)));
    p.setBrush(body);
    p.drawEllipse(r);
    const QPointF c = r.center();
    const qreal rad = r.width() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(holes);
    for (int i = 0; i < 5; ++i) {
        const qreal a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(c.x() + rad * 0.55 * std::cos(a), c.y() + rad * 0.55 * std::sin(a)), rad * 0.2,
                      rad * 0.2);
    }
    p.drawEllipse(c, rad * 0.1, rad * 0.1);
    p.restore();
}

QIcon pictureIcon(Picture picture)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        // Twice the pixels at a device pixel ratio of 2 keeps the icon sharp on dense screens. For
        // size 16 the pixmap has 32 pixels a side and the scale is 0.5, so one canvas unit covers
        // one pixel; for size 48 it covers three.
        QPixmap pm(size * 2, size * 2);
        pm.setDevicePixelRatio(2.0);
        // A new pixmap has undefined contents, so it must be cleared before painting.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p, picture);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace rs
