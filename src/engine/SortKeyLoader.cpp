/*
 * Writes sort keys for a bulk load of titles, in batches. The constructor drops the key indexes
 * and the rs_TitleAdded trigger and remembers their SQL; add() fills fixed buffers and calls
 * flush() when they are full; finish() writes the remainder and runs the remembered SQL. The
 * caller must hold a transaction throughout and call finish() before committing.
 */
#include "engine/SortKeyLoader.h"

#include "engine/JetDialect.h"
#include "engine/Schema.h"
#include "engine/SortKeys.h"

#include <sqlite3.h>

namespace rs {

namespace {

bool present(sqlite3* db, const SchemaObject& o)
{
    // Only type and name are looked up, so an object with a different definition counts as present
    // and comes back in this version's form.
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
        execSql(db, QStringLiteral("DROP %1 %2").arg(o.type.toUpper(), quoteName(o.name)));
        m_restore << o.sql;
    }
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO rs_SortKeys (RecID, Stale, TitleKey, StarKey, "
                                          "CategoryKey, MediaKey, VolumeKey, LocationKey) VALUES ");
    const QString one = QStringLiteral("(?, 0, ?, ?, ?, ?, ?, ?)");
    m_insert = Statement(db, insert + one);
    QStringList many;
    for (int i = 0; i < RowsPerStatement; ++i)
        many << one;
    m_many = Statement(db, insert + many.join(QStringLiteral(", ")));
}

// Does not flush or restore anything: without finish(), held keys are lost and the dropped objects
// return only by rolling back.
SortKeyLoader::~SortKeyLoader()
{
    m_insert = Statement();
    m_many = Statement();
}

void SortKeyLoader::add(qint64 recId, const std::array<QByteArray, 6>& values)
{
    m_recIds[size_t(m_held)] = recId;
    for (size_t i = 0; i < values.size(); ++i) {
        const QByteArray& v = values[i];
        std::string& key = m_keys[size_t(m_held)][i];
        key.clear();
        // Null is recorded apart from the key, because a null field and an empty text must stay
        // distinct.
        m_null[size_t(m_held)][i] = v.isNull();
        if (!v.isNull())
            jet::appendSortKey(key, v.constData(), int(v.size()));
    }
    if (++m_held == RowsPerStatement)
        flush();
}

void SortKeyLoader::flush()
{
    // A full set goes in one statement, a remainder one title at a time.
    const bool full = m_held == RowsPerStatement;
    // With 100 titles, add() triggers three full statements of 32 and finish() writes the last 4
    // singly. With nothing held, the loop does not run.
    const int perStatement = full ? m_held : 1;
    sqlite3_stmt* st = full ? m_many.get() : m_insert.get();
    for (int first = 0; first < m_held; first += perStatement) {
        sqlite3_reset(st);
        for (int r = 0; r < perStatement; ++r) {
            const size_t row = size_t(first + r);
            // Each title takes seven parameters, numbered from 1: row 0 uses 1 to 7, row 1 has its
            // RecID at 8 and its keys at 9 to 14.
            sqlite3_bind_int64(st, r * 7 + 1, m_recIds[row]);
            for (int i = 0; i < 6; ++i) {
                const std::string& key = m_keys[row][size_t(i)];
                if (m_null[row][size_t(i)])
                    sqlite3_bind_null(st, r * 7 + i + 2);
                else
                    sqlite3_bind_blob(st, r * 7 + i + 2, key.data(), int(key.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            throwSqlite(m_db, rc);
    }
    m_held = 0;
}

void SortKeyLoader::finish()
{
    flush();
    m_insert = Statement();
    m_many = Statement();
    // The remembered SQL includes the trigger, which buildIndexes() runs like any other statement.
    buildIndexes(m_db, m_restore);
    m_restore.clear();
}

} // namespace rs
