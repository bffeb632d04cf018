/*
 * Gives the engine tests their sample titles, an opened data source and ways to read results back.
 * walkField goes through the engine's record set, while plainRows and plainQuery share one reader
 * on a bare SQLite connection, so a test can compare what the engine shows with what the file
 * holds. crashedCopy makes a catalogue with an unfinished change for recovery tests.
 */
#include "EngineTestSupport.h"

#include "engine/JetDialect.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <sqlite3.h>

namespace rs::test {

QStringList walkField(Recordset& rs, int field)
{
    QStringList out;
    // The walk moves the current record and leaves the set at its end, so a caller that needs a
    // current record has to position it again.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.field(field).toString();
    return out;
}

namespace {

// Rows of a query through a plain read-only connection, columns joined by "|"; at most
// maxColumns columns of each row.
QStringList readPlain(const QString& path, const QString& sql, int maxColumns)
{
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, so it is closed here too; closing
        // a null handle does nothing.
        sqlite3_close(db);
        return {QStringLiteral("<cannot open>")};
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            // A NULL column comes back as a null pointer, which fromUtf8 turns into an empty
            // string.
            for (int i = 0; i < std::min(maxColumns, sqlite3_column_count(st)); ++i)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << cols.join(QLatin1Char('|'));
        }
    } else {
        // The error text is returned as a row, so a failed comparison in the test prints it.
        out << QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace

QStringList plainRows(const QString& path, const QString& sql) { return readPlain(path, sql, INT_MAX); }

QStringList plainQuery(const QString& path, const QString& sql) { return readPlain(path, sql, 1); }

std::unique_ptr<DataSource> openSource(Engine& engine, const QString& path, const QString& source)
{
    auto ds = std::make_unique<DataSource>(engine);
    ds->setDatabaseName(path);
    ds->setRecordSource(source);
    ds->refresh();
    return ds;
}

// Volume 7 holds three of the five titles. The others bring in an apostrophe, the wildcard
// characters [ * ] and %, and two titles that differ only in accent and case.
QList<TitleRow> sampleRows()
{
    return {
        {QStringLiteral("Vertigo"), QStringLiteral("James Stewart, Kim Novak"), QStringLiteral("Thriller"),
         QStringLiteral("DVD"), QStringLiteral("7"), QStringLiteral("Shelf 2"), QStringLiteral("Restored print")},
        {QStringLiteral("O'Brien's [*] 100%"), QStringLiteral("Pat O'Brien"), QStringLiteral("Comedy"),
         QStringLiteral("VHS"), QStringLiteral("12"), QStringLiteral("Box A"), QString()},
        {QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver"), QStringLiteral("Science Fiction"),
         QStringLiteral("Blu-ray"), QStringLiteral("7"), QStringLiteral("Shelf 1"), QString()},
        {QStringLiteral("Éclair"), QStringLiteral("Anne Dupont"), QStringLiteral("Home Video"),
         QStringLiteral("MiniDV"), QStringLiteral("3"), QStringLiteral("Drawer"), QStringLiteral("Summer 2004")},
        {QStringLiteral("eclair"), QStringLiteral("Bakers"), QStringLiteral("Documentary"), QStringLiteral("DVD"),
         QStringLiteral("7"), QStringLiteral("Shelf 2"), QString()},
    };
}

QString crashedCopy(const TempFolder& dir, const QString& path, const QString& name)
{
    const QString crashed = dir.file(name);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    jet::registerDialect(db);
    // A tiny cache makes SQLite write changed pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE Recordings SET Notes = 'gone', Location = 'lost';", nullptr,
                 nullptr, nullptr);
    // Both files are copied while the transaction is open, because the rollback below restores the
    // original and ends its journal. QFile::copy doesn't overwrite, so name must be new in dir.
    QFile::copy(path, crashed);
    // SQLite finds a journal by the database's name plus "-journal", so the copy's journal has to
    // follow the copy's new name.
    QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return crashed;
}

} // namespace rs::test
