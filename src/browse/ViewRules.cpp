/*
 * Maps the choices of the sort list and the title-letter list to what Data1 is asked to show. Sort
 * codes become names of saved queries, and letter entries become complete SELECT statements.
 * titleLetterEntries and titleLetterStatement share one numbering: an entry's position in the list
 * is the index of its condition, so the two must change together.
 */
#include "browse/ViewRules.h"

#include <algorithm>

namespace rs {

QString recordSourceForSort(int sortCode)
{
    switch (sortCode) {
    case 2: return QStringLiteral("StarSort");
    case 3: return QStringLiteral("CategorySort");
    case 4: return QStringLiteral("MediaSort");
    case 5: return QStringLiteral("VolumeSort");
    case 6: return QStringLiteral("LocationSort");
    default: return QStringLiteral("TitleSort");
    }
}

QStringList titleLetterEntries()
{
    QStringList list{QStringLiteral("Show All"), QStringLiteral("0 - 9")};
    // A lands at index 2 and Z at 27, after the two fixed entries.
    for (char c = 'A'; c <= 'Z'; ++c)
        list << QString(QLatin1Char(c));
    return list;
}

// Picks a ready condition by list index and wraps it in a query sorted by title. Index 3 is B and
// gives a condition of [Video Title] Like 'B*'. The Å and Ø forms are listed under Z together with
// Æ, not under A and O.
QString titleLetterStatement(int index)
{
    // Letters whose titles may also begin with accented forms; the rest match their letter only.
    static const QString criteria[28] = {
        QString(),
        QStringLiteral("[Video Title] Like '[0123456789]*'"),
        QStringLiteral("[Video Title] Like '[A\u00C0\u00C1\u00C2\u00C3\u00C4]*'"),
        QStringLiteral("[Video Title] Like 'B*'"),
        QStringLiteral("[Video Title] Like '[C\u00C7]*'"),
        QStringLiteral("[Video Title] Like 'D*'"),
        QStringLiteral("[Video Title] Like '[E\u00C8\u00C9\u00CA\u00CB]*'"),
        QStringLiteral("[Video Title] Like 'F*'"),
        QStringLiteral("[Video Title] Like 'G*'"),
        QStringLiteral("[Video Title] Like 'H*'"),
        QStringLiteral("[Video Title] Like '[I\u00CC\u00CD\u00CE\u00CF]*'"),
        QStringLiteral("[Video Title] Like 'J*'"),
        QStringLiteral("[Video Title] Like 'K*'"),
        QStringLiteral("[Video Title] Like 'L*'"),
        QStringLiteral("[Video Title] Like 'M*'"),
        QStringLiteral("[Video Title] Like '[N\u00D1]*'"),
        QStringLiteral("[Video Title] Like '[O\u00D2\u00D3\u00D4\u00D5\u00D6]*'"),
        QStringLiteral("[Video Title] Like 'P*'"),
        QStringLiteral("[Video Title] Like 'Q*'"),
        QStringLiteral("[Video Title] Like 'R*'"),
        QStringLiteral("[Video Title] Like '[S\u0160]*'"),
        QStringLiteral("[Video Title] Like 'T*'"),
        QStringLiteral("[Video Title] Like '[U\u00D9\u00DA\u00DB\u00DC]*'"),
        QStringLiteral("[Video Title] Like 'V*'"),
        QStringLiteral("[Video Title] Like 'W*'"),
        QStringLiteral("[Video Title] Like 'X*'"),
        QStringLiteral("[Video Title] Like '[Y\u00DD\u00FF]*'"),
        QStringLiteral(" [Video Title] Like '[Z\u00C6\u00D8\u00C5]*'"),
    };
    // Index 0 has only an empty condition, which would leave a WHERE with nothing after it, so it
    // is turned away along with the indexes past the table.
    if (index < 1 || index > 27)
        return {};
    return QStringLiteral("Select * From Recordings Where ") + criteria[index]
           + QStringLiteral(" ORDER BY [Video Title];");
}

} // namespace rs
