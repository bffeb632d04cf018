#pragma once

#include <QDateTime>
#include <QString>

namespace rs {

// The few fixed display formats of the reports.

// "mmm d, yyyy": "Jan 5, 2003" (English month abbreviations).
QString formatLongDate(const QDate& date);
// "m/d/yyyy @ h:mm am/pm": "1/5/2003 @ 3:07 pm"; noon "12:00 pm", midnight "12:00 am".
QString formatStampDateTime(const QDateTime& when);
// "##0\%": a value rounded half away from zero with a literal "%" ("37.5" -> "38%").
QString formatPercent(double value);
// "###0": rounded half away from zero, no grouping.
QString formatWhole(double value);
// A cell text trimmed as the old runtime trims: spaces only, at both ends.
QString trimSpaces(const QString& text);

} // namespace rs
