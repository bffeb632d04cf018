/*
 * Converts between twips and pixels with the primary screen's resolution, read again at each call,
 * and applies this to window rectangles.
 */
#include "app/ScreenUnits.h"

#include "common/Twips.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace rs {

namespace {
double screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dots per inch is assumed, which makes 15 twips a pixel. The horizontal
    // resolution serves both directions.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
} // namespace

double twipsPerPixel() { return rs::twipsPerPixel(screenDpi()); }

int twipsToPixels(int twips) { return rs::twipsToPixels(twips, screenDpi()); }

int pixelsToTwips(int pixels) { return rs::pixelsToTwips(pixels, screenDpi()); }

QRect geometryTwips(const QWidget& window)
{
    return {pixelsToTwips(window.pos().x()), pixelsToTwips(window.pos().y()), pixelsToTwips(window.width()),
            pixelsToTwips(window.height())};
}

void setGeometryTwips(QWidget& window, const QRect& twips)
{
    // resize sets the inner size and move the frame position, matching what geometryTwips reads,
    // so a stored rectangle does not drift by the frame's width.
    window.resize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    window.move(twipsToPixels(twips.x()), twipsToPixels(twips.y()));
}

} // namespace rs
