#include "maintenance/Repair.h"

#include "engine/CatalogueCheck.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"
#include "engine/SortKeyLoader.h"
#include "engine/WorkingFile.h"
#include "maintenance/PageSalvage.h"
#include "maintenance/TitleSalvage.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtEndian>
#include <sqlite3.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace rs {

namespace {

// Closed on every path.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

struct SourceColumn {
    QString name;
    bool rowidAlias = false;
};

// The columns a stored CREATE TABLE text defines, learned by running it on an empty in-memory
// database (nothing else from the damaged file is ever run). Empty when the text is no such statement.
QList<SourceColumn> columnsOf(const QString& table, const QString& createSql)
{
    if (!createSql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
        return {};
    Connection memory;
    if (sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK)
        return {};
    QList<SourceColumn> columns;
    try {
        jet::registerDialect(memory.db);
        Statement create(memory.db, createSql);
        create.step();
        Statement info(memory.db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
        QList<std::pair<QString, QString>> typed;
        int keys = 0;
        while (info.step()) {
            typed.append({info.value(1).toString(), info.value(2).toString()});
            keys += info.int64(5) > 0 ? 1 : 0;
            columns.append({info.value(1).toString(), info.int64(5) == 1});
        }
        // Only a single INTEGER PRIMARY KEY column stands for the row id (its stored value is null).
        for (int i = 0; i < columns.size(); ++i)
            columns[i].rowidAlias = columns[i].rowidAlias && keys == 1
                                    && typed[i].second.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    } catch (const EngineError&) {
        return {};
    }
    return columns;
}

// True when bytes are well-formed UTF-8: bytes overwritten by damage rarely are.
bool wellFormedUtf8(const char* bytes, int size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        int follow = 0;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        if (end - p <= follow)
            return follow == 0;
        for (int i = 1; i <= follow; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += follow + 1;
    }
    return true;
}

int indexOf(const QList<SourceColumn>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Binds a stored value as it was stored.
void bindStored(sqlite3_stmt* st, int index, const StoredValue* v, const PageSalvage& pages)
{
    if (!v || v->kind == StoredValue::Null) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v->kind) {
    case StoredValue::Integer: sqlite3_bind_int64(st, index, v->integer); break;
    case StoredValue::Real: sqlite3_bind_double(st, index, v->real); break;
    // The stored bytes stay put until the statement has run, so SQLite need not copy them.
    case StoredValue::Blob: sqlite3_bind_blob(st, index, v->bytes, v->size, SQLITE_STATIC); break;
    case StoredValue::Text:
        if (!pages.utf16()) {
            sqlite3_bind_text(st, index, v->bytes, v->size, SQLITE_STATIC);
        } else {
            const QByteArray utf8 = pages.utf8(*v);
            sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        break;
    case StoredValue::Null: break;
    }
}

void stepAndReset(sqlite3* db, sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
        throwSqlite(db, rc);
}

// Holds off every other writer of path while the repair runs. A file too damaged for SQLite to
// lock is repaired without the hold.
struct WriterHold {
    sqlite3* db = nullptr;
    explicit WriterHold(const QString& path)
    {
        db = openConnection(path, false);
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            sqlite3_close_v2(db);
            db = nullptr;
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is already in use by another process.")
                                  .arg(path));
        }
    }
    ~WriterHold()
    {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
};

} // namespace

RepairReport rebuildCatalogue(const QString& givenPath)
{
    const QString path = resolvedCataloguePath(givenPath);
    const QByteArray header = checkFileHeader(path, true);
    if (qFromBigEndian<qint32>(header.constData() + 68) != CatalogueApplicationId)
        throw EngineError(err::NotADatabase,
                          QStringLiteral("Unrecognized database format '%1'. The file is not a video catalogue.")
                              .arg(givenPath));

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
    WorkingFile::removeStrayRepairFiles(path);

    RepairReport report;
    WriterHold hold(path);
    WorkingFile work(WorkingFile::repairCopyFor(path));
    // Reads the file itself, so it must go only after the rename: closing it drops the hold's lock.
    std::optional<PageSalvage> pages;
    pages.emplace(path);

    // Where each table starts and what columns it has; a lost table of contents leaves the catalogue's
    // own layout and the title records found by their shape.
    QMap<QString, PageSalvage::SchemaEntry> tables;
    const QList<PageSalvage::SchemaEntry> schema = pages->schema();
    for (const auto& e : schema)
        if (e.type == QLatin1String("table") && e.root && !tables.contains(e.name.toLower()))
            tables.insert(e.name.toLower(), e);
    if (!tables.contains(QStringLiteral("recordings")))
        report.notRecovered << QStringLiteral("The description of the table 'Recordings' could not be read; its "
                                              "title records were found by their shape.");
    auto sourceColumns = [&](const QString& table, const QList<SourceColumn>& fallback) {
        const auto it = tables.constFind(table.toLower());
        if (it == tables.constEnd())
            return fallback;
        const QList<SourceColumn> found = columnsOf(it->name, it->sql);
        if (found.isEmpty())
            report.notRecovered << QStringLiteral("The description of the table '%1' could not be read; the "
                                                  "catalogue's own layout was assumed.")
                                       .arg(table);
        return found.isEmpty() ? fallback : found;
    };
    QList<SourceColumn> standard;
    for (const QString& f : recordingFieldNames())
        standard.append({f, f == QLatin1String("RecID")});
    const QList<SourceColumn> recordingColumns = sourceColumns(QStringLiteral("Recordings"), standard);

    Connection to;
    to.db = openConnection(work.path(), false);
    execSql(to.db, QStringLiteral("PRAGMA page_size = 4096; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
    createCatalogueSchema(to.db);
    // Each salvaged title's sort keys are written beside it; the key indexes wait for the end.
    std::optional<SortKeyLoader> keys;
    keys.emplace(to.db);
    // Indexes are built once the rows are in: one sort instead of a million scattered inserts.
    QStringList indexes;
    QStringList indexNames;
    {
        Statement st(to.db, QStringLiteral("SELECT name, sql, tbl_name FROM sqlite_master WHERE type = 'index' AND sql "
                                           "IS NOT NULL"));
        while (st.step()) {
            indexNames << st.value(0).toString();
            // The key table's indexes are made once, when its keys are (re)built below.
            if (st.value(2).toString() != QLatin1String("rs_SortKeys"))
                indexes << st.value(1).toString();
        }
    }
    for (const QString& name : indexNames)
        execSql(to.db, QStringLiteral("DROP INDEX %1").arg(quoteName(name)));
    execSql(to.db, QStringLiteral("BEGIN; DELETE FROM Categories; DELETE FROM Media;"));

    // Title records: each target field from the source column of that name; a field the source lacks
    // stays empty and is reported, never filled with anything made up.
    const QStringList fields = recordingFieldNames().mid(0, 7);
    std::vector<int> from(std::size_t(fields.size()), -1);
    for (int i = 0; i < fields.size(); ++i) {
        from[std::size_t(i)] = indexOf(recordingColumns, fields[i]);
        if (from[std::size_t(i)] < 0 && !recordingColumns.isEmpty())
            report.notRecovered << QStringLiteral("The table 'Recordings' has no field '%1'; it was left empty in "
                                                  "every title.")
                                       .arg(fields[i]);
    }
    const int sourceWidth = recordingColumns.isEmpty() ? 8 : int(recordingColumns.size());
    qint64 shapeRejects = 0;
    // Copies a record that looks like a title into the batch. Runs on the reader thread.
    auto takeTitle = [&](SalvageBatch& batch, qint64 rowid, const std::vector<StoredValue>& values, bool strict,
                         bool fresh) {
        if (rowid <= 0 || values.empty() || int(values.size()) > sourceWidth) {
            ++shapeRejects;
            return;
        }
        if (strict) {
            // A page nothing points to any more: take it only if it looks exactly like a title record.
            if (int(values.size()) != sourceWidth)
                return;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const bool alias = int(i) < recordingColumns.size() && recordingColumns[int(i)].rowidAlias;
                const auto kind = values[i].kind;
                if (alias ? kind != StoredValue::Null : (kind != StoredValue::Text && kind != StoredValue::Null))
                    return;
            }
        }
        // Text that is no longer well-formed was overwritten: the record is damaged, not a title.
        if (!pages->utf16())
            for (const StoredValue& v : values)
                if (v.kind == StoredValue::Text && !wellFormedUtf8(v.bytes, v.size)) {
                    ++shapeRejects;
                    return;
                }
        std::array<const StoredValue*, 7> taken{};
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const int c = from[i];
            taken[i] = c >= 0 && c < int(values.size()) ? &values[std::size_t(c)] : nullptr;
        }
        batch.add(rowid, fresh, taken, *pages);
    };
    constexpr std::size_t BatchTitles = 512;
    SalvageWriter writer(to.db);
    const QStringList listTables = {QStringLiteral("categories"), QStringLiteral("media"),
                                    QStringLiteral("sqlite_sequence")};
    if (tables.contains(QStringLiteral("recordings"))) {
        const quint32 root = tables.value(QStringLiteral("recordings")).root;
        runSalvage(
            [&](const SendBatch& send) {
                SalvageBatch batch;
                qint64 highest = 0; // a sound table gives rising RecIDs: each one new
                pages->walkTable(root, [&](qint64 rowid, const std::vector<StoredValue>& v) {
                    takeTitle(batch, rowid, v, false, rowid > highest);
                    highest = std::max(highest, rowid);
                    if (batch.titles.size() >= BatchTitles)
                        send(std::exchange(batch, SalvageBatch()));
                });
                send(std::move(batch));
                // Tables no title comes from are walked meanwhile, so that their pages are not
                // taken for lost title records later; the lists are read once the titles are in.
                for (const auto& e : tables)
                    if (!listTables.contains(e.name.toLower()))
                        pages->walkTable(e.root, [](qint64, const std::vector<StoredValue>&) {});
            },
            [&](const SalvageBatch& batch) { writer.write(batch); });
    }

    // The two lists, by their field "Item".
    for (const QString& list : {QStringLiteral("Categories"), QStringLiteral("Media")}) {
        const auto it = tables.constFind(list.toLower());
        if (it == tables.constEnd()) {
            report.notRecovered << QStringLiteral("The list '%1' could not be read.").arg(list);
            continue;
        }
        const int item = indexOf(columnsOf(it->name, it->sql), QStringLiteral("Item"));
        if (item < 0) {
            report.notRecovered
                << QStringLiteral("The list '%1' has no field 'Item'; its items were not recovered.").arg(list);
            pages->walkTable(it->root, [](qint64, const std::vector<StoredValue>&) {});
            continue;
        }
        Statement add(to.db, QStringLiteral("INSERT INTO %1 (Item) VALUES (?)").arg(list));
        pages->walkTable(it->root, [&](qint64, const std::vector<StoredValue>& v) {
            if (item >= int(v.size()) || v[std::size_t(item)].kind == StoredValue::Null)
                return;
            bindStored(add.get(), 1, &v[std::size_t(item)], *pages);
            stepAndReset(to.db, add.get());
        });
    }

    // The counter never goes back, even where the highest records were lost.
    qint64 counter = 0;
    if (tables.contains(QStringLiteral("sqlite_sequence")))
        pages->walkTable(tables.value(QStringLiteral("sqlite_sequence")).root,
                         [&](qint64, const std::vector<StoredValue>& v) {
                             if (v.size() == 2 && v[0].kind == StoredValue::Text && v[1].kind == StoredValue::Integer
                                 && QByteArray(v[0].bytes, v[0].size) == "Recordings")
                                 counter = std::max(counter, v[1].integer);
                         });
    // Every table is walked before the lost records are looked for.
    for (const auto& e : tables)
        pages->walkTable(e.root, [](qint64, const std::vector<StoredValue>&) {});
    {
        SalvageBatch loose;
        pages->walkUnreached([&](qint64 rowid, const std::vector<StoredValue>& v) {
            takeTitle(loose, rowid, v, true, false);
            if (loose.titles.size() >= BatchTitles)
                writer.write(std::exchange(loose, SalvageBatch()));
        });
        writer.write(loose);
    }

    {
        Statement raise(to.db,
                        QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = 'Recordings' AND seq < ?1"));
        sqlite3_bind_int64(raise.get(), 1, counter);
        raise.step();
        Statement add(to.db,
                      QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT 'Recordings', ?1 WHERE ?1 > 0 "
                                     "AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Recordings')"));
        sqlite3_bind_int64(add.get(), 1, counter);
        add.step();
    }
    execSql(to.db, QStringLiteral("COMMIT"));
    for (const QString& sql : indexes)
        execSql(to.db, sql);
    // The salvaged titles take their places in the sort orders.
    keys->finish();
    keys.reset();
    // Every category and media type a title uses belongs in its list, as the first title using it
    // spells it. The key index gives the values already grouped: equal keys are equal values.
    int restored = 0;
    const struct {
        const char* list;
        const char* field;
        const char* key;
    } uses[] = {{"Categories", "Category Type", "CategoryKey"}, {"Media", "Media Type", "MediaKey"}};
    for (const auto& u : uses) {
        execSql(to.db, QStringLiteral("INSERT INTO %1 (Item) SELECT r.[%2] FROM (SELECT min(RecID) AS first FROM "
                                      "rs_SortKeys WHERE %3 IS NOT NULL GROUP BY %3) AS g CROSS JOIN Recordings AS r "
                                      "ON r.RecID = g.first WHERE r.[%2] <> '' AND r.[%2] NOT IN (SELECT Item FROM %1 "
                                      "WHERE Item IS NOT NULL) ORDER BY g.first")
                           .arg(QLatin1String(u.list), QLatin1String(u.field), QLatin1String(u.key)));
        restored += sqlite3_changes(to.db);
    }
    if (restored > 0)
        report.notRecovered
            << QStringLiteral("%1 list items used by titles were missing and were added again.").arg(restored);
    execSql(to.db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    {
        Statement count(to.db, QStringLiteral("SELECT count(*) FROM Recordings"));
        count.step();
        report.titles = count.int64(0);
    }

    sqlite3_close_v2(to.db);
    to.db = nullptr;
    // The copy must pass the checks every catalogue passes before it may take the original's place.
    sqlite3_close_v2(checkCatalogue(work.path(), true));

    report.damagedPages = pages->damagedPages();
    report.damagedRecords = pages->damagedRows() + int(shapeRejects);
    if (report.damagedPages > 0)
        report.notRecovered
            << QStringLiteral("%1 damaged pages of the file could not be read.").arg(report.damagedPages);
    if (report.damagedRecords > 0)
        report.notRecovered << QStringLiteral("%1 damaged records could not be read.").arg(report.damagedRecords);

#ifdef Q_OS_UNIX
    QFile::setPermissions(work.path(), QFile::permissions(path));
#endif
    // A journal left by a crash belongs to the damaged file; it must not be replayed on the new one.
    if (QFileInfo::exists(journal)) {
        QFile::remove(journal + QStringLiteral(".old"));
        QFile::rename(journal, journal + QStringLiteral(".old"));
    }
    work.commitOver(path, false);
    pages.reset();
    return report;
}

} // namespace rs
