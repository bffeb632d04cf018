#include "Repair.h"

#include "CatalogueCheck.h"
#include "Database.h"
#include "Engine.h"
#include "Schema.h"
#include "SortKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtEndian>
#include <sqlite3.h>

#include <filesystem>
#include <limits>

namespace rs {

namespace {

// Both connections closed on every path.
struct Connections {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    ~Connections()
    {
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
    }
};

// Copies the rows of table in row id order. A damaged page ends a scan; the scan then resumes
// at ever larger steps past the last good row id, so rows beyond the damage are still found.
int salvageTable(sqlite3* from, sqlite3* to, const QString& table, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoteName(c);
    const QString list = quoted.join(QStringLiteral(", "));
    QStringList marks;
    for (int i = 0; i <= columns.size(); ++i)
        marks << QStringLiteral("?");
    Statement insert(to, QStringLiteral("INSERT INTO %1 (%2, rowid) VALUES (%3)")
                             .arg(quoteName(table), list, marks.join(QStringLiteral(", "))));
    const QString scan = QStringLiteral("SELECT %1, rowid FROM %2 NOT INDEXED WHERE rowid > ? ORDER BY rowid")
                             .arg(list, quoteName(table));

    // A table whose definition cannot be read cannot be rebuilt: that is a failure, not an empty table.
    try {
        Statement first(from, scan);
    } catch (const EngineError& e) {
        throw EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'. The table '%2' "
                                                            "cannot be read: %3")
                                                 .arg(QFile::decodeName(sqlite3_db_filename(from, "main")), table,
                                                      e.description()));
    }

    int skipped = 0;
    qint64 last = std::numeric_limits<qint64>::min();
    const int n = int(columns.size());
    for (;;) {
        bool damaged = false;
        try {
            Statement read(from, scan);
            sqlite3_bind_int64(read.get(), 1, last);
            while (read.step()) {
                for (int i = 0; i <= n; ++i)
                    insert.bind(i + 1, read.value(i));
                insert.step();
                insert.reset();
                last = read.int64(n);
            }
        } catch (const EngineError& e) {
            if (e.number() != err::NotADatabase)
                throw;
            damaged = true;
        }
        if (!damaged)
            return skipped;
        ++skipped;
        // Find the next readable row past the damage.
        bool resumed = false;
        const qint64 base = last == std::numeric_limits<qint64>::min() ? 0 : last;
        for (int k = 0; k < 62 && !resumed; ++k) {
            const qint64 probe = base + (qint64(1) << k);
            try {
                Statement read(from, scan + QStringLiteral(" LIMIT 1"));
                sqlite3_bind_int64(read.get(), 1, probe);
                if (read.step()) {
                    last = probe;
                    resumed = true;
                } else {
                    return skipped; // nothing readable lies beyond
                }
            } catch (const EngineError& e) {
                if (e.number() != err::NotADatabase)
                    throw;
            }
        }
        if (!resumed)
            return skipped;
    }
}

void exec(sqlite3* db, const QString& sql)
{
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqlite(db, rc, sql);
}

qint64 readCounter(sqlite3* from)
{
    try {
        Statement st(from, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Recordings'"));
        return st.step() ? st.int64(0) : 0;
    } catch (const EngineError&) {
        return 0; // the counter is rebuilt from the rows
    }
}

} // namespace

int rebuildCatalogue(const QString& path)
{
    const QByteArray header = checkFileHeader(path, true);
    if (qFromBigEndian<qint32>(header.constData() + 68) != CatalogueApplicationId)
        throw EngineError(err::NotADatabase,
                          QStringLiteral("Unrecognized database format '%1'. The file is not a video catalogue.")
                              .arg(path));

    // Undo a change a crash interrupted; a journal that cannot be played back is set aside, and the
    // file is rebuilt from what it holds.
    const QString journal = path + QStringLiteral("-journal");
    try {
        recoverInterruptedChange(path, header);
    } catch (const EngineError& e) {
        if (e.number() == err::FileLocked)
            throw;
        QFile::remove(journal + QStringLiteral(".old"));
        QFile::rename(journal, journal + QStringLiteral(".old"));
    }

    const QFileInfo info(path);
    const QString fresh = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".")
        + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".repair");
    int skipped = 0;
    try {
        createCatalogueFile(fresh);
        Connections c;
        c.from = openConnection(path, true);
        // Lets SQLite read a file shorter than its header claims; the connection stays read-only.
        sqlite3_exec(c.from, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        c.to = openConnection(fresh, false);
        {
            Statement lock(c.from, QStringLiteral("BEGIN"));
            lock.step();
        }
        exec(c.to, QStringLiteral("BEGIN; DELETE FROM Categories; DELETE FROM Media;"));
        skipped += salvageTable(c.from, c.to, QStringLiteral("Recordings"), recordingFieldNames().mid(0, 7));
        skipped += salvageTable(c.from, c.to, QStringLiteral("Categories"), {QStringLiteral("Item")});
        skipped += salvageTable(c.from, c.to, QStringLiteral("Media"), {QStringLiteral("Item")});
        // The counter never goes back, even where the highest records were lost.
        const qint64 counter = readCounter(c.from);
        {
            Statement raise(c.to, QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = 'Recordings' "
                                                 "AND seq < ?1"));
            sqlite3_bind_int64(raise.get(), 1, counter);
            raise.step();
            Statement add(c.to, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT 'Recordings', ?1 "
                                               "WHERE ?1 > 0 AND NOT EXISTS (SELECT 1 FROM sqlite_sequence "
                                               "WHERE name = 'Recordings')"));
            sqlite3_bind_int64(add.get(), 1, counter);
            add.step();
        }
        // The salvaged titles take their places in the sort orders.
        rebuildSortKeys(c.to);
        exec(c.to, QStringLiteral("COMMIT"));
        {
            Statement check(c.to, QStringLiteral("PRAGMA integrity_check"));
            if (!check.step() || check.value(0).toString() != QLatin1String("ok"))
                throw EngineError(3043, QStringLiteral("The repaired copy of '%1' failed its check.").arg(path));
        }
        sqlite3_exec(c.from, "ROLLBACK", nullptr, nullptr, nullptr);
    } catch (...) {
        QFile::remove(fresh);
        QFile::remove(fresh + QStringLiteral("-journal"));
        throw;
    }

    QFile::setPermissions(fresh, QFile::permissions(path));
    // A journal left by a crash belongs to the damaged file; it must not be replayed on the new one.
    if (QFileInfo::exists(journal)) {
        QFile::remove(journal + QStringLiteral(".old"));
        QFile::rename(journal, journal + QStringLiteral(".old"));
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(fresh).constData()),
                            std::filesystem::path(QFile::encodeName(path).constData()), ec);
    if (ec) {
        QFile::remove(fresh);
        throw EngineError(3043, QStringLiteral("The repaired file could not replace '%1': %2.")
                                    .arg(path, QString::fromLocal8Bit(ec.message().c_str())));
    }
    return skipped;
}

} // namespace rs
