/*
 * Builds the SQL text that lists recordings by star, plus the name and label shown with it. The
 * statement and the heading take their name from the same function, so both use the same trimmed,
 * upper-cased text.
 */
#include "reports/StarReportRules.h"

#include "engine/JetDialect.h"
#include "reports/ReportFormats.h"

namespace rs {

namespace {

QString doubled(QString s)
{
    s.replace(u'\'', QStringLiteral("''"));
    return s;
}

} // namespace

QString starReportName(const StarChoice& choice) { return trimSpaces(choice.text).toUpper(); }

QString starReportStatement(const StarChoice& choice)
{
    const QString name = starReportName(choice);
    // The pattern is bracketed first and its apostrophes doubled last, for the SQL literal around
    // it.
    const QString pattern = doubled(jet::likeLiteral(name));
    QString condition;
    // Option 0 and unrecognized conditions end in the contains pattern.
    if (choice.option == 1 && choice.condition == QLatin1String("Equals"))
        condition = QStringLiteral("[Star(s)] = '") + doubled(name) + u'\'';
    else if (choice.option == 1 && choice.condition == QLatin1String("Starts with"))
        condition = QStringLiteral("[Star(s)] LIKE '") + pattern + QStringLiteral("*'");
    else
        condition = QStringLiteral("[Star(s)] LIKE '*") + pattern + QStringLiteral("*'");
    return QStringLiteral("Select * From Recordings Where ") + condition + QStringLiteral(" ORDER BY [Video Title];");
}

QString starLabelText(const QString& currentStars)
{
    return trimSpaces(currentStars).isEmpty() ? QStringLiteral("(blank)") : currentStars;
}

} // namespace rs
