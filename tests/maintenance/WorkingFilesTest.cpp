// Compaction and repair in place: working files beside the catalogue, replaced after a crash,
// never left behind, and the original whole whatever happens.

#include "EngineTestSupport.h"
#include "MaintenanceSupport.h"
#include "engine/WorkingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rs;
using namespace rs::test;

namespace {

QString makeShrinkable(const TempFolder& dir, const QString& name)
{
    const QString path = makeCatalogue(dir, name, generatedRows(2000));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "DELETE FROM Recordings WHERE RecID % 3 <> 0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

struct Leftover {
    const char* what;
    QByteArray bytes;
};

class CompactOverLeftover : public ::testing::TestWithParam<Leftover> {};

// A working copy a kill left behind, of any size, is replaced; the result is the compacted file and
// nothing else stays in the folder.
TEST_P(CompactOverLeftover, ReplacesItAndLeavesOnlyTheCatalogue)
{
    TempFolder dir;
    const QString path = makeShrinkable(dir, QStringLiteral("Movies.mdb"));
    const QStringList rows = titleRows(path);
    const qint64 before = QFileInfo(path).size();
    dir.write(QStringLiteral("~tmpdata.mdb"), GetParam().bytes);
    Engine engine;
    engine.compactInPlace(path, WorkingFile::compactionCopyFor(path));
    EXPECT_EQ(titleRows(path), rows);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Movies.mdb")});
    EXPECT_EQ(sqliteCli(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(AnySize, CompactOverLeftover,
                         ::testing::Values(Leftover{"empty", QByteArray()},
                                           Leftover{"half written", QByteArray(70000, 'x')}));

// Reached through a link, the file the link names is compacted and the link stays a link.
TEST(CompactInPlace, CompactsTheFileALinkNamesAndKeepsTheLink)
{
    TempFolder dir;
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    const QString real = makeShrinkable(dir, QStringLiteral("real/Movies.mdb"));
    const QString link = dir.file(QStringLiteral("Link.mdb"));
    ASSERT_TRUE(QFile::link(real, link));
    const QStringList rows = titleRows(real);
    const qint64 before = QFileInfo(real).size();
    Engine engine;
    engine.compactInPlace(link, WorkingFile::compactionCopyFor(resolvedCataloguePath(link)));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_LT(QFileInfo(real).size(), before);
    EXPECT_EQ(titleRows(real), rows);
    EXPECT_EQ(filesIn(dir.file(QStringLiteral("real"))), QStringList{QStringLiteral("Movies.mdb")});
}

// Another program in the middle of a change: the compaction fails and the change is kept.
TEST(CompactInPlace, RefusesAFileAnotherWriterHoldsAndLosesNothing)
{
    TempFolder dir;
    const QString path = makeShrinkable(dir, QStringLiteral("Busy.mdb"));
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE Recordings SET Location = 'moved' WHERE RecID = 3;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.compactInPlace(path, WorkingFile::compactionCopyFor(path)); }).number, 3045);
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT Location FROM Recordings WHERE RecID = 3")),
              QStringList{QStringLiteral("moved")});
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Busy.mdb")});
}

// A program that had the file open before the compaction cannot write into the replaced file
// unseen: its change fails instead of vanishing.
TEST(CompactInPlace, AWriterOfTheOldFileFailsInsteadOfLosingItsChange)
{
    TempFolder dir;
    const QString path = makeShrinkable(dir, QStringLiteral("Shared.mdb"));
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM Recordings", nullptr, nullptr, nullptr), SQLITE_OK);
    Engine engine;
    engine.compactInPlace(path, WorkingFile::compactionCopyFor(path));
    EXPECT_NE(sqlite3_exec(other, "UPDATE Recordings SET Location = 'lost' WHERE RecID = 3", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT count(*) FROM Recordings WHERE Location = 'lost'")),
              QStringList{QStringLiteral("0")});
}

// Another run busy with the same working copy keeps it; this run fails and touches nothing.
TEST(CompactInPlace, LeavesAWorkingCopyAnotherRunHoldsAlone)
{
    TempFolder dir;
    const QString path = makeShrinkable(dir, QStringLiteral("Movies.mdb"));
    const QString copy = dir.write(QStringLiteral("~tmpdata.mdb"), "in progress");
    const int fd = ::open(QFile::encodeName(copy).constData(), O_RDWR);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.compactInPlace(path, copy); }).number, 3045);
    ::close(fd);
    EXPECT_EQ(dir.read(QStringLiteral("~tmpdata.mdb")), QByteArray("in progress"));
}

// A copy that cannot be renamed over the original (here: on another filesystem) stays for the user,
// whole, and the original is left as it was.
TEST(CompactInPlace, KeepsACopyThatCannotTakeTheOriginalsPlace)
{
    TempFolder dir;
    const QString path = makeShrinkable(dir, QStringLiteral("Movies.mdb"));
    const QStringList rows = titleRows(path);
    const QByteArray before = dir.read(QStringLiteral("Movies.mdb"));
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/reelshelf-test-XXXXXX"));
    if (!elsewhere.isValid() || QStorageInfo(elsewhere.path()).device() == QStorageInfo(dir.path()).device())
        GTEST_SKIP() << "no second filesystem";
    const QString copy = elsewhere.filePath(QStringLiteral("~tmpdata.mdb"));
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.compactInPlace(path, copy); }).number, 3056);
    EXPECT_TRUE(dir.read(QStringLiteral("Movies.mdb")) == before);
    EXPECT_EQ(titleRows(copy), rows);
}

// A pipe or a link planted under the working copy's name is neither followed nor waited on.
TEST(CompactInPlace, RefusesAWorkingNameTakenByAPipeOrALink)
{
    TempFolder dir;
    const QString path = makeShrinkable(dir, QStringLiteral("Movies.mdb"));
    const QString victim = dir.write(QStringLiteral("Victim.txt"), "keep me");
    const QString copy = dir.file(QStringLiteral("~tmpdata.mdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0);
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.compactInPlace(path, copy); }).number, 3043);
    QFile::remove(copy);
    ASSERT_TRUE(QFile::link(victim, copy));
    EXPECT_EQ(engineErrorOf([&] { engine.compactInPlace(path, copy); }).number, 3043);
    EXPECT_EQ(dir.read(QStringLiteral("Victim.txt")), QByteArray("keep me"));
    EXPECT_EQ(titleRows(path).size(), 666);
}

// The repair's working file has one name per catalogue: a leftover of any size is replaced, and those
// of earlier runs with made-up names are cleared, so kills cannot pile them up.
TEST(RepairInPlace, ClearsWorkingFilesEarlierRunsLeft)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Movies.mdb"), generatedRows(300));
    const QStringList rows = titleRows(path);
    dir.write(QStringLiteral(".Movies.mdb.repair"), QByteArray(50000, 'z'));
    dir.write(QStringLiteral(".Movies.mdb.repair-journal"), QByteArray(10, 'j'));
    dir.write(QStringLiteral(".Movies.mdb.0a1b2c3d.repair"), QByteArray(9000, 'z'));
    dir.write(QStringLiteral(".Movies.mdb.deadbeef.repair"), QByteArray());
    dir.write(QStringLiteral(".Other.mdb.0a1b2c3d.repair"), "not ours");
    Engine engine;
    EXPECT_EQ(engine.repairDatabase(path).titles, 300);
    EXPECT_EQ(titleRows(path), rows);
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{QStringLiteral(".Other.mdb.0a1b2c3d.repair"), QStringLiteral("Movies.mdb")}));
}

TEST(RepairInPlace, RefusesAFileAnotherWriterHolds)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Busy.mdb"), generatedRows(50));
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM Recordings WHERE RecID = 1;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.repairDatabase(path); }).number, 3045);
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("49")});
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Busy.mdb")});
}

// The file open in this program is refused, whichever spelling or link names it.
TEST(RepairInPlace, RefusesTheOpenFileReachedThroughALink)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Open.mdb"), generatedRows(20));
    const QString link = dir.file(QStringLiteral("Alias.mdb"));
    ASSERT_TRUE(QFile::link(path, link));
    Engine engine;
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(engineErrorOf([&] { engine.repairDatabase(link); }).number, 3045);
    EXPECT_EQ(engineErrorOf([&] {
                  engine.compactInPlace(dir.file(QStringLiteral("./Alias.mdb")), WorkingFile::compactionCopyFor(path));
              }).number,
              3045);
}

} // namespace
