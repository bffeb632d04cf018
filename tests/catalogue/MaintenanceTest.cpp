/*
 * Checks compacting and repair on real catalogue files in temporary folders. A test builds a
 * catalogue, changes or damages it through direct SQLite calls or raw bytes, runs the engine, and
 * reads the result back with plain queries, so that the engine's own view is not the sole witness.
 * Opening the result through the engine then shows that the sort order and the record counter
 * still work. Failures are compared by error number, together with proof that the files were left
 * as they were.
 */
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// Runs statements with the catalogue's dialect, as the program itself would.
void runWithDialect(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Must come before the statements run: SQLite looks up functions and collations on the
    // connection when it prepares a statement, and this connection starts without the program's
    // own.
    jet::registerDialect(db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Builds n predictable records. The first letters cycle through capitals, small letters, accents
// and a digit, so row 0 is "Atitle 00000" and row 1 "Étitle 00001". Four rows in turn share a
// volume number, and notes of 150 to 199 characters make the table fill many pages.
QList<TitleRow> manyRows(int n)
{
    QList<TitleRow> rows;
    const QStringList initials = {QStringLiteral("A"), QStringLiteral("É"), QStringLiteral("z"),
                                  QStringLiteral("Ö"), QStringLiteral("7"), QStringLiteral("b")};
    for (int i = 0; i < n; ++i)
        rows.append({initials.at(i % initials.size()) + QStringLiteral("title %1").arg(i, 5, 10, QLatin1Char('0')),
                     QStringLiteral("Star %1").arg(i % 97), QStringLiteral("Drama"), QStringLiteral("DVD"),
                     QString::number(i / 4), QStringLiteral("Shelf %1").arg(i % 13),
                     QString(150 + i % 50, QLatin1Char('n'))});
    return rows;
}

// NOT INDEXED makes SQLite read the table itself, so a damaged index cannot affect the result, and
// the order by RecID lets two files be compared row by row.
const QString AllRows = QStringLiteral("SELECT * FROM Recordings NOT INDEXED ORDER BY RecID");

// Overwrites one whole page with a filler byte. SQLite counts pages from 1, so page 3 starts at
// byte 8192; this relies on a page size of 4096.
void damagePage(const QString& path, int page)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    f.write(QByteArray(4096, char(0x5A)));
}

// Hidden files are included, so a temporary file or journal left in the folder shows up whatever
// its name.
QStringList leftovers(const TempFolder& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(Compact, WritesASmallerCopyWithTheSameRecordsAndLeavesTheSourceAlone)
{
    TempFolder dir;
    const QString source = makeCatalogue(dir, QStringLiteral("Big.mdb"), manyRows(600));
    // Deletes 500 of the 600 records. The emptied pages stay in the source file, which is what
    // makes a smaller copy possible.
    runWithDialect(source, "DELETE FROM Recordings WHERE RecID > 100");
    const QByteArray before = test::readFileBytes(source);
    const QString target = dir.file(QStringLiteral("Small.mdb"));
    Engine engine;
    engine.compactDatabase(source, target);
    // Compares inside EXPECT_TRUE, so a failure does not print two whole binary files.
    EXPECT_TRUE(test::readFileBytes(source) == before);
    EXPECT_LT(QFileInfo(target).size(), QFileInfo(source).size());
    EXPECT_EQ(plainRows(target, AllRows), plainRows(source, AllRows));
    EXPECT_EQ(plainRows(target, QStringLiteral("PRAGMA application_id")),
              QStringList{QString::number(CatalogueApplicationId)});
    // The counter goes on from where the original stood, not from the highest record left.
    auto ds = openSource(engine, target, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), 100);
    ds->recordset()->addNew();
    // Fields count from 0, so 7 is RecID, after the seven data columns. Records 1 to 600 were once
    // numbered, so the next is 601; counting from the highest one left would give 101.
    EXPECT_EQ(ds->recordset()->field(7).toLongLong(), 601);
}

TEST(Compact, RefusesAnExistingTargetOrASourceThatIsNoCatalogue)
{
    TempFolder dir;
    const QString source = makeCatalogue(dir, QStringLiteral("Movies.mdb"), sampleRows());
    const QString existing = dir.write(QStringLiteral("Existing.mdb"), "keep me");
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.compactDatabase(source, existing); }).number, 3204);
    EXPECT_EQ(test::readFileBytes(existing), QByteArray("keep me"));
    // The source named as its own target is refused like any other existing file.
    EXPECT_EQ(engineErrorOf([&] { engine.compactDatabase(source, source); }).number, 3204);

    const QString text = dir.write(QStringLiteral("Notes.mdb"), "just some notes");
    const QString target = dir.file(QStringLiteral("Out.mdb"));
    EXPECT_EQ(engineErrorOf([&] { engine.compactDatabase(text, target); }).number, 3343);
    // The refused source must not leave a half-made target, which would also make the next call
    // fail for the wrong reason.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(engineErrorOf([&] { engine.compactDatabase(dir.file(QStringLiteral("None.mdb")), target); }).number,
              3024);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(Repair, RebuildsAHealthyFileWithEveryRecordAndTheCounter)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Fine.mdb"), manyRows(50));
    // Removes the highest record, so a counter rebuilt from the data would give 50 again instead
    // of 51. VHS is removed as well, to show that the repair does not refill the list with its
    // starting items.
    runWithDialect(path, "DELETE FROM Recordings WHERE RecID = 50; DELETE FROM Media WHERE Item = 'VHS';");
    const QStringList rows = plainRows(path, AllRows);
    const QStringList media = plainRows(path, QStringLiteral("SELECT Item FROM Media ORDER BY rowid"));
    Engine engine;
    engine.repairDatabase(path);
    EXPECT_EQ(plainRows(path, AllRows), rows);
    EXPECT_EQ(plainRows(path, QStringLiteral("SELECT Item FROM Media ORDER BY rowid")), media);
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    ds->recordset()->addNew();
    EXPECT_EQ(ds->recordset()->field(7).toLongLong(), 51);
    EXPECT_EQ(leftovers(dir), QStringList{QStringLiteral("Fine.mdb")});
}

TEST(Repair, RestoresAFileWithADamagedIndex)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Index.mdb"), manyRows(400));
    const QStringList rows = plainRows(path, AllRows);
    // sqlite_master gives the page where the index tree starts. Overwriting it ruins the index
    // while the records stay whole.
    const int root = plainRows(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'rs_TitleOrder'"))
                         .value(0)
                         .toInt();
    // Page 1 holds the schema and must not be hit here. A missing index gives 0 and stops the test
    // as well.
    ASSERT_GT(root, 1);
    damagePage(path, root);
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { openSource(engine, path, QStringLiteral("TitleSort")); }).number, 3343)
        << "the damage shows before the repair";
    engine.repairDatabase(path);
    EXPECT_EQ(plainRows(path, AllRows), rows);
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    // Opened by title, the order that failed above, so the index has been rebuilt for all 400
    // records.
    EXPECT_EQ(ds->recordset()->recordCount(), 400);
}

TEST(Repair, KeepsEveryReadableRecordOfATruncatedFile)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Cut.mdb"), manyRows(1500));
    const QStringList original = plainRows(path, AllRows);
    {
        // The inner block closes the file before SQLite opens it.
        QFile f(path);
        // Cuts to about 60 percent, rounded down to whole pages by integer division. From 101
        // pages, 413696 bytes, it takes 248217 and then 245760, which is 60 pages.
        ASSERT_TRUE(f.resize(f.size() * 6 / 10 / 4096 * 4096)); // whole pages, as a copy cut short leaves it
    }
    // What a plain scan can still read before it meets the missing pages.
    QStringList readable;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr); // read past the short size
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, AllRows.toUtf8().constData(), -1, &st, nullptr);
        // Ends at the first result that is not a row, here the error at a missing page, so
        // readable holds what came before it.
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            // Joined in the same form as the plainRows() results, since the rows are compared as
            // whole strings below.
            readable << cols.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_LT(readable.size(), original.size()) << "the cut must reach the records";
    ASSERT_GT(readable.size(), 0) << "the records before the cut must still be readable";
    Engine engine;
    engine.repairDatabase(path);
    const QStringList repaired = plainRows(path, AllRows);
    // At least as many, not exactly as many: a repair may reach records on pages that the plain
    // scan never got to. The first loop guards against altered records, the second against lost
    // ones.
    EXPECT_GE(repaired.size(), readable.size());
    for (const QString& row : repaired)
        EXPECT_TRUE(original.contains(row)) << "a repaired record differs: " << row.toStdString();
    for (const QString& row : readable)
        EXPECT_TRUE(repaired.contains(row)) << "a readable record was lost: " << row.toStdString();
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), repaired.size());
}

TEST(Repair, UndoesAChangeACrashInterruptedBeforeRebuilding)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Live.mdb"), manyRows(400));
    const QStringList rows = plainRows(path, AllRows);
    const QString crashed = crashedCopy(dir, path, QStringLiteral("Crashed.mdb"));
    // Without the journal there would be no interrupted change to undo, and the test would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(crashed + QStringLiteral("-journal")));
    Engine engine;
    engine.repairDatabase(crashed);
    // The rows are those from before the change, so the rollback came ahead of the rebuild.
    EXPECT_EQ(plainRows(crashed, AllRows), rows);
    // A journal left beside the rebuilt file could be played back into it at the next opening.
    EXPECT_FALSE(QFile::exists(crashed + QStringLiteral("-journal")));
}

TEST(Repair, FailsWithoutTouchingFilesItCannotRebuild)
{
    // One file that cannot be repaired: what names it in failure messages, make creates it in the
    // given folder and returns its path, and number is the expected error.
    struct Case {
        const char* what;
        std::function<QString(const TempFolder&)> make;
        int number;
    };
    const Case cases[] = {
        {"text file", [](const TempFolder& d) { return d.write(QStringLiteral("Text.mdb"), "not a database at all"); },
         3343},
        {"database of another program",
         [](const TempFolder& d) {
             const QString p = d.file(QStringLiteral("Other.mdb"));
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(p).constData(), &db);
             // A sound SQLite database, but with a foreign table and no application id set, so
             // being readable is not enough to be accepted.
             sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return p;
         },
         3343},
        {"missing file", [](const TempFolder& d) { return d.file(QStringLiteral("Missing.mdb")); }, 3024},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the file list below holds nothing from the case before.
        TempFolder dir;
        const QString path = c.make(dir);
        const QByteArray before = test::readFileBytes(path);
        const QStringList filesBefore = leftovers(dir);
        Engine engine;
        EXPECT_EQ(engineErrorOf([&] { engine.repairDatabase(path); }).number, c.number) << c.what;
        EXPECT_TRUE(test::readFileBytes(path) == before) << c.what;
        // For the missing file the list was empty beforehand, so the repair must not create the
        // file either.
        EXPECT_EQ(leftovers(dir), filesBefore) << c.what << ": no temporary file is left behind";
    }
}

// One number from a statement run with the catalogue's dialect.
qint64 countWithDialect(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // Stays -1 if the file cannot be opened or the statement gives no row, so a failed query
    // cannot pass for a count of 0.
    qint64 n = -1;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) {
        jet::registerDialect(db);
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        else
            ADD_FAILURE() << sqlite3_errmsg(db);
    }
    // Reached on every path: finalizing a null statement does nothing, and SQLite wants a
    // connection closed even when opening it failed.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// A copy of the catalogue at source, named name, that stores its text in the given encoding (an
// attached file must share the encoding, so the rows are copied value by value).
QString reencoded(const TempFolder& dir, const QString& source, const QString& name, const char* encoding)
{
    const QString path = dir.file(name);
    sqlite3* to = nullptr;
    sqlite3* from = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &to), SQLITE_OK);
    EXPECT_EQ(sqlite3_open(QFile::encodeName(source).constData(), &from), SQLITE_OK);
    const auto exec = [&](const QString& sql) {
        EXPECT_EQ(sqlite3_exec(to, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(to) << " in " << sql.toStdString();
    };
    // Copies one table between the two connections, binding the values as they are, so numbers,
    // blobs and nulls keep their type.
    const auto copyRows = [&](const QString& table) {
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(from, QStringLiteral("SELECT * FROM [%1]").arg(table).toUtf8().constData(), -1, &read,
                           nullptr);
        const int columns = sqlite3_column_count(read);
        // One mark for each column: for three columns "?, ?, ?, " loses its last two characters
        // and becomes "?, ?, ?".
        const QString marks = QStringLiteral("?, ").repeated(columns).chopped(2);
        sqlite3_prepare_v2(to, QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(table, marks).toUtf8().constData(),
                           -1, &write, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            EXPECT_EQ(sqlite3_step(write), SQLITE_DONE) << sqlite3_errmsg(to);
            // A statement that has been stepped must be reset before new values can be bound for
            // the next row.
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    };
    // SQLite accepts a new encoding only while the database is still empty, so this runs before
    // the first table is created.
    exec(QStringLiteral("PRAGMA encoding = '%1'; BEGIN;").arg(QLatin1String(encoding)));
    QStringList later;
    sqlite3_stmt* st = nullptr;
    // Indexes that SQLite makes by itself have no sql text and are skipped. sqlite_sequence is
    // left out because its name is reserved; SQLite creates it along with the first AUTOINCREMENT
    // table.
    sqlite3_prepare_v2(from,
                       "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name <> "
                       "'sqlite_sequence' ORDER BY rowid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        if (type == QLatin1String("table")) {
            exec(sql);
            copyRows(table);
        } else {
            // Triggers created earlier would fire on the copied rows and change tables that are
            // copied as well.
            later << sql; // indexes, triggers and views once the rows are in
        }
    }
    sqlite3_finalize(st);
    copyRows(QStringLiteral("sqlite_sequence"));
    for (const QString& sql : std::as_const(later))
        exec(sql);
    // These two numbers live in the file header, not in the schema, so they have to be carried
    // over separately. The COMMIT ends the transaction begun with the encoding.
    exec(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2; COMMIT;")
             .arg(plainQuery(source, QStringLiteral("PRAGMA application_id")).value(0),
                  plainQuery(source, QStringLiteral("PRAGMA user_version")).value(0)));
    sqlite3_close(from);
    sqlite3_close(to);
    return path;
}

// Whatever another tool stored in a sorted field (numbers, blobs, nulls, blanks, accents, case), in a
// file of any text encoding: each salvaged title gets the keys the program's own function gives
// its values, and each category or media type in use is in its list once, as first spelled.
TEST(Repair, GivesEverySalvagedTitleTheKeysOfItsValues)
{
    for (const char* encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        // Adds the encoding to each failure message from this round.
        SCOPED_TRACE(encoding);
        TempFolder dir;
        const QString source = makeCatalogue(dir, QStringLiteral("Source.mdb"), manyRows(300));
        // RecID 10 is the first to use the Western category and spells it in capitals; 20 and 30
        // follow in another case. Titles above 250 use a medium that the list already has in small
        // letters. The null category and the blank medium must not add a list entry.
        runWithDialect(source,
                       "UPDATE Recordings SET [Video Title] = 'Été ' || RecID || '  ' WHERE RecID % 7 = 0; "
                       "UPDATE Recordings SET [Star(s)] = 42 WHERE RecID = 3; "
                       "UPDATE Recordings SET [Volume #] = 2.5 WHERE RecID = 4; "
                       "UPDATE Recordings SET Location = x'00ff10' WHERE RecID = 5; "
                       "UPDATE Recordings SET [Category Type] = NULL WHERE RecID = 6; "
                       "UPDATE Recordings SET [Media Type] = '   ' WHERE RecID = 8; "
                       "UPDATE Recordings SET [Category Type] = 'Western' WHERE RecID IN (20, 30); "
                       "UPDATE Recordings SET [Category Type] = 'WESTERN' WHERE RecID = 10; "
                       "UPDATE Recordings SET [Media Type] = 'Laser Disc' WHERE RecID > 250; "
                       "DELETE FROM Categories; DELETE FROM Media; INSERT INTO Media (Item) VALUES ('laser disc');");
        const QString path = reencoded(dir, source, QStringLiteral("Odd.mdb"), encoding);
        // Makes sure that the copy really has the encoding under test, as SQLite ignores a change
        // that comes too late.
        ASSERT_EQ(plainQuery(path, QStringLiteral("PRAGMA encoding")), QStringList{QLatin1String(encoding)});
        // Each value with its type (a blob reads differently as text in a UTF-16 file).
        const QString Quoted = QStringLiteral("SELECT quote([Video Title]), quote([Star(s)]), quote([Category Type]), "
                                              "quote([Media Type]), quote([Volume #]), quote(Location), Notes, RecID "
                                              "FROM Recordings NOT INDEXED ORDER BY RecID");
        const QStringList rows = plainRows(path, Quoted);
        ASSERT_EQ(rows.size(), 300);

        Engine engine;
        engine.repairDatabase(path);
        EXPECT_EQ(plainRows(path, Quoted), rows);
        // One current key row for each of the 300 titles. The join in the next check would pass
        // over a title without a key row, so this count is needed beside it.
        EXPECT_EQ(countWithDialect(path, "SELECT count(*) FROM rs_SortKeys WHERE Stale = 0"), 300);
        // Counts titles with at least one key that differs from a freshly computed one. IS NOT
        // treats two nulls as equal, where <> would give null and hide a null set against a value.
        EXPECT_EQ(countWithDialect(path, "SELECT count(*) FROM Recordings AS r JOIN rs_SortKeys AS k ON "
                                         "k.RecID = r.RecID WHERE k.TitleKey IS NOT rs_sortkey(r.[Video Title]) "
                                         "OR k.StarKey IS NOT rs_sortkey(r.[Star(s)]) "
                                         "OR k.CategoryKey IS NOT rs_sortkey(r.[Category Type]) "
                                         "OR k.MediaKey IS NOT rs_sortkey(r.[Media Type]) "
                                         "OR k.VolumeKey IS NOT rs_sortkey(r.[Volume #]) "
                                         "OR k.LocationKey IS NOT rs_sortkey(r.Location)"),
                  0);
        // Order of first use: Drama from RecID 1, then WESTERN from RecID 10, whose spelling wins
        // over the later ones.
        EXPECT_EQ(plainRows(path, QStringLiteral("SELECT Item FROM Categories ORDER BY rowid")),
                  (QStringList{QStringLiteral("Drama"), QStringLiteral("WESTERN")}));
        // The surviving list entry keeps its place and spelling, and the missing DVD is added
        // after it.
        EXPECT_EQ(plainRows(path, QStringLiteral("SELECT Item FROM Media ORDER BY rowid")),
                  (QStringList{QStringLiteral("laser disc"), QStringLiteral("DVD")}));
        EXPECT_EQ(plainQuery(path, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    }
}

// The table of contents on the first page is gone: the title records are found by their shape.
TEST(Repair, RecoversTheTitlesOfAFileWhoseSchemaIsUnreadable)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Schema.mdb"), sampleRows());
    const QStringList rows = plainRows(path, AllRows);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The first 100 bytes are the SQLite file header and stay intact. The other 3996 bytes of
        // the 4096-byte page, where the schema table starts, are overwritten.
        f.seek(100);
        f.write(QByteArray(3996, char(0x5A)));
    }
    Engine engine;
    const RepairReport report = engine.repairDatabase(path);
    EXPECT_EQ(plainRows(path, AllRows), rows);
    EXPECT_EQ(report.titles, rows.size());
    // The list tables cannot be recognised as the titles are, so the report has to say that they
    // are lost instead of passing over it.
    EXPECT_TRUE(report.notRecovered.contains(QStringLiteral("The list 'Categories' could not be read.")));
    EXPECT_EQ(leftovers(dir), QStringList{QStringLiteral("Schema.mdb")});
}

TEST(Repair, RefusesAFileThatIsOpen)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Open.mdb"), sampleRows());
    Engine engine;
    // The open data source is what blocks the repair; closing the workspace below releases the
    // file.
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(engineErrorOf([&] { engine.repairDatabase(path); }).number, 3045);
    engine.closeDefaultWorkspace();
    engine.repairDatabase(path);
    // The data source outlives the closed workspace, and refresh() has to bring back its five
    // records from the rebuilt file.
    ds->refresh();
    EXPECT_EQ(ds->recordset()->recordCount(), 5);
}

} // namespace
