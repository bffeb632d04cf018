#include "engine/Engine.h"

#include "engine/CatalogueCheck.h"
#include "engine/Database.h"
#include "engine/EngineImpl.h"
#include "engine/Schema.h"
#include "engine/SortKeys.h"
#include "engine/SqlRecordset.h"
#include "engine/Upgrade.h"
#include "engine/WorkingFile.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <new>
#include <sqlite3.h>

namespace rs {

EngineError outOfMemory()
{
    return EngineError(3035, QStringLiteral("System resource exceeded: there is not enough memory for the records."));
}

EngineError::EngineError(int number, QString description)
    : m_info{number, std::move(description)},
      m_what(QStringLiteral("Error %1: %2").arg(number).arg(m_info.description).toUtf8())
{
}

// ---- Recordset ----

// The plain way for record sets without a cheaper one: run the source again and find the record.
bool Recordset::placeRecord(qint64 key)
{
    requery();
    if (recordCount() == 0)
        return false;
    findFirst(QStringLiteral("RecID = %1").arg(key));
    return !noMatch();
}

void Recordset::dropRecords(const std::vector<qint64>&) { requery(); }

// ---- Engine ----

Engine::Engine() : m_impl(std::make_unique<Impl>()) {}

Engine::~Engine() { closeDefaultWorkspace(); }

std::shared_ptr<Database> Engine::open(const QString& path)
{
    return logged(m_impl->log, [&] {
        // An empty path would name the current folder; it names no file.
        if (path.isEmpty())
            throw EngineError(err::FileNotFound, QStringLiteral("Could not find file ''."));
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (auto db = m_impl->find(absolute))
            return db;
        sqlite3* ro = checkCatalogue(absolute, true);
        const bool earlier = catalogueSchemaVersion(ro) < CatalogueSchemaVersion;
        sqlite3_close_v2(ro);
        if (earlier)
            upgradeCatalogue(absolute, m_impl->upgradeProgress);
        sqlite3* rw = openConnection(absolute, false);
        // Reads come straight from the mapped file instead of being copied page by page; this is what
        // keeps walking a million records close to the speed of a plain SELECT.
        sqlite3_exec(rw, "PRAGMA cache_size = -8192; PRAGMA mmap_size = 1073741824;", nullptr, nullptr, nullptr);
        // Titles another tool added or changed since the last open take their place in the sort orders.
        try {
            prepareSortKeys(rw);
        } catch (...) {
            sqlite3_close_v2(rw);
            throw;
        }
        auto db = std::make_shared<Database>(absolute, rw, m_impl->log);
        db->setRecordLimit(m_impl->recordLimit);
        m_impl->files[absolute] = db;
        return db;
    });
}

void Engine::closeDefaultWorkspace()
{
    // Closing a file notifies its data sources, which may release theirs; work on a copy.
    const auto files = m_impl->files;
    m_impl->files.clear();
    for (const auto& [path, weak] : files)
        if (auto db = weak.lock())
            db->close();
}

QVector<EngineErrorInfo> Engine::errors() const { return *m_impl->log; }

void Engine::setRecordSourceLimit(qint64 limit)
{
    m_impl->recordLimit = limit;
    for (const auto& [path, weak] : m_impl->files)
        if (auto db = weak.lock())
            db->setRecordLimit(limit);
}

void Engine::setUpgradeProgress(std::function<void(int percent)> progress)
{
    m_impl->upgradeProgress = std::move(progress);
}

// ---- DataSource ----

DataSource::DataSource(Engine& engine, QObject* parent) : QObject(parent), m_engine(engine) {}

DataSource::~DataSource()
{
    if (m_recordset)
        m_recordset->close();
}

void DataSource::setDatabaseName(const QString& path) { m_path = path; }

void DataSource::setRecordSource(const QString& source) { m_source = source; }

void DataSource::refresh()
{
    // The engine refuses an empty path (3024) and lists the error like every other failure.
    if (m_path.isEmpty() || !m_db || !m_db->isOpen() || m_db->path() != QFileInfo(m_path).absoluteFilePath())
        m_db = m_engine.open(m_path);
    // The same records asked for again with nothing changed since: their keys need not be read again.
    if (auto* same = dynamic_cast<SqlRecordset*>(m_recordset.get()); same && same->rewind(m_db.get(), m_source)) {
        emit recordsetReset();
        return;
    }
    std::unique_ptr<SqlRecordset> rs;
    try {
        rs = std::make_unique<SqlRecordset>(m_db, m_source);
    } catch (const std::bad_alloc&) {
        throw outOfMemory();
    }
    rs->setNotifiers([this] { emit currentChanged(); }, [this] { emit recordsetReset(); });
    if (m_recordset)
        m_recordset->close();
    m_recordset = std::move(rs);
    emit recordsetReset();
}

void DataSource::release()
{
    if (m_recordset)
        m_recordset->close();
    m_recordset.reset();
    m_db.reset();
    m_source.clear();
    m_path.clear();
    emit recordsetReset();
}

} // namespace rs
