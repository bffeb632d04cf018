/*
 * Checks for unfinished journals beside a SQLite file, and copies such a file through SQLite
 * itself, so that the copy includes what a journal still holds.
 */
#include "backup/DataFileSnapshot.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace rs {

bool hasPendingJournal(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        const QFileInfo side(path + QLatin1String(suffix));
        // An empty side file has nothing to play back.
        if (side.isFile() && side.size() > 0)
            return true;
    }
    return false;
}

QString snapshotDataFile(const QString& path, const QString& target)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    QString failure;
    auto fail = [&](sqlite3* db, const char* what) {
        failure = QString::fromUtf8(what) + QStringLiteral(": ")
                  + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    };
    // Playing back a journal writes to the source, hence read-write; without the create flag a
    // missing source is an error, not a new empty file.
    if (sqlite3_open_v2(path.toUtf8().constData(), &src, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        fail(src, "cannot open the data file");
    } else if (sqlite3_open_v2(target.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
               != SQLITE_OK) {
        fail(dst, "cannot create the snapshot");
    } else {
        sqlite3_busy_timeout(src, 5000);
        // Reading the schema plays back a hot journal before the copy starts.
        if (sqlite3_exec(src, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(src, "cannot read the data file");
        } else if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            // -1 copies all pages in one step. Finishing leaves a copying error on the target
            // connection, where fail reads it.
            const int rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE)
                fail(dst, "cannot copy the data file");
        } else {
            fail(dst, "cannot start the copy");
        }
    }
    // A failed open can still leave a handle, so both are closed on every path; closing null does
    // nothing.
    sqlite3_close(dst);
    sqlite3_close(src);
    return failure;
}

} // namespace rs
