/*
 * Makes rows for test catalogues, damages files on purpose and reads them back without the
 * program's engine, through a plain SQLite connection or the sqlite3 tool. That way the engine's
 * results are judged by an independent reader. titleRows and recordingLeaves share eachRow, which
 * reports no errors: a query that cannot run simply gives an empty list, so callers should check
 * the size they expect.
 */
#include "MaintenanceSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace rs::test {

QList<TitleRow> generatedRows(int n)
{
    static const QStringList categories = {QStringLiteral("Drama"), QStringLiteral("Comedy"),
                                           QStringLiteral("Western")};
    static const QStringList media = {QStringLiteral("DVD"), QStringLiteral("VHS"), QStringLiteral("LaserDisc")};
    QRandomGenerator rng(7);
    QList<TitleRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Lengths run from 0 to 299 and those under 100 become null notes: 42 gives null, 150
        // gives 150 letters. This draw comes before the one for the title, so an added draw would
        // change the rows that follow.
        const int notes = int(rng.bounded(300));
        rows.append({QStringLiteral("Title %1 %2").arg(i).arg(rng.bounded(100000)),
                     QStringLiteral("Star %1").arg(i % 311), categories.at(i % categories.size()),
                     media.at(i % media.size()), QString::number(i / 3 + 1), QStringLiteral("Shelf %1").arg(i % 17),
                     notes < 100 ? QString() : QString(notes, QChar(u'a' + i % 26))});
    }
    return rows;
}

namespace {
// Text pointers from a row are valid only until the next step, so f must copy what it keeps. Any
// result but a row ends the loop, so damage midway yields just the rows read so far.
template <typename F> void eachRow(const QString& path, const char* sql, F&& f)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            f(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
} // namespace

QStringList titleRows(const QString& path)
{
    QStringList out;
    // NOT INDEXED makes SQLite read the table itself and not an index that may disagree with it.
    eachRow(path, "SELECT * FROM Recordings NOT INDEXED ORDER BY RecID", [&](sqlite3_stmt* st) {
        QStringList cols;
        // The type is asked before the text, since fetching text may convert the value. Null is
        // spelled out to differ from an empty string.
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cols << (sqlite3_column_type(st, i) == SQLITE_NULL
                         ? QStringLiteral("<null>")
                         : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        out << cols.join(QLatin1Char('|'));
    });
    return out;
}

QList<QPair<int, int>> recordingLeaves(const QString& path)
{
    QList<QPair<int, int>> leaves;
    // Ordering by path follows the tree, so adding up the counts gives positions in titleRows:
    // leaves of 12 and 9 records hold rows 0 to 11 and 12 to 20. SQLite must be built with dbstat,
    // or the list is empty.
    eachRow(path, "SELECT pageno, ncell FROM dbstat WHERE name = 'Recordings' AND pagetype = 'leaf' ORDER BY path",
            [&](sqlite3_stmt* st) {
                leaves.append({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
            });
    return leaves;
}

void garbagePage(const QString& path, int page, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes(4096, 0);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    QFile f(path);
    // Page 3 starts at byte 8192. ReadWrite matters, as WriteOnly alone would truncate the file.
    if (f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * 4096))
        f.write(bytes);
}

QString sqliteCli(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, sql});
    p.waitForFinished(-1);
    // Error output is included, so a comparison with ok also fails when the tool complains.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace rs::test
