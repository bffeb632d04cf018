// Draws the desktop icons of the programs at the usual theme sizes from the program's own
// film-reel picture: rs_make_icons <folder> writes <folder>/<size>x<size>/<name>.png.

#include "app/Icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kBlue(40, 90, 180);
const QColor kPaper(252, 252, 246);
const QColor kGreen(30, 140, 60);

// All measures are fractions of the size, so one drawing serves every size: at 256 pixels the
// board starts at x = 10.24 and is 235.52 wide.
QImage catalogueIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A reel standing on a shelf board.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 100, 50));
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.84, s * 0.92, s * 0.12), s * 0.03, s * 0.03);
    // The reel ends at 0.82 of the height and the board begins at 0.84, leaving a thin gap.
    rs::drawFilmReel(p, QRectF(s * 0.12, s * 0.06, s * 0.76, s * 0.76), kBlue, kPaper);
    return image;
}

// The outline of the box is 1/32 of the size but at least 1 pixel: 16 gives 1 instead of 0.5, and
// 256 gives 8.
QImage backupIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The reel going down into an archive box.
    p.setPen(QPen(QColor(90, 60, 30), std::max(1.0, s / 32)));
    p.setBrush(QColor(205, 160, 95));
    p.drawRect(QRectF(s * 0.06, s * 0.56, s * 0.88, s * 0.4));
    // Drawn after the box, so the reel's lower edge at 0.58 covers the box's top edge at 0.56.
    rs::drawFilmReel(p, QRectF(s * 0.04, s * 0.02, s * 0.56, s * 0.56), kBlue, kPaper);
    QPainterPath arrow;
    // The arrow is symmetrical about x = 0.78, and its tip at 0.52 stops just above the box.
    arrow.moveTo(s * 0.70, s * 0.06);
    arrow.lineTo(s * 0.86, s * 0.06);
    arrow.lineTo(s * 0.86, s * 0.32);
    arrow.lineTo(s * 0.96, s * 0.32);
    arrow.lineTo(s * 0.78, s * 0.52);
    arrow.lineTo(s * 0.60, s * 0.32);
    arrow.lineTo(s * 0.70, s * 0.32);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(arrow);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so 2 means exactly one folder. Wrong usage
    // exits with 2, a failed write with 1.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: rs_make_icons <folder>\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg(size) fills both %2 places, so 48 gives "48x48".
        const QString folder = QStringLiteral("%1/%2x%2").arg(args.at(1)).arg(size);
        // mkpath also succeeds for an existing folder. The first failure ends the run and leaves
        // the sizes already written.
        if (!QDir().mkpath(folder)
            || !catalogueIcon(size).save(folder + QStringLiteral("/org.example.reelshelf.Reelshelf.png"))
            || !backupIcon(size).save(folder + QStringLiteral("/org.example.reelshelf.RsBackup.png"))) {
            std::fprintf(stderr, "cannot write icons in %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
