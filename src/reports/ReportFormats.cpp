/*
 * Turns dates, times and numbers into the fixed texts the reports print, in English whatever the
 * locale. Both number formats go through one rounding helper, so a percent and a whole number
 * round alike.
 */
#include "reports/ReportFormats.h"

#include <cmath>

namespace rs {

namespace {

const char* const monthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString roundedText(double value)
{
    // Half away from zero, as the old runtime's Format() does, on the value written with 15
    // significant digits: 62.49999999999999 (100 / 232 * 145) is 62.5 there and gives 63.
    if (std::fabs(std::fabs(value - std::trunc(value)) - 0.5) < 1e-6)
        value = QString::number(value, 'g', 15).toDouble();
    // The sign comes off before floor() and goes back after it, so -2.5 gives -3, as 2.5 gives 3.
    const double r = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    return QString::number(static_cast<long long>(r));
}

} // namespace

// Needs a valid date, since the month less one indexes the table.
QString formatLongDate(const QDate& date)
{
    return QString::fromLatin1(monthAbbrev[date.month() - 1]) + u' ' + QString::number(date.day()) + u", "
           + QString::number(date.year());
}

QString formatStampDateTime(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Hours 0 and 12 both leave 0 and become 12; 15 gives 3.
    int hour = t.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QString::number(d.month()) + u'/' + QString::number(d.day()) + u'/' + QString::number(d.year()) + u" @ "
           + QString::number(hour) + u':' + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
           + (t.hour() < 12 ? u" am" : u" pm");
}

QString formatPercent(double value) { return roundedText(value) + u'%'; }

QString formatWhole(double value) { return roundedText(value); }

QString trimSpaces(const QString& text)
{
    // Text made of spaces alone ends with b equal to e and comes back empty.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return b == 0 && e == text.size() ? text : text.mid(b, e - b);
}

} // namespace rs
