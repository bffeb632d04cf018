/*
 * Supplies the catalogue's schema text and its field, table and view names, and creates new
 * catalogue files. createCatalogueFile() opens the file, registers the dialect, sets the file
 * format and then runs the schema through createCatalogueSchema(). When opening or the schema
 * fails, the connection is closed, the file removed and the error passed on.
 */
#include "Schema.h"

#include "Engine.h"
#include "JetDialect.h"
#include "SchemaSql.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace rs {

QString catalogueSchemaSql() { return QString::fromUtf8(schema::CatalogueSql); }

// RecID must stay last: rebuildCatalogue() takes the first seven names as the fields to copy and
// carries the row id over separately.
QStringList recordingFieldNames()
{
    return {QStringLiteral("Video Title"), QStringLiteral("Star(s)"), QStringLiteral("Category Type"),
            QStringLiteral("Media Type"),  QStringLiteral("Volume #"), QStringLiteral("Location"),
            QStringLiteral("Notes"),       QStringLiteral("RecID")};
}

QStringList catalogueTableNames()
{
    return {QStringLiteral("Recordings"), QStringLiteral("Categories"), QStringLiteral("Media")};
}

QStringList sortViewNames()
{
    return {QStringLiteral("TitleSort"), QStringLiteral("StarSort"),   QStringLiteral("CategorySort"),
            QStringLiteral("MediaSort"), QStringLiteral("VolumeSort"), QStringLiteral("LocationSort")};
}

void createCatalogueSchema(sqlite3* db)
{
    char* message = nullptr;
    // One transaction around the whole script lets the ROLLBACK below undo an error halfway.
    const QByteArray sql = QByteArrayLiteral("BEGIN;\n") + QByteArray(schema::CatalogueSql) + "\nCOMMIT;";
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite can fail without setting a message; the text is copied before the message is
        // freed.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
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
        // SQLite usually hands back a handle even when opening fails, so the error is thrown
        // inside the try block, where the handle gets closed.
        if (rc != SQLITE_OK)
            throw EngineError(3044, QStringLiteral("Could not create '%1': %2.")
                                        .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
        jet::registerDialect(db);
        // A new page size takes hold on an empty database, so it is set before the schema runs.
        sqlite3_exec(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
        createCatalogueSchema(db);
    } catch (...) {
        sqlite3_close_v2(db);
        // A half-made file left here would make the next try fail with 3204.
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
