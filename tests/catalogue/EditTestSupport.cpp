/*
 * Gives the edit tests a catalogue to work on and a view of its file that doesn't pass through the
 * engine. OpenCatalogue writes rows to a new file and opens a browse source on it, while cliRows
 * starts a separate sqlite3 process on a path, so what it returns has reached the file. keysOf
 * reads the order of a record set by RecID, which tells apart titles that share a name.
 */
#include "EditTestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace rs::test {

QStringList cliRows(const QString& path, const QString& sql)
{
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {path, sql});
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed on " << sql.toStdString() << ": " << cli.readAllStandardError().toStdString();
        return {};
    }
    // Output such as "a\nb\n" splits into "a", "b" and an empty string, so the empty tail is
    // dropped. A query without rows splits into one empty string and ends as an empty list.
    QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<TitleRow> editRows()
{
    return {
        {QStringLiteral("Vertigo"), QStringLiteral("James Stewart"), QStringLiteral("Thriller"), QStringLiteral("DVD"),
         QStringLiteral("7"), QStringLiteral("Shelf 2"), QString()},
        {QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver"), QStringLiteral("Science Fiction"),
         QStringLiteral("VHS"), QStringLiteral("12"), QStringLiteral("Box A"), QString()},
        {QStringLiteral("Brazil"), QString(), QStringLiteral("Comedy"), QStringLiteral("VHS"), QStringLiteral("12"),
         QStringLiteral("Box A"), QString()},
        {QStringLiteral("Casablanca"), QStringLiteral("Humphrey Bogart"), QStringLiteral("Drama"),
         QStringLiteral("DVD"), QStringLiteral("7"), QStringLiteral("Shelf 2"), QStringLiteral("Classic")},
        {QStringLiteral("Home movies"), QString(), QStringLiteral("Home Video"), QStringLiteral("MiniDV"), QString(),
         QString(), QString()},
        {QStringLiteral("Zardoz"), QStringLiteral("Sean Connery"), QStringLiteral("Science Fiction"),
         QStringLiteral("DVD"), QStringLiteral("O'B1"), QStringLiteral("Attic"), QString()},
    };
}

// Members are built in the order they are declared, so engine exists before data1 takes it and
// outlives data1 on destruction.
OpenCatalogue::OpenCatalogue(const TempFolder& dir, const QList<TitleRow>& rows, const QString& source)
    : path(makeCatalogue(dir, QStringLiteral("Edit.mdb"), rows)), data1(std::make_unique<DataSource>(engine))
{
    data1->setDatabaseName(path);
    data1->setRecordSource(source);
    data1->refresh();
}

QList<qint64> keysOf(Recordset& rs)
{
    QList<qint64> keys;
    // Column 7 is RecID, after the seven title fields 0 to 6.
    for (int i = 0; i < rs.recordCount(); ++i)
        keys << rs.row(i).value(7).toLongLong();
    return keys;
}

} // namespace rs::test
