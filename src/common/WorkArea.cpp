#include "common/WorkArea.h"

#include "common/VbConvert.h"

#include <algorithm>

namespace rs {

namespace {
// Whole twips the way the old runtime stored a computed position: nearest, halves to even.
int wholeTwips(double value) { return ToInt32(value).value_or(0); }
} // namespace

QPoint CenteredOnWorkArea(const WorkArea& area, const QSize& windowTwips)
{
    const double areaLeft = area.pixels.x() * area.twipsPerPixelX;
    const double areaTop = area.pixels.y() * area.twipsPerPixelY;
    const double areaWidth = area.pixels.width() * area.twipsPerPixelX;
    const double areaHeight = area.pixels.height() * area.twipsPerPixelY;
    const int left = wholeTwips((areaWidth - windowTwips.width()) / 2 + areaLeft);
    const int top = wholeTwips((areaHeight - windowTwips.height()) / 2 + areaTop);
    return {left, std::max(top, 0)};
}

} // namespace rs
