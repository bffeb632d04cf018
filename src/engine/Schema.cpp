/*
 * Builds catalogues from the embedded SQL and answers what a catalogue should contain.
 * catalogueSchemaSql() joins the two scripts. createCatalogueFile() opens a new file, registers
 * the dialect and hands the connection to createCatalogueSchema(), which runs them in one
 * transaction. The same text is also run once in memory, and catalogueSchemaObjects() keeps what
 * SQLite recorded, so the trigger checks here compare against SQLite's own wording and not a
 * second hand-kept list.
 */
#include "engine/Schema.h"

#include "SchemaSql.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace rs {

QString catalogueSchemaSql()
{
    // The sort key script comes second because its triggers and views refer to the tables made by
    // the first.
    return QString::fromUtf8(schema::CatalogueSql) + QLatin1Char('\n') + QString::fromUtf8(schema::SortKeysSql);
}

QString sortKeysSql() { return QString::fromUtf8(schema::SortKeysSql); }

const QList<SchemaObject>& catalogueSchemaObjects()
{
    // What SQLite records for the schema, read back from a catalogue made in memory.
    static const QList<SchemaObject> objects = [] {
        // Runs once, on the first call, and every later call gets the same list. If the open or
        // the script fails, the list is empty.
        QList<SchemaObject> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
            const QByteArray sql = catalogueSchemaSql().toUtf8();
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                sqlite3_stmt* st = nullptr;
                // Rows without SQL are the indexes SQLite makes by itself for constraints; they
                // cannot be created by statement, so they are left out.
                sqlite3_prepare_v2(db,
                                   "SELECT type, name, tbl_name, sql FROM sqlite_master "
                                   "WHERE sql IS NOT NULL ORDER BY rowid",
                                   -1, &st, nullptr);
                auto text = [&](int i) {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                };
                while (sqlite3_step(st) == SQLITE_ROW)
                    out.append({text(0), text(1), text(2), text(3)});
                sqlite3_finalize(st);
            }
        }
        sqlite3_close_v2(db);
        return out;
    }();
    return objects;
}

QStringList catalogueTriggerNames()
{
    QStringList names;
    for (const SchemaObject& o : catalogueSchemaObjects())
        if (o.type == QLatin1String("trigger"))
            names << o.name;
    return names;
}

QStringList ownTriggerNames() { return catalogueTriggerNames(); }

QStringList sortViewTables() { return {QStringLiteral("Recordings"), QStringLiteral("rs_SortKeys")}; }

bool isCatalogueTrigger(const QString& name, const QString& sql)
{
    // The definition is compared character for character, so a trigger with the right name but one
    // extra space in its text gives false.
    for (const SchemaObject& o : catalogueSchemaObjects())
        if (o.type == QLatin1String("trigger") && o.name == name)
            return o.sql == sql;
    return false;
}

int catalogueSchemaVersion(sqlite3* db)
{
    // 0 also comes back from a readable file that was never stamped, since that is SQLite's
    // default. Finalizing a null statement after a failed prepare does nothing.
    sqlite3_stmt* st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

QStringList recordingFieldNames()
{
    return {QStringLiteral("Video Title"), QStringLiteral("Star(s)"),  QStringLiteral("Category Type"),
            QStringLiteral("Media Type"),  QStringLiteral("Volume #"), QStringLiteral("Location"),
            QStringLiteral("Notes"),       QStringLiteral("RecID")};
}

QStringList catalogueTableNames()
{
    return {QStringLiteral("Recordings"), QStringLiteral("Categories"), QStringLiteral("Media")};
}

QStringList sortViewNames()
{
    // The order matters: sortViewKeysSql() uses a name's position here to pick its ORDER BY
    // columns.
    return {QStringLiteral("TitleSort"), QStringLiteral("StarSort"),   QStringLiteral("CategorySort"),
            QStringLiteral("MediaSort"), QStringLiteral("VolumeSort"), QStringLiteral("LocationSort")};
}

void createCatalogueSchema(sqlite3* db)
{
    char* message = nullptr;
    // One transaction makes the schema all or nothing. The connection must not be inside a
    // transaction already, as SQLite refuses a nested BEGIN.
    const QByteArray sql = QByteArrayLiteral("BEGIN;\n") + catalogueSchemaSql().toUtf8() + "\nCOMMIT;";
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message is copied before it is freed; SQLite may leave it null, and then the text
        // for the result code stands in.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        // sqlite3_exec stops at the first failing statement, so COMMIT was not reached and the
        // transaction may still be open.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw EngineError(3043, QStringLiteral("The catalogue could not be created: %1.").arg(text));
    }
}

void createCatalogueFile(const QString& path)
{
    if (QFileInfo::exists(path))
        throw EngineError(3204, QStringLiteral("Database '%1' already exists.").arg(path));
    sqlite3* db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw EngineError(3044, QStringLiteral("Could not create '%1': %2.")
                                        .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
        jet::registerDialect(db);
        sqlite3_exec(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
        createCatalogueSchema(db);
    } catch (...) {
        // SQLite can hand back a connection even when opening fails, so it is closed on this path
        // too, and before the file is removed. A file found by the existence check above never
        // gets this far.
        sqlite3_close_v2(db);
        QFile::remove(path);
        throw;
    }
    rc = sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        throw EngineError(3043, QStringLiteral("Could not finish '%1'.").arg(path));
    }
}

} // namespace rs
