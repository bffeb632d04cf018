#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace rs {

// A page as a display list in twips from the sheet's top left corner.
struct PageText {
    float x = 0;
    float baseline = 0;
    quint16 font = 0;
    QString text;
};

struct PageLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float width = 1;
};

struct PageFill {
    float x = 0, y = 0, w = 0, h = 0;
    QRgb color = 0;
};

struct Page {
    std::vector<PageFill> fills;
    std::vector<PageLine> lines;
    std::vector<PageText> texts;
};

} // namespace rs
