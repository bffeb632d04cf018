// Catalogue files crafted to mislead or to harm: each is refused at open without a byte changed
// and without a file left beside it, or loses its teeth in repair.
#include "EngineTestSupport.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rs;
using namespace rs::test;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

void runSql(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "") << " in " << sql.toStdString();
    sqlite3_free(message);
    sqlite3_close(db);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<TitleRow> twentyTitles()
{
    QList<TitleRow> rows;
    for (int i = 1; i <= 20; ++i)
        rows.append({QStringLiteral("Title %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Star"),
                     QStringLiteral("Drama"), QStringLiteral("DVD"), QString::number(i), QStringLiteral("Shelf"),
                     QString()});
    return rows;
}

QStringList filesIn(const TempFolder& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct Alteration {
    const char* what;
    const char* sql;
    const char* inDescription;
};

// Opens a catalogue altered by each case and expects the refusal, with the file unchanged and
// nothing left beside it.
void expectRefused(const Alteration& c)
{
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Crafted.mdb"), twentyTitles());
    runSql(path, QString::fromUtf8(c.sql));
    const QByteArray before = bytesOf(path);
    const QStringList files = filesIn(dir);
    Engine engine;
    const auto e = engineErrorOf([&] { openSource(engine, path, QStringLiteral("TitleSort")); });
    EXPECT_EQ(e.number, 3343) << e.description.toStdString();
    EXPECT_TRUE(e.description.startsWith(QStringLiteral("Unrecognized database format '%1'. ").arg(path)))
        << e.description.toStdString();
    EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.inDescription))) << e.description.toStdString();
    EXPECT_TRUE(bytesOf(path) == before) << "the file was changed";
    EXPECT_EQ(filesIn(dir), files);
}

TEST(HostileFiles, SavedQueriesThatAreNotTheSortViewsAreRefused)
{
    const Alteration cases[] = {
        {"TitleSort a table of decoy rows",
         "DROP VIEW TitleSort; CREATE TABLE TitleSort AS SELECT * FROM Recordings WHERE 0;"
         "INSERT INTO TitleSort VALUES ('Decoy', '', 'Drama', 'DVD', '1', '', '', 1);",
         "The saved query 'TitleSort' is not that of a catalogue: it must give the records of the table "
         "'Recordings' with their eight fields."},
        {"a sort view missing", "DROP VIEW StarSort;", "The catalogue's saved query 'StarSort' is missing."},
        {"a view over another table",
         "CREATE TABLE Other AS SELECT * FROM Recordings; DROP VIEW MediaSort;"
         "CREATE VIEW MediaSort AS SELECT * FROM Other;",
         "saved query 'MediaSort'"},
        {"a view with one field",
         "DROP VIEW LocationSort; CREATE VIEW LocationSort AS SELECT [Video Title] FROM Recordings;",
         "saved query 'LocationSort'"},
        {"a view with two fields swapped",
         "DROP VIEW VolumeSort; CREATE VIEW VolumeSort AS SELECT [Star(s)] AS [Video Title], [Video Title] AS "
         "[Star(s)], [Category Type], [Media Type], [Volume #], Location, Notes, RecID FROM Recordings;",
         "saved query 'VolumeSort'"},
        {"a view joined to a list",
         "DROP VIEW CategorySort; CREATE VIEW CategorySort AS SELECT Recordings.* FROM Recordings, Categories;",
         "saved query 'CategorySort'"},
        {"an endless recursive TitleSort",
         "DROP VIEW TitleSort; CREATE VIEW TitleSort AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         "FROM n) SELECT Recordings.* FROM n, Recordings;",
         "saved query 'TitleSort'"},
        {"a view that loads an extension",
         "DROP VIEW StarSort; CREATE VIEW StarSort AS SELECT * FROM Recordings "
         "WHERE load_extension('libm.so.6') IS NULL;",
         "saved query 'StarSort'"},
        {"a view that calls a function the program does not have",
         "DROP VIEW StarSort; CREATE VIEW StarSort AS SELECT * FROM Recordings WHERE readfile('/etc/passwd') "
         "IS NULL;",
         "saved query 'StarSort'"},
    };
    for (const Alteration& c : cases)
        expectRefused(c);
}

// The file is a catalogue all the same: it opens, and the program puts its own sort view back.
TEST(HostileFiles, ASortViewWrittenAnotherWayWithTheSameShapeOpens)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Other.mdb"), twentyTitles());
    runSql(path, QStringLiteral("DROP VIEW TitleSort; CREATE VIEW TitleSort AS SELECT [Video Title], [Star(s)], "
                                "[Category Type], [Media Type], [Volume #], [Location], [Notes], [RecID] "
                                "FROM Recordings AS r WHERE RecID > 0 ORDER BY [Video Title] DESC;"));
    Engine engine;
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), 20);
    EXPECT_EQ(walkField(*ds->recordset(), 0).first(), QStringLiteral("Title 01"));
}

TEST(HostileFiles, RepairGivesADecoyFileItsSortViewsBack)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Decoy.mdb"), twentyTitles());
    runSql(path, QStringLiteral("DROP VIEW TitleSort; CREATE TABLE TitleSort AS SELECT * FROM Recordings WHERE 0;"
                                "INSERT INTO TitleSort VALUES ('Decoy', '', 'Drama', 'DVD', '1', '', '', 1);"));
    Engine engine;
    engine.repairDatabase(path);
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    const QStringList titles = walkField(*ds->recordset(), 0);
    EXPECT_EQ(titles.size(), 20);
    EXPECT_FALSE(titles.contains(QStringLiteral("Decoy")));
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'TitleSort'")),
              QStringList{QStringLiteral("view")});
}

TEST(HostileFiles, FilesCarryingTriggersOfTheirOwnAreRefused)
{
    const Alteration cases[] = {
        {"a trigger that deletes the other titles on the first edit",
         "CREATE TRIGGER wipe AFTER UPDATE ON Recordings BEGIN DELETE FROM Recordings WHERE RecID <> NEW.RecID; "
         "END;",
         "The file holds a trigger, 'wipe', that is not part of a catalogue. Repairing the file removes it."},
        {"a trigger on a list table",
         "CREATE TRIGGER noisy BEFORE INSERT ON Categories BEGIN SELECT raise(ABORT, 'no'); END;", "'noisy'"},
        {"a trigger on a sort view",
         "CREATE TRIGGER instead INSTEAD OF DELETE ON TitleSort BEGIN DELETE FROM Media; END;", "'instead'"},
    };
    for (const Alteration& c : cases)
        expectRefused(c);
}

TEST(HostileFiles, RepairDropsAForeignTriggerAndEditsThenKeepEveryTitle)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Trap.mdb"), twentyTitles());
    runSql(path, QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON Recordings BEGIN DELETE FROM Recordings "
                                "WHERE RecID <> NEW.RecID; END;"));
    Engine engine;
    engine.repairDatabase(path);
    // Only the program's own triggers (the sort keys') are left.
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                              "AND name NOT LIKE 'rs\\_%' ESCAPE '\\'")),
              QStringList{QStringLiteral("0")});
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.moveFirst();
    rs.edit();
    rs.setField(5, QStringLiteral("Box 9"));
    rs.update();
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("20")});
}

TEST(HostileFiles, NoConnectionLoadsAnExtension)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Plain.mdb"), twentyTitles());
    Engine engine;
    const auto e =
        engineErrorOf([&] { openSource(engine, path, QStringLiteral("SELECT load_extension('libm.so.6') AS x")); });
    EXPECT_NE(e.number, 0);
    EXPECT_TRUE(e.description.contains(QStringLiteral("not authorized"))) << e.description.toStdString();
}

TEST(HostileFiles, ARecordSourceBeyondTheLimitFailsWithAnEngineError)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Big.mdb"), twentyTitles());
    Engine engine;
    engine.setRecordSourceLimit(10);
    const struct {
        const char* source;
        const char* shown;
    } cases[] = {
        {"TitleSort", "TitleSort"},
        // A query text without a record key is read whole: it is bounded the same way, endless or not.
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n;",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto e = engineErrorOf([&] { openSource(engine, path, QString::fromUtf8(c.source)); });
        EXPECT_EQ(e.number, 3035);
        EXPECT_EQ(e.description, QStringLiteral("System resource exceeded: the record source '%1' gives more than 10 "
                                                "records.")
                                     .arg(QString::fromUtf8(c.shown)));
        ASSERT_EQ(engine.errors().size(), 1);
        EXPECT_EQ(engine.errors().at(0).number, 3035);
    }
    engine.setRecordSourceLimit(20);
    EXPECT_EQ(openSource(engine, path, QStringLiteral("TitleSort"))->recordset()->recordCount(), 20);
}

TEST(HostileFiles, ARequeryBeyondTheLimitLeavesAnEmptySet)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Grows.mdb"), twentyTitles());
    Engine engine;
    engine.setRecordSourceLimit(20);
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    runSql(path, QStringLiteral("INSERT INTO Recordings ([Video Title]) VALUES ('One more');"));
    EXPECT_EQ(engineErrorOf([&] { ds->recordset()->requery(); }).number, 3035);
    EXPECT_EQ(ds->recordset()->recordCount(), 0);
    EXPECT_TRUE(ds->recordset()->eof());
}

// The engine call runs in a child process that an alarm ends if it blocks; the child reports
// whether every call was refused as a pipe or device.
TEST(HostileFiles, PipesAndDevicesAreRefusedWithoutWaiting)
{
    TempFolder dir;
    const QString pipe = dir.file(QStringLiteral("x.mdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = dir.file(QStringLiteral("zero.mdb"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& path : {pipe, device}) {
        SCOPED_TRACE(path.toStdString());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            int wrong = 0;
            const QString expected = QStringLiteral("'%1' is a named pipe or a device, not a data file.").arg(path);
            Engine engine;
            const auto refused = [&](auto&& call) {
                try {
                    call();
                } catch (const EngineError& e) {
                    // A link is followed to what it names, so the message may name that instead.
                    return e.number() == 3024
                           && (e.description() == expected
                               || e.description().endsWith(
                                   QStringLiteral(" is a named pipe or a device, not a data file.")));
                }
                return false;
            };
            wrong += !refused([&] { engine.open(path); });
            wrong += !refused([&] { engine.compactDatabase(path, dir.file(QStringLiteral("copy.mdb"))); });
            wrong += !refused([&] { engine.repairDatabase(path); });
            ::_exit(wrong);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFSIGNALED(status)) << "the engine blocked on it";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "calls not refused: " << WEXITSTATUS(status);
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("copy.mdb"))));
}

TEST(HostileFiles, FilesInWriteAheadLogModeLeaveNoSideFiles)
{
    TempFolder dir;
    // Refused files: another program's database, and a catalogue carrying a trigger.
    const QString foreign = dir.file(QStringLiteral("Foreign.mdb"));
    runSql(foreign, QStringLiteral("PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    const QString trapped = makeCatalogue(dir, QStringLiteral("Trapped.mdb"), twentyTitles());
    runSql(trapped, QStringLiteral("PRAGMA journal_mode = WAL; CREATE TRIGGER t AFTER UPDATE ON Recordings BEGIN "
                                   "SELECT 1; END;"));
    // An accepted one, opened, compacted and closed.
    const QString sound = makeCatalogue(dir, QStringLiteral("Sound.mdb"), twentyTitles());
    runSql(sound, QStringLiteral("PRAGMA journal_mode = WAL;"));
    ASSERT_EQ(filesIn(dir), QStringList({"Foreign.mdb", "Sound.mdb", "Trapped.mdb"}));

    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.open(foreign); }).number, 3343);
    EXPECT_EQ(engineErrorOf([&] { engine.open(trapped); }).number, 3343);
    EXPECT_EQ(filesIn(dir), QStringList({"Foreign.mdb", "Sound.mdb", "Trapped.mdb"}));

    engine.compactDatabase(sound, dir.file(QStringLiteral("Compact.mdb")));
    {
        auto ds = openSource(engine, sound, QStringLiteral("TitleSort"));
        EXPECT_EQ(ds->recordset()->recordCount(), 20);
    }
    engine.closeDefaultWorkspace();
    EXPECT_EQ(filesIn(dir), QStringList({"Compact.mdb", "Foreign.mdb", "Sound.mdb", "Trapped.mdb"}));
}

} // namespace
