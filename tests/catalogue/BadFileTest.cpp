/*
 * Checks what happens when a catalogue can't be opened or changed normally: wrong contents, a
 * missing path, no permission, a lock held elsewhere, or a change cut off by a crash. The refusal
 * tests open a prepared file through Engine and compare the error number and description, and
 * where a file exists its bytes are compared with those read beforehand. Plain SQLite connections
 * and the sqlite3 tool play the other program. The last two tests go beyond refusal: a blocked
 * edit can be repeated, and an unfinished change is undone.
 */
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace rs;
using namespace rs::test;

namespace {

// Runs SQL over a plain SQLite connection, past the engine, and creates the file if it is absent.
// A failed ASSERT returns from this helper alone, so the caller still goes on with its path.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(BadDataFiles, AreRefusedWithNumberedErrorsAndLeftByteForByte)
{
    struct Case {
        const char* what;
        // Builds the file in the folder it is given and returns the path to open.
        std::function<QString(const TempFolder&)> make;
        int number;
        // A fragment is enough here, because the full text also holds the path, which differs from
        // run to run.
        const char* inDescription;
    };
    const Case cases[] = {
        {"text file renamed .mdb",
         [](const TempFolder& d) { return d.write(QStringLiteral("Videos.mdb"), "My videos\r\nAlien\r\nVertigo\r\n"); },
         3343, "Unrecognized database format '"},
        {"empty file", [](const TempFolder& d) { return d.write(QStringLiteral("Empty.mdb"), QByteArray()); }, 3343,
         "Unrecognized database format '"},
        {"truncated header",
         [](const TempFolder& d) {
             // The explicit length 16 keeps the zero byte that ends SQLite's signature. With 20
             // more bytes the file has 36, well short of the 100-byte header.
             return d.write(QStringLiteral("Short.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(20, 'x'));
         },
         3343, "Unrecognized database format '"},
        {"database of another program",
         [](const TempFolder& d) {
             // This is a sound SQLite database, so the refusal has to come from what it holds, not
             // from its format.
             const QString p = d.file(QStringLiteral("Contacts.mdb"));
             runSql(p, "CREATE TABLE Contacts (name TEXT); INSERT INTO Contacts VALUES ('Ann');");
             return p;
         },
         3343, "another program"},
        {"stamped file without the catalogue tables",
         [](const TempFolder& d) {
             // The application id is set but Recordings is the lone table, so the check has to
             // look past the id to the tables.
             const QString p = d.file(QStringLiteral("Half.mdb"));
             runSql(p, "PRAGMA application_id = 1381188422; CREATE TABLE Recordings (x);");
             return p;
         },
         3343, "missing"},
        {"damaged schema page",
         [](const TempFolder& d) {
             const QString p = makeCatalogue(d, QStringLiteral("Damaged.mdb"), sampleRows());
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             // SQLite's header fills bytes 0 to 99 and stays intact. The 3996 bytes written from
             // offset 100 reach offset 4096 and overwrite the start of the schema instead.
             f.seek(100);
             f.write(QByteArray(3996, char(0xAB)));
             return p;
         },
         3343, "Unrecognized database format '"},
        {"folder named like a data file",
         [](const TempFolder& d) {
             QDir(d.path()).mkdir(QStringLiteral("Folder.mdb"));
             return d.file(QStringLiteral("Folder.mdb"));
         },
         3024, "folder"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const QString path = c.make(dir);
        const QByteArray before = test::readFileBytes(path);
        // Folder and engine are new for each case, so no open file or earlier error carries over.
        Engine engine;
        const auto e = engineErrorOf([&] { engine.open(path); });
        EXPECT_EQ(e.number, c.number) << c.what << ": " << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.inDescription)))
            << c.what << ": " << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(path)) << c.what;
        ASSERT_EQ(engine.errors().size(), 1);
        EXPECT_EQ(engine.errors().at(0).number, c.number);
        EXPECT_TRUE(test::readFileBytes(path) == before) << c.what << ": the file was changed";
        // A journal left beside the file would show that a write had been started on it.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal"))) << c.what;
    }
}

TEST(BadDataFiles, MissingFileIsError3024AndNothingIsCreated)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Gone.mdb"));
    Engine engine;
    const auto e = engineErrorOf([&] { engine.open(path); });
    EXPECT_EQ(e.number, 3024);
    EXPECT_EQ(e.description, QStringLiteral("Could not find file '%1'.").arg(path));
    // SQLite can create an absent file when it opens one, so the path is checked again after the
    // failure.
    EXPECT_FALSE(QFile::exists(path));
}

// A data source with no path fails like a missing file, and the error list shows that failure,
// not the one before it.
TEST(BadDataFiles, EmptyPathIsError3024InTheErrorList)
{
    TempFolder dir;
    Engine engine;
    // This first failure fills the error list, so that the checks below can tell a replaced entry
    // from an added or a stale one.
    engineErrorOf([&] { engine.open(dir.file(QStringLiteral("Gone.mdb"))); });
    ASSERT_EQ(engine.errors().size(), 1);

    DataSource source(engine);
    // No database name is set, so the refresh has an empty path to open.
    source.setRecordSource(QStringLiteral("TitleSort"));
    const auto e = engineErrorOf([&] { source.refresh(); });
    EXPECT_EQ(e.number, 3024);
    EXPECT_EQ(e.description, QStringLiteral("Could not find file ''."));
    ASSERT_EQ(engine.errors().size(), 1);
    EXPECT_EQ(engine.errors().at(0).number, 3024);
    EXPECT_EQ(engine.errors().at(0).description, QStringLiteral("Could not find file ''."));
    EXPECT_EQ(source.recordset(), nullptr);
}

TEST(BadDataFiles, FilesWithoutReadOrWritePermissionAreRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits do not stop root; the unprivileged run of this "
                        "suite covers the case";
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Locked.mdb"), sampleRows());
    const QByteArray before = test::readFileBytes(path);
    const struct {
        // setPermissions replaces the whole set, so the file can be written but not read in the
        // first case, and read but not written in the second.
        QFile::Permissions permissions;
        const char* inDescription;
    } cases[] = {
        {QFile::WriteOwner, "permission to read"},
        {QFile::ReadOwner, "read-only"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        Engine engine;
        const auto e = engineErrorOf([&] { engine.open(path); });
        EXPECT_EQ(e.number, 3051);
        EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.inDescription))) << e.description.toStdString();
    }
    // Reading has to be allowed again before the bytes can be compared.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(test::readFileBytes(path) == before);
}

TEST(BadDataFiles, FileLockedByAnotherConnectionIsError3045)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Busy.mdb"), sampleRows());
    // The bytes are read before the lock is taken and again after it is gone. On POSIX systems,
    // closing any descriptor of a file drops the process's locks on it, so reading in between
    // could free the lock under test.
    const QByteArray before = test::readFileBytes(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // An exclusive lock keeps out readers too, so the engine already fails while opening.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Engine engine;
    const auto e = engineErrorOf([&] { engine.open(path); });
    EXPECT_EQ(e.number, 3045);
    EXPECT_TRUE(e.description.contains(QStringLiteral("in use"))) << e.description.toStdString();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(test::readFileBytes(path) == before);
    auto ds = openSource(engine, path, QStringLiteral("TitleSort")); // free again
    EXPECT_EQ(ds->recordset()->recordCount(), 5);
}

TEST(BadDataFiles, FileLockedByAnotherProcessIsError3045)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Shared.mdb"), sampleRows());
    const QByteArray before = test::readFileBytes(path);
    QProcess cli;
    // The tool waits for our probes below instead of failing when it meets one of their read locks.
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), path});
    ASSERT_TRUE(cli.waitForStarted(10000));
    cli.write("BEGIN EXCLUSIVE;\n");
    ASSERT_TRUE(cli.waitForBytesWritten(10000));
    // Wait until the other process really holds the lock.
    bool held = false;
    // A sent command may not have run yet, so the lock is probed up to 200 times with 50 ms
    // between tries, about ten seconds in all.
    for (int i = 0; i < 200 && !held; ++i) {
        sqlite3* probe = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &probe, SQLITE_OPEN_READONLY, nullptr);
        // Reading the schema needs a shared lock. The probe has no busy timeout, so it gets
        // SQLITE_BUSY at once while the tool holds its exclusive lock.
        held = sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_BUSY;
        sqlite3_close(probe);
        if (!held)
            QThread::msleep(50);
    }
    ASSERT_TRUE(held) << "the sqlite3 process did not take its lock";
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.open(path); }).number, 3045);
    cli.write("ROLLBACK;\n.quit\n");
    cli.waitForBytesWritten(10000);
    cli.closeWriteChannel();
    // The tool has to be gone, and its lock with it, before the bytes are compared.
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_TRUE(test::readFileBytes(path) == before);
}

TEST(BadDataFiles, ChangeBlockedByAnotherWriterIsReportedAndNotWritten)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Writer.mdb"), sampleRows());
    Engine engine;
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE reserves writing but still lets others read, so the open recordset stays
    // usable and the update is what fails.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Recordset& rs = *ds->recordset();
    rs.edit();
    rs.setField(0, QStringLiteral("Blocked"));
    EXPECT_EQ(engineErrorOf([&] { rs.update(); }).number, 3260);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    rs.update(); // the edit is still pending and now goes through
    // A separate query reads the file itself, which shows that the second update was stored and
    // not just kept in the recordset.
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT count(*) FROM Recordings WHERE [Video Title] = 'Blocked'")),
              QStringList{QStringLiteral("1")});
}

TEST(BadDataFiles, ChangeInterruptedByACrashIsUndoneOnOpen)
{
    TempFolder dir;
    QList<TitleRow> rows;
    // 400 notes of 200 characters come to 80,000 characters, so the rows spread over many database
    // pages and part of a large change can reach the file before it is committed.
    for (int i = 0; i < 400; ++i)
        rows.append({QStringLiteral("Title %1").arg(i), QStringLiteral("Star"), QStringLiteral("Drama"),
                     QStringLiteral("DVD"), QString::number(i), QStringLiteral("Shelf"),
                     QString(200, QLatin1Char('n'))});
    const QString path = makeCatalogue(dir, QStringLiteral("Live.mdb"), rows);
    const QStringList before =
        plainQuery(path, QStringLiteral("SELECT Notes || Location FROM Recordings ORDER BY RecID"));

    const QString crashed = crashedCopy(dir, path, QStringLiteral("Crashed.mdb"));
    ASSERT_NE(plainQuery(crashed, QStringLiteral("SELECT count(*) FROM Recordings WHERE Location = 'lost'")).value(0),
              QStringLiteral("0"))
        << "the copy must hold part of the unfinished change";

    Engine engine;
    auto ds = openSource(engine, crashed, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), 400);
    // The journal holds the old pages. SQLite plays them back when the file is next read and then
    // deletes the journal, so its absence shows that the undo is complete.
    EXPECT_FALSE(QFile::exists(crashed + QStringLiteral("-journal")));
    EXPECT_EQ(plainQuery(crashed, QStringLiteral("SELECT Notes || Location FROM Recordings ORDER BY RecID")), before);
}

} // namespace
