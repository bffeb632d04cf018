#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace rs {

// The desktop less the task bar, as the platform reports it: pixels and twips per pixel.
struct WorkArea {
    QRect pixels;
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
};

// Top left of a window of the given size centred on the work area, in whole twips; the top never
// goes above 0, the left may be negative when the area is narrower than the window.
QPoint CenteredOnWorkArea(const WorkArea& area, const QSize& windowTwips);

} // namespace rs
