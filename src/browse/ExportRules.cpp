/*
 * Builds the lines of a comma-separated export and works out the name of the file that takes them.
 * The functions share no state, so each result depends on the argument alone.
 */
#include "browse/ExportRules.h"

namespace rs {

QByteArray csvLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        QString v = values.at(i);
        // Doubled before the outer quotes go on, so those stay single: 5" disc becomes "5"" disc".
        v.replace(u'"', QStringLiteral("\"\""));
        line += u'"' + v + u'"';
    }
    line += QStringLiteral("\r\n");
    return line.toUtf8();
}

QStringList exportHeadings()
{
    return {QStringLiteral("Title"),      QStringLiteral("Star(s)"), QStringLiteral("Category Type"),
            QStringLiteral("Media Type"), QStringLiteral("Vol#"),    QStringLiteral("Location")};
}

QString defaultExportName(const QString& dataFile)
{
    const qsizetype dot = dataFile.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("*.txt");
    // dot + 1 keeps the dot itself: films.dat gives films.txt.
    return dataFile.left(dot + 1) + QStringLiteral("txt");
}

QString completedExportName(const QString& chosen)
{
    QString name = chosen;
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    // The first dot decides: list becomes list.txt, list. becomes list.txt, and list.csv stays as
    // it is.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        name += QStringLiteral(".txt");
    else if (dot == name.size() - 1)
        name += QStringLiteral("txt");
    return name;
}

bool hasTxtExtension(const QString& name) { return name.right(4).toUpper() == QLatin1String(".TXT"); }

} // namespace rs
