/*
 * Draws a 72 by 56 pixel sample of a report style in layers: heading shade, grey strokes standing
 * for text, then the black grid. Shade and grid appear only when the style has them.
 */
#include "common/ui/StyleTile.h"

#include "common/ReportStyles.h"

#include <QPainter>

namespace rs {

QPixmap reportStyleTile(int style)
{
    QPixmap pix(72, 56);
    pix.fill(Qt::white);
    QPainter p(&pix);
    const ReportStyleInfo info = reportStyleInfo(style);
    const int left = 6, right = 66, top = 6, rowH = 9, rows = 5;
    if (info.headingShade.isValid())
        p.fillRect(left, top, right - left, rowH, info.headingShade);
    p.setPen(QColor(90, 90, 90));
    for (int r = 0; r < rows; ++r)
        for (int c : {0, 1, 2}) {
            // Columns are 20 pixels wide: for c = 1 the stroke runs from 29 to 41, between the
            // grid lines at 26 and 46.
            const int x = left + 3 + c * 20;
            const int y = top + r * rowH + rowH / 2;
            p.drawLine(x, y, x + 12, y);
        }
    if (info.tableBorder) {
        p.setPen(Qt::black);
        for (int r = 0; r <= rows; ++r)
            p.drawLine(left, top + r * rowH, right, top + r * rowH);
        for (int c = 0; c <= 3; ++c)
            p.drawLine(left + c * 20, top, left + c * 20, top + rows * rowH);
    }
    return pix;
}

} // namespace rs
