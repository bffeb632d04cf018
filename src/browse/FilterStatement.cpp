/*
 * Turns the six lines of the filter dialog into one SELECT statement. buildFilterStatement asks
 * filterFieldName for the field and isFilterListLine for the kind of line, then escapes the value
 * with quoteDoubled and, for a pattern, likeLiteral before it. The functions keep no state between
 * calls.
 */
#include "browse/FilterStatement.h"

#include "engine/JetDialect.h"

namespace rs {

QString likeLiteral(const QString& text) { return jet::likeLiteral(text); }

QString quoteDoubled(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    // Testing first < last before reading keeps text of blanks alone in range; first then meets
    // last and the result is empty.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString filterFieldName(int line)
{
    static const char* const names[6] = {"[Video Title]", "[Star(s)]",  "[Category Type]",
                                         "[Media Type]",  "[Volume #]", "[Location]"};
    return line >= 0 && line < 6 ? QString::fromLatin1(names[line]) : QString();
}

bool isFilterListLine(int line) { return line == 2 || line == 3; }

QString buildFilterStatement(const FilterLines& lines, bool allTrue)
{
    QString conditions;
    for (int i = 0; i < 6; ++i) {
        const FilterLine& line = lines[static_cast<size_t>(i)];
        const QString field = filterFieldName(i);
        QString condition;
        if (isFilterListLine(i)) {
            // Trimming only decides whether the entry counts as blank; the picked entry is
            // compared exactly as it stands, neither trimmed nor upper-cased.
            if (!trimBlanks(line.value).isEmpty())
                condition = field + QStringLiteral(" = '") + quoteDoubled(line.value) + QLatin1Char('\'');
        } else {
            const QString value = trimBlanks(line.value).toUpper();
            if (value.isEmpty())
                continue;
            // The volume line always compares the whole text.
            const bool whole = line.fullWord || i == 4;
            // A title typed as who? gives ([Video Title] Like '*WHO[?]*'), and with the full-word
            // box ticked ([Video Title] = 'WHO?'). Only the pattern needs its wildcard characters
            // bracketed.
            condition =
                whole ? QLatin1Char('(') + field + QStringLiteral(" = '") + quoteDoubled(value) + QStringLiteral("')")
                      : QLatin1Char('(') + field + QStringLiteral(" Like '*") + quoteDoubled(likeLiteral(value))
                            + QStringLiteral("*')");
        }
        if (condition.isEmpty())
            continue;
        // The joiner goes in front of every condition but the first, so skipped lines leave no
        // stray AND or OR.
        if (!conditions.isEmpty())
            conditions += allTrue ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        conditions += condition;
    }
    if (conditions.isEmpty())
        return {};
    return QStringLiteral("SELECT * FROM RECORDINGS WHERE (") + conditions
           + QStringLiteral(") ORDER BY [Video Title];");
}

} // namespace rs
