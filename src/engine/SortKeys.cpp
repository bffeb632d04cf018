/*
 * Keeps rs_SortKeys, the table of precomputed sort keys, in step with Recordings.
 * prepareSortKeys() is the way in for an open file: sortKeysIntact() compares the stored
 * definitions with this version's, and then either installSortKeys() remakes everything or
 * refreshSortKeys() recomputes the rows flagged Stale. Both full paths end in rebuildAll(), which
 * fills the table before buildIndexes() sorts it into indexes. The rs_sortkey function must be
 * registered on the connection first. The last two functions supply the SQL of the sort views.
 */
#include "engine/SortKeys.h"

#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/Schema.h"
#include "engine/Transaction.h"

#include <QStringList>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>

namespace rs {

namespace {

// Past this many stale keys, computing all keys and sorting them into fresh indexes is quicker
// than changing each index entry in place.
constexpr qint64 BulkRefresh = 50000;

const QString KeyTable = QStringLiteral("rs_SortKeys");

qint64 scalar(sqlite3* db, const QString& sql)
{
    Statement st(db, sql);
    return st.step() ? st.int64(0) : 0;
}

// Decides both what installSortKeys() makes and what sortKeysIntact() expects, so the two cannot
// disagree about which schema objects belong to the sort keys.
bool isOurs(const SchemaObject& o)
{
    return o.name.startsWith(QLatin1String("rs_")) || sortViewNames().contains(o.name);
}

QList<SchemaObject> keyIndexes()
{
    QList<SchemaObject> out;
    for (const SchemaObject& o : catalogueSchemaObjects())
        if (o.type == QLatin1String("index") && o.table == KeyTable)
            out.append(o);
    return out;
}

// The key of each sorted field, in the order of the key table's columns.
const QString KeyColumns = QStringLiteral("TitleKey, StarKey, CategoryKey, MediaKey, VolumeKey, LocationKey");
// Pairs with KeyColumns by position, and refreshSortKeys() splits both at comma and space, so no
// expression here may contain that pair of characters. The alias r must be Recordings in every
// query that uses it.
const QString KeyValues = QStringLiteral("rs_sortkey(r.[Video Title]), rs_sortkey(r.[Star(s)]), "
                                         "rs_sortkey(r.[Category Type]), rs_sortkey(r.[Media Type]), "
                                         "rs_sortkey(r.[Volume #]), rs_sortkey(r.[Location])");

// Recomputes every key, whatever its Stale flag. The callers wrap it in atomically(), since the
// table stands empty and without indexes part of the way through.
void rebuildAll(sqlite3* db)
{
    const QList<SchemaObject> indexes = keyIndexes();
    // Dropping the indexes first spares an index update for each inserted row. IF EXISTS is needed
    // because installSortKeys() arrives with a new table that has none yet.
    for (const SchemaObject& i : indexes)
        execSql(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteName(i.name)));
    execSql(db, QStringLiteral("DELETE FROM rs_SortKeys"));
    execSql(db, QStringLiteral("INSERT INTO rs_SortKeys (RecID, Stale, %1) SELECT r.RecID, 0, %2 FROM Recordings AS r "
                               "ORDER BY r.RecID")
                    .arg(KeyColumns, KeyValues));
    QStringList builds;
    for (const SchemaObject& i : indexes)
        builds << i.sql;
    buildIndexes(db, builds);
}

} // namespace

// Returns how many rows were stale at the start, including those whose title is gone: with 10
// stale and 3 of them orphaned, 7 are updated, 3 deleted and 10 returned.
int refreshSortKeys(sqlite3* db)
{
    const qint64 stale = scalar(db, QStringLiteral("SELECT count(*) FROM rs_SortKeys WHERE Stale"));
    if (stale == 0)
        return 0;
    atomically(db, "rs_sortkeys", [&] {
        // Exactly 50000 stale keys are still updated in place; 50001 cause a rebuild, which also
        // drops orphans because it reads only from Recordings.
        if (stale > BulkRefresh) {
            rebuildAll(db);
            return;
        }
        QStringList sets;
        const QStringList columns = KeyColumns.split(QStringLiteral(", "));
        const QStringList values = KeyValues.split(QStringLiteral(", "));
        // Builds assignments such as "TitleKey = rs_sortkey(r.[Video Title])".
        for (int i = 0; i < columns.size(); ++i)
            sets << columns.at(i) + QStringLiteral(" = ") + values.at(i);
        // Must run before the delete below: it clears Stale on each row that still has a title,
        // and the delete takes whatever remains flagged. The other way round, keys of existing
        // titles would be lost.
        execSql(db, QStringLiteral("UPDATE rs_SortKeys AS k SET Stale = 0, %1 FROM Recordings AS r "
                                   "WHERE k.Stale AND r.RecID = k.RecID")
                        .arg(sets.join(QStringLiteral(", "))));
        // Whatever is still stale has no title any more.
        execSql(db, QStringLiteral("DELETE FROM rs_SortKeys WHERE Stale"));
    });
    return int(stale);
}

void rebuildSortKeys(sqlite3* db)
{
    atomically(db, "rs_sortkeys", [&] { rebuildAll(db); });
}

void installSortKeys(sqlite3* db)
{
    atomically(db, "rs_sortkeys", [&] {
        // Whatever stands under our names goes first: the views, then triggers and indexes with their table.
        QStringList drops;
        {
            // The underscore is escaped because LIKE otherwise takes it as any one character.
            // ESCAPE also makes SQLite call like() with three arguments, not the dialect's
            // like(pattern, text), where % is an ordinary character. The names beginning with
            // Recordings are dropped here but not covered by isOurs(), so they are not made again.
            Statement st(db, QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger', "
                                            "'index', 'table') AND (name LIKE 'rs\\_%' ESCAPE '\\' OR name IN "
                                            "('TitleSort', 'StarSort', 'CategorySort', 'MediaSort', 'VolumeSort', "
                                            "'LocationSort', 'RecordingsTitle', 'RecordingsStar', "
                                            "'RecordingsCategory', 'RecordingsMedia', 'RecordingsVolume', "
                                            "'RecordingsLocation'))"));
            // The drops are only collected here and run after the block has closed the statement,
            // since SQLite refuses to drop a table while a query is still reading.
            QStringList views, others;
            while (st.step()) {
                const QString type = st.value(0).toString();
                const QString name = st.value(1).toString();
                const QString drop = QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quoteName(name));
                (type == QLatin1String("view") ? views : others) << drop;
            }
            // Tables last: their indexes and triggers go with them.
            std::stable_partition(others.begin(), others.end(),
                                  [](const QString& d) { return !d.startsWith(QLatin1String("DROP TABLE")); });
            // Views, then indexes and triggers, then tables; within each group the order found is
            // kept.
            drops = views + others;
        }
        for (const QString& d : std::as_const(drops))
            execSql(db, d);
        // Indexes are skipped because rebuildAll() makes them once the table is filled.
        for (const SchemaObject& o : catalogueSchemaObjects())
            if (isOurs(o) && o.type != QLatin1String("index"))
                execSql(db, o.sql);
        rebuildAll(db); // fills the keys, then makes the indexes
    });
}

bool sortKeysIntact(sqlite3* db)
{
    QList<SchemaObject> expected;
    for (const SchemaObject& o : catalogueSchemaObjects())
        if (isOurs(o))
            expected.append(o);
    int found = 0;
    Statement st(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name LIKE 'rs\\_%' "
                                    "ESCAPE '\\' OR name IN ('TitleSort', 'StarSort', 'CategorySort', 'MediaSort', "
                                    "'VolumeSort', 'LocationSort')"));
    while (st.step()) {
        const SchemaObject o{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                             st.value(3).toString()};
        // All four parts must match, so an altered definition or an unknown object with the rs_
        // prefix ends the check at once.
        const auto it = std::find_if(expected.begin(), expected.end(), [&](const SchemaObject& e) {
            return e.type == o.type && e.name == o.name && e.table == o.table && e.sql == o.sql;
        });
        if (it == expected.end())
            return false;
        ++found;
    }
    // Each row found matched an expected object, so a lower count means that something is missing.
    return found == expected.size();
}

void prepareSortKeys(sqlite3* db)
{
    // Installing already computes every key, so no refresh is needed after it.
    if (!sortKeysIntact(db))
        installSortKeys(db);
    else
        refreshSortKeys(db);
}

void buildIndexes(sqlite3* db, const QStringList& statements)
{
    // Beyond four helpers the merge, not the sorting, sets the pace.
    const int helpers = std::clamp(QThread::idealThreadCount() - 1, 0, 4);
    // The setting belongs to the connection and outlives this call, so the old value is put back
    // on success and on failure.
    const qint64 before = scalar(db, QStringLiteral("PRAGMA threads"));
    execSql(db, QStringLiteral("PRAGMA threads = %1").arg(helpers));
    try {
        // Statements run in the order given and need not be indexes; SortKeyLoader passes its
        // trigger too.
        for (const QString& sql : statements)
            execSql(db, sql);
    } catch (...) {
        // The result is ignored here so that the original error is the one that reaches the
        // caller.
        sqlite3_exec(db, QByteArray("PRAGMA threads = " + QByteArray::number(before)).constData(), nullptr, nullptr,
                     nullptr);
        throw;
    }
    execSql(db, QStringLiteral("PRAGMA threads = %1").arg(before));
}

QString sortViewKeysSql(const QString& view)
{
    // Entries stand in the order of sortViewNames(). "StarSort" is at position 1 and gives ORDER
    // BY StarKey, TitleKey, RecID; the closing RecID fixes the order of titles with equal keys.
    static const QStringList orders = {QStringLiteral("TitleKey"),
                                       QStringLiteral("StarKey, TitleKey"),
                                       QStringLiteral("CategoryKey, TitleKey"),
                                       QStringLiteral("MediaKey, TitleKey"),
                                       QStringLiteral("VolumeKey, TitleKey"),
                                       QStringLiteral("LocationKey, TitleKey")};
    const int i = int(sortViewNames().indexOf(view));
    // An unknown view name gives a null string, not an error.
    if (i < 0)
        return QString();
    return QStringLiteral("SELECT RecID FROM rs_SortKeys ORDER BY %1, RecID").arg(orders.at(i));
}

// Gives this version's full CREATE VIEW statement, not what a particular file holds, and a null
// string for an unknown name.
QString sortViewSql(const QString& view)
{
    for (const SchemaObject& o : catalogueSchemaObjects())
        if (o.type == QLatin1String("view") && o.name == view)
            return o.sql;
    return QString();
}

} // namespace rs
