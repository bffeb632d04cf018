#include "maintenance/Compaction.h"

#include "engine/CatalogueCheck.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/WorkingFile.h"

#include <QFile>
#include <sqlite3.h>

namespace rs {

namespace {

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

qint64 countOf(sqlite3* db, const char* table)
{
    Statement st(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    st.step();
    return st.int64(0);
}

} // namespace

void compactCatalogue(const QString& givenPath, const QString& workingCopy)
{
    const QString path = resolvedCataloguePath(givenPath);
    Connection source;
    source.db = checkCatalogue(path, true);
    // A RESERVED lock: readers go on, every other writer fails at once until the copy is in place.
    Connection hold;
    hold.db = openConnection(path, false);
    const int rc = sqlite3_exec(hold.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is already in use by another process.")
                                  .arg(givenPath));
        throwSqlite(hold.db, rc);
    }

    WorkingFile work(workingCopy);
    {
        Statement vacuum(source.db, QStringLiteral("VACUUM INTO ?"));
        vacuum.bind(1, work.path());
        vacuum.step();
    }
    // The copy must be a whole catalogue with every row before it may take the original's place.
    {
        Connection copy;
        copy.db = checkCatalogue(work.path(), false);
        for (const char* table : {"Recordings", "Categories", "Media"})
            if (countOf(copy.db, table) != countOf(source.db, table))
                throw EngineError(3043, QStringLiteral("The compacted copy of '%1' lost records.").arg(givenPath));
    }
#ifdef Q_OS_UNIX
    QFile::setPermissions(work.path(), QFile::permissions(path));
#endif
    work.commitOver(path, true);
}

} // namespace rs
