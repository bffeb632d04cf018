/*
 * Reads a number from the start of the text and scales it to twips by the unit that follows, so
 * "3pt" gives 60.
 */
#include "reports/Measure.h"

namespace rs {

std::optional<double> parseMeasure(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype end = 0;
    // A sign counts only in first place.
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.' || (end == 0 && (t[end] == u'-' || t[end] == u'+'))))
        ++end;
    bool ok = false;
    // Scanned text such as "1.2.3" or a lone sign fails here.
    const double value = t.left(end).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QString unit = t.mid(end).trimmed();
    if (unit.isEmpty() || unit == u"tw" || unit == u"twips")
        return value;
    if (unit == u"in" || unit == u"\"")
        return value * TwipsPerInch;
    if (unit == u"pt")
        return value * TwipsPerPoint;
    if (unit == u"cm")
        return value * TwipsPerInch / 2.54;
    if (unit == u"mm")
        return value * TwipsPerInch / 25.4;
    return std::nullopt;
}

} // namespace rs
