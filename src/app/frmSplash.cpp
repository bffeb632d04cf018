/*
 * Draws the splash window without picture files: a gradient, a film reel and the product name,
 * with two labels for the version. The constructor fixes the size and centres the window,
 * resizeEvent cuts the rounded corners, and paintEvent places the name with titleArea and
 * titleFont. Positions derive from the window's size, so the reel's measures in paintEvent and
 * titleArea have to stay equal.
 */
#include "app/frmSplash.h"

#include "app/Icons.h"
#include "app/ScreenUnits.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

namespace rs {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Reelshelf"));
    setAccessibleName(QStringLiteral("Reelshelf"));
    // Closing only hides the window, so whoever created it can still use it and has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // At 96 dots per inch this is 409 by 351 pixels.
    const QSize size(twipsToPixels(6135), twipsToPixels(5265));
    setFixedSize(size);

    auto makeLabel = [this](const QString& name, const QString& text, int pointSize) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        QFont f = label->font();
        f.setBold(true);
        f.setPointSize(pointSize);
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 160, 0));
        label->setPalette(pal);
        // The label passes clicks to the window, which closes on any click.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignRight);
        return label;
    };
    QLabel* version = makeLabel(QStringLiteral("lblVersion"), QStringLiteral("Version"), 10);
    QLabel* number = makeLabel(QStringLiteral("lblProductVer"), versionText(), 12);
    // Both labels end 20 pixels from the right edge, the number 22 pixels below the word.
    version->setGeometry(width() - 170, height() - 62, 150, 20);
    number->setGeometry(width() - 170, height() - 40, 150, 24);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own left and top are added because a primary screen need not start at 0, 0.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    setCursor(Qt::BusyCursor);
}

QString frmSplash::versionText()
{
    return QStringLiteral("%1.%2.%3").arg(RS_VERSION_MAJOR).arg(RS_VERSION_MINOR).arg(RS_VERSION_PATCH);
}

QRect frmSplash::titleArea() const
{
    const int d = height() / 2;
    // The last pixel column of the reel that paintEvent draws. At 409 by 351, d is 175 and this is
    // 40 + 175 - 1 = 214; the name then starts at 234 and is 165 wide, ending 10 pixels short of
    // the window's edge.
    const int reelRight = width() / 10 + d - 1;
    return QRect(reelRight + 20, height() / 4, width() - reelRight - 30, d / 2);
}

QFont frmSplash::titleFont() const
{
    QFont title = font();
    title.setBold(true);
    const int room = titleArea().width();
    // Tries 26 points downwards and keeps the first size that fits. If none does, the last one
    // tried, 9 points, stays.
    for (int points = 26; points > 8; --points) {
        title.setPointSize(points);
        if (QFontMetrics(title, this).horizontalAdvance(QStringLiteral("Reelshelf")) <= room)
            break;
    }
    return title;
}

void frmSplash::resizeEvent(QResizeEvent*)
{
    // Corners rounded by a 7 by 7 pixel ellipse.
    QRegion region(rect());
    const int r = 7;
    const int w = width(), h = height();
    const QRegion corner(0, 0, r, r);
    QRegion round(0, 0, 2 * r, 2 * r, QRegion::Ellipse);
    // The corner square minus the ellipse leaves the sliver outside the curve, and that is cut
    // from the window.
    region -= corner - round;
    // The ellipse is twice as wide as the corner square, so it moves by 14 less than the width and
    // the square by 7 less. At 409 pixels they start at 395 and 402, and both end at the right
    // edge.
    region -= corner.translated(w - r, 0) - round.translated(w - 2 * r, 0);
    region -= corner.translated(0, h - r) - round.translated(0, h - 2 * r);
    region -= corner.translated(w - r, h - r) - round.translated(w - 2 * r, h - 2 * r);
    setMask(region);
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(12, 24, 64));
    bg.setColorAt(1, QColor(40, 70, 140));
    p.fillRect(rect(), bg);

    // A film reel on the left, the product name on the right.
    const int d = height() / 2;
    const QRect reel(width() / 10, height() / 4, d, d);
    drawFilmReel(p, reel, QColor(220, 220, 230), QColor(12, 24, 64));

    p.setFont(titleFont());
    p.setPen(QColor(245, 245, 255));
    const QRect textArea = titleArea();
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Reelshelf"));
    QFont sub = font();
    sub.setPointSize(10);
    p.setFont(sub);
    p.setPen(QColor(190, 200, 230));
    // Moving the title's rectangle down by its own height puts the subtitle directly beneath it.
    p.drawText(textArea.translated(0, d / 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Your home video collection,\ncatalogued."));
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Sent before closing, so directly connected slots run while the window is still open.
    emit clicked();
    close();
}

} // namespace rs
