/*
 * Builds a catalogue file for tests by writing rows straight through SQLite. createCatalogueFile
 * makes the file; the rows and their sort keys then go in within one transaction, and the
 * connection is closed before the path is returned. Failure to open or insert is thrown as
 * EngineError.
 */
#include "CatalogueFixture.h"

#include "engine/Engine.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"
#include "engine/SortKeys.h"

#include <QFile>
#include <sqlite3.h>

namespace rs::test {

namespace {
void bindText(sqlite3_stmt* st, int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is gone when this
    // function returns.
    sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
} // namespace

QString makeCatalogue(const TempFolder& dir, const QString& name, const QList<TitleRow>& rows)
{
    const QString path = dir.file(name);
    createCatalogueFile(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw EngineError(3044, QStringLiteral("fixture: cannot open ") + path);
    jet::registerDialect(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], "
                       "[Volume #], [Location], [Notes], [RecID]) VALUES (?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    qint64 id = 0;
    for (const TitleRow& r : rows) {
        const QString values[] = {r.title, r.stars, r.category, r.media, r.volume, r.location, r.notes};
        // Parameters count from 1 and follow the column list above, so a new column means changing
        // the statement, the array and this count together.
        for (int i = 0; i < 7; ++i)
            bindText(st, i + 1, values[i]);
        sqlite3_bind_int64(st, 8, ++id);
        const int rc = sqlite3_step(st);
        // A statement must be reset before its next use; rc is taken first because it holds the
        // insert's own result.
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            sqlite3_close(db);
            throw EngineError(3043, QStringLiteral("fixture: insert failed"));
        }
    }
    sqlite3_finalize(st);
    refreshSortKeys(db); // as the program leaves a file: every title in its place in the sort orders
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace rs::test
