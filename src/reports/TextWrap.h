#pragma once

#include "reports/FontStyle.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace rs {

// Breaks text into lines no wider than width (twips) at word boundaries, and inside a word that
// is wider than the line. "\r\n", "\r" and "\n" break lines. An empty text gives one empty line.
QStringList wrapText(const QString& text, FontTable& fonts, quint16 font, double width);

} // namespace rs
