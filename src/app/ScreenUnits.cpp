#include "app/ScreenUnits.h"

#include "common/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace rs {

namespace {
double screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
} // namespace

double twipsPerPixel() { return rs::twipsPerPixel(screenDpi()); }

int twipsToPixels(int twips) { return rs::twipsToPixels(twips, screenDpi()); }

int pixelsToTwips(int pixels) { return rs::pixelsToTwips(pixels, screenDpi()); }

} // namespace rs
