/*
 * Converts measures between twips and screen pixels. The point, size and rectangle forms all come
 * down to the two int conversions, with a separate DPI for each axis, and those share
 * twipsPerPixel as their one scale.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace rs {

// Window and control measures are kept in twips, 1440 to the inch; the screen works in pixels
// at its logical DPI (96 gives 15 twips per pixel).
inline constexpr int TwipsPerInch = 1440;

// A DPI of zero or below falls back to the 96 DPI scale, which also keeps the division defined.
inline double twipsPerPixel(double dpi) { return dpi > 0 ? TwipsPerInch / dpi : 15.0; }

inline int pixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * twipsPerPixel(dpi))); }

// Rounding to the nearest pixel loses detail: at 96 DPI, 100 twips become 7 pixels, and those
// convert back to 105 twips.
inline int twipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips / twipsPerPixel(dpi))); }

inline QPoint pixelsToTwips(const QPoint& p, double dpiX, double dpiY)
{
    return {pixelsToTwips(p.x(), dpiX), pixelsToTwips(p.y(), dpiY)};
}

inline QPoint twipsToPixels(const QPoint& p, double dpiX, double dpiY)
{
    return {twipsToPixels(p.x(), dpiX), twipsToPixels(p.y(), dpiY)};
}

inline QSize pixelsToTwips(const QSize& s, double dpiX, double dpiY)
{
    return {pixelsToTwips(s.width(), dpiX), pixelsToTwips(s.height(), dpiY)};
}

inline QSize twipsToPixels(const QSize& s, double dpiX, double dpiY)
{
    return {twipsToPixels(s.width(), dpiX), twipsToPixels(s.height(), dpiY)};
}

// Converts the corner and the size, not two corners: QRect's bottomRight lies one unit inside the
// true edge, and scaling it would distort the size.
inline QRect pixelsToTwips(const QRect& r, double dpiX, double dpiY)
{
    return {pixelsToTwips(r.topLeft(), dpiX, dpiY), pixelsToTwips(r.size(), dpiX, dpiY)};
}

inline QRect twipsToPixels(const QRect& r, double dpiX, double dpiY)
{
    return {twipsToPixels(r.topLeft(), dpiX, dpiY), twipsToPixels(r.size(), dpiX, dpiY)};
}

} // namespace rs
