#pragma once

#include "reports/FontStyle.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace rs {

// Breaks text into lines no wider than width (twips) at word boundaries, and inside a word that
// is wider than the line. "\r\n", "\r" and "\n" break lines. An empty text gives one empty line.
QStringList wrapText(const QString& text, FontTable& fonts, quint16 font, double width);

// A table cell's text in its width. A word or number wider than the width is not broken: the
// cell's text is set smaller until its widest word fits, down to MinFontSize, and only a word
// that is still too wide there is broken. font is the size the lines are in.
struct FittedText {
    quint16 font = 0;
    QStringList lines;
};
FittedText fitText(const QString& text, FontTable& fonts, quint16 font, double width);

} // namespace rs
