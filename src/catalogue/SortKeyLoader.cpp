/*
 * Writes the sort keys of titles added in bulk. The constructor drops the key indexes and the
 * rs_TitleAdded trigger and keeps their SQL, add() stores one title's keys, and finish() hands the
 * SQL to buildIndexes(). It starts no transaction itself, so the caller must have one open, and
 * add() must not follow finish(), which gives up the insert statement.
 */
#include "catalogue/SortKeyLoader.h"

#include "catalogue/JetDialect.h"
#include "catalogue/Schema.h"
#include "catalogue/SortKeys.h"

#include <sqlite3.h>

namespace rs {

namespace {

void run(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throwSqlite(db, rc, sql);
}

bool present(sqlite3* db, const SchemaObject& o)
{
    Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"));
    st.bind(1, o.type);
    st.bind(2, o.name);
    return st.step();
}

} // namespace

SortKeyLoader::SortKeyLoader(sqlite3* db) : m_db(db)
{
    // Only what the file holds is set aside and put back, each exactly as this version makes it.
    for (const SchemaObject& o : catalogueSchemaObjects()) {
        const bool keyIndex = o.type == QLatin1String("index") && o.table == QLatin1String("rs_SortKeys");
        const bool addTrigger = o.type == QLatin1String("trigger") && o.name == QLatin1String("rs_TitleAdded");
        if ((!keyIndex && !addTrigger) || !present(db, o))
            continue;
        run(db, QStringLiteral("DROP %1 %2").arg(o.type.toUpper(), quoteName(o.name)));
        m_restore << o.sql;
    }
    m_insert = Statement(db, QStringLiteral("INSERT OR REPLACE INTO rs_SortKeys (RecID, Stale, TitleKey, StarKey, "
                                            "CategoryKey, MediaKey, VolumeKey, LocationKey) "
                                            "VALUES (?, 0, ?, ?, ?, ?, ?, ?)"));
}

// Nothing is put back here: without finish(), the dropped objects return when the caller rolls
// back.
SortKeyLoader::~SortKeyLoader() { m_insert = Statement(); }

void SortKeyLoader::add(qint64 recId, const std::array<QByteArray, 6>& values)
{
    sqlite3_stmt* st = m_insert.get();
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, recId);
    for (int i = 0; i < 6; ++i) {
        const QByteArray& v = values[size_t(i)];
        // A null array stores a NULL key; an empty one that is not null still goes through
        // appendSortKey(). Parameter 1 is the RecID, so value 0 goes to parameter 2 and value 5 to
        // 7.
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 2);
            continue;
        }
        // The buffer is reused for the next field before the statement runs, so SQLite must take
        // its own copy (SQLITE_TRANSIENT).
        m_key.clear();
        jet::appendSortKey(m_key, v.constData(), int(v.size()));
        sqlite3_bind_blob(st, i + 2, m_key.data(), int(m_key.size()), SQLITE_TRANSIENT);
    }
    m_insert.step();
}

void SortKeyLoader::finish()
{
    m_insert = Statement();
    buildIndexes(m_db, m_restore);
    m_restore.clear();
}

} // namespace rs
