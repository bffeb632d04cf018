#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>

class QPainter;

namespace rs {

// The toolbar and side bar pictures, drawn in code so nothing binary ships.
enum class Picture {
    NewFile,
    OpenFile,
    Export,
    Filter,
    WhatsThis,
    Help,
    AddTitle,
    AddVolume,
    EditTitle,
    DeleteTitle,
    DeleteVolume,
    ListEdit,
    Settings,
    FullListing,
    StarReport,
    GridReport,
    CustomReport,
};

QIcon pictureIcon(Picture picture);

// A film reel in rect: the emblem of the splash window and of several pictures.
void drawFilmReel(QPainter& p, const QRectF& rect, const QColor& body, const QColor& holes);

} // namespace rs
