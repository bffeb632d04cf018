#pragma once

// Helpers shared by the files that make up SqlRecordset; nothing outside the engine includes this.

#include <QString>

namespace rs {

namespace {

// Leading blanks and a closing ";" are part of how query texts are written; SQLite wants neither
// inside a subquery.
inline QString normaliseSource(const QString& source)
{
    QString s = source.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

} // namespace

} // namespace rs
