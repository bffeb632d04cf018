/*
 * Brings an older catalogue file up to the current schema version by building an upgraded copy
 * beside it and renaming that copy over the original. One connection holds the write lock from the
 * version check to the swap, a second reads the original into the copy, and a third adds the sort
 * keys and the version number. The original is not written to before the rename, so a failure only
 * has to remove the copy.
 */
#include "Upgrade.h"

#include "Database.h"
#include "Engine.h"
#include "Schema.h"
#include "SortKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sqlite3.h>

#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rs {

namespace {

// Owns the handles for the whole upgrade, so a throw or an early return closes them. Closing a
// null handle does nothing; hold goes last, keeping the lock until the others are closed.
struct Connections {
    sqlite3* hold = nullptr; // keeps writers out of the original until the swap
    sqlite3* read = nullptr;
    sqlite3* work = nullptr;
    ~Connections()
    {
        sqlite3_close_v2(work);
        sqlite3_close_v2(read);
        if (hold)
            sqlite3_exec(hold, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(hold);
    }
};

void run(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqlite(db, rc, QString::fromUtf8(sql));
}

// Makes what was written to path (a file or a folder) durable.
void syncPath(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

void removeLeftovers(const QFileInfo& file)
{
    // For films.db the prefix is ".films.db.", so copies belonging to other catalogues in the
    // folder are passed over.
    const QString prefix = QLatin1Char('.') + file.fileName() + QLatin1Char('.');
    const QDir dir = file.absoluteDir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
        if (!n.startsWith(prefix))
            continue;
        const QString rest = n.mid(prefix.size());
        // <8 hex digits>.upgrade, or its journal
        const QString tail = rest.mid(8);
        if (tail == QLatin1String(UpgradeSuffix) || tail == QLatin1String(UpgradeSuffix) + QStringLiteral("-journal"))
            QFile::remove(dir.filePath(n));
    }
}

} // namespace

bool upgradeCatalogue(const QString& path)
{
    const QFileInfo given(path);
    const QString target = given.canonicalFilePath().isEmpty() ? given.absoluteFilePath() : given.canonicalFilePath();
    const QFileInfo info(target);
    Connections c;
    c.hold = openConnection(target, false);
    if (sqlite3_exec(c.hold, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const EngineError e = sqliteError(c.hold, sqlite3_errcode(c.hold));
        if (e.number() == err::RecordLocked)
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is already in use by another process.")
                                  .arg(path));
        throw e;
    }
    // Tested under the write lock, so no other process can upgrade the file between this check and
    // the swap. A current or newer version returns false, and Connections releases the lock.
    if (catalogueSchemaVersion(c.hold) >= CatalogueSchemaVersion)
        return false;
    // Only the process holding the file can be upgrading it: what is left is from an interrupted run.
    removeLeftovers(info);

    // The copy lies in the same folder so that the rename stays within one file system:
    // /data/films.db gives /data/.films.db. plus eight hex digits and UpgradeSuffix.
    const QString work = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1String(UpgradeSuffix);
    try {
        // SQLite refuses VACUUM inside a transaction, and hold has one open, so the copy is made
        // through a connection of its own.
        c.read = openConnection(target, true);
        {
            Statement copy(c.read, QStringLiteral("VACUUM INTO ?"));
            copy.bind(1, work);
            copy.step();
        }
        sqlite3_close_v2(c.read);
        c.read = nullptr;

        c.work = openConnection(work, false);
        // A working copy cut short is thrown away whole, so it needs no journal.
        run(c.work, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536;");
        installSortKeys(c.work);
        run(c.work, QByteArray("PRAGMA user_version = " + QByteArray::number(CatalogueSchemaVersion)).constData());
        {
            Statement check(c.work, QStringLiteral("PRAGMA quick_check"));
            if (!check.step() || check.value(0).toString() != QLatin1String("ok"))
                throw EngineError(3043, QStringLiteral("The upgraded copy of '%1' failed its check.").arg(path));
        }
        // sqlite3_close() fails while a statement is still open, which is why the check above ends
        // in its own block. The handle is cleared before the test so that the catch block does not
        // close it again.
        const int rc = sqlite3_close(c.work);
        c.work = nullptr;
        if (rc != SQLITE_OK)
            throw EngineError(3043, QStringLiteral("The upgraded copy of '%1' could not be finished.").arg(path));
        // The copy must be on disk before it takes the original's name; otherwise a power cut
        // could leave that name on incomplete data.
        syncPath(work);
        QFile::setPermissions(work, QFile::permissions(target));
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(work).constData()),
                                std::filesystem::path(QFile::encodeName(target).constData()), ec);
        if (ec)
            throw EngineError(3043, QStringLiteral("The upgraded file could not replace '%1': %2.")
                                        .arg(path, QString::fromLocal8Bit(ec.message().c_str())));
        syncPath(info.absolutePath());
    } catch (...) {
        sqlite3_close_v2(c.work);
        c.work = nullptr;
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        throw;
    }
    return true;
}

} // namespace rs
