#pragma once

class QRect;
class QWidget;

namespace rs {

// Twips (1440 per inch) to and from device-independent pixels of the primary screen.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// Twips per pixel of the primary screen (15 at 96 dots per inch).
double twipsPerPixel();

// A top-level window's rectangle in twips (outer frame position, inner size), and placing it
// from twips.
QRect geometryTwips(const QWidget& window);
void setGeometryTwips(QWidget& window, const QRect& twips);

} // namespace rs
