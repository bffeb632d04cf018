/*
 * Runs the engine's compaction and repair inside logged, with the engine's own log. The two
 * operations that change a file in place first refuse a path this engine holds open; compacting to
 * a new file only reads its source and has no such test.
 */
#include "engine/CatalogueCheck.h"
#include "engine/EngineImpl.h"
#include "maintenance/Compaction.h"
#include "maintenance/Repair.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

// The engine-level maintenance operations, beside the compaction and repair they run.
namespace rs {

void Engine::compactDatabase(const QString& source, const QString& destination)
{
    logged(m_impl->log, [&] {
        const QString from = QFileInfo(source).absoluteFilePath();
        const QString to = QFileInfo(destination).absoluteFilePath();
        // This test also protects the clean-up below: since nothing was at the destination
        // beforehand, the file removed after a failure is a partial copy.
        if (QFileInfo::exists(to))
            throw EngineError(err::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(destination));
        // The source is only read: a read-only connection writes the compacted copy.
        sqlite3* ro = checkCatalogue(from, false);
        Statement vacuum;
        try {
            vacuum = Statement(ro, QStringLiteral("VACUUM INTO ?"));
            vacuum.bind(1, to);
            vacuum.step();
        } catch (...) {
            // The statement goes before the connection, since sqlite3_close_v2 keeps a connection
            // alive while a statement on it remains. The partial copy is removed once both are
            // gone.
            vacuum = Statement();
            sqlite3_close_v2(ro);
            QFile::remove(to);
            throw;
        }
        vacuum = Statement();
        sqlite3_close_v2(ro);
    });
}

RepairReport Engine::repairDatabase(const QString& path)
{
    return logged(m_impl->log, [&] {
        if (m_impl->holds(path))
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is open. Close it before repairing it.")
                                  .arg(path));
        return rebuildCatalogue(path);
    });
}

void Engine::compactInPlace(const QString& path, const QString& workingCopy)
{
    logged(m_impl->log, [&] {
        if (m_impl->holds(path))
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is open. Close it before compacting it.")
                                  .arg(path));
        compactCatalogue(path, workingCopy);
    });
}

} // namespace rs
