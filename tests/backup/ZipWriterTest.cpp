/*
 * Checks the zip writer from outside, by letting unzip, the program's own reader and sqlite3 read
 * what it produced. A test adds entries, sets the archive path and then runs the writer, whose
 * code and failure detail are compared with the files left in the folder. Besides good archives
 * the tests cover failed runs, which must not harm an earlier archive, and a database copied in
 * the middle of a transaction.
 */
#include "TempFolder.h"
#include "ZipFixtures.h"
#include "backup/ArchivePaths.h"
#include "backup/ZipCodes.h"
#include "backup/ZipReader.h"
#include "backup/ZipWriter.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// unzip -Z1 lists the member names in archive order, one a line.
QStringList unzipNames(const QString& archive)
{
    QString out;
    EXPECT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}, &out), 0) << out.toStdString();
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Has unzip test the whole archive, which unpacks each member in memory and compares its CRC.
// Gives the tool's exit code, 0 when all is well.
int unzipTest(const QString& archive, QString* out = nullptr)
{
    return runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}, out);
}

} // namespace

// Follows one archive from the entry list to its raw bytes, with an empty file and a non-ASCII
// name among the members.
TEST(ZipWriter, WritesWhatInfoZipAccepts)
{
    TempFolder dir;
    const QString a = dir.write(QStringLiteral("Data/Films.mdb"), sampleText(5000));
    const QString b = dir.write(QStringLiteral("Extra/Fürs Archiv.txt"), "klein");
    const QString c = dir.write(QStringLiteral("Reelshlf.ini"), "[Prefs]\r\nddir=/x\r\n");
    const QString empty = dir.write(QStringLiteral("Data/Empty.mdb"), "");
    QStringList started, finished;
    ZipWriter w;
    w.onMessage = [&](const QString& s) { started << s; };
    w.onFileComplete = [&](const QString& s) { finished << s; };
    // The list mixes file paths with separators of a single zero character and ends in a null
    // string. Those are accepted but not counted, which leaves 4 entries out of 8 calls.
    for (const QString& entry : {a, empty, QString(QChar(0)), b, QString(QChar(0)), c, QString(QChar(0)), QString()})
        w.addEntry(entry);
    EXPECT_EQ(w.entryCount(), 4);
    w.setOptions();
    w.setArchivePath(dir.file(QStringLiteral("Out.zip")));
    ASSERT_EQ(w.run(), 0) << w.failureDetail().toStdString();
    EXPECT_EQ(w.archivePath(), dir.file(QStringLiteral("Out.zip")));
    // Both callbacks report the source paths in the order they were added, and the empty file is
    // reported like the others.
    EXPECT_EQ(started, QStringList({a, empty, b, c}));
    EXPECT_EQ(finished, QStringList({a, empty, b, c}));

    QString out;
    EXPECT_EQ(unzipTest(w.archivePath(), &out), 0) << out.toStdString();
    EXPECT_EQ(unzipNames(w.archivePath()),
              QStringList({entryNameFor(a), entryNameFor(empty), entryNameFor(b), entryNameFor(c)}));
    EXPECT_FALSE(unzipNames(w.archivePath()).constFirst().startsWith(QLatin1Char('/')));

    // Deflated at the normal level; the UTF-8 flag (bit 11) on the member with a non-ASCII name.
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-v"), w.archivePath()}, &out), 0);
    // The empty file is counted too, so it is marked as deflated rather than stored.
    EXPECT_EQ(out.count(QStringLiteral("Defl:N")), 4) << out.toStdString();
    const QByteArray raw = readAll(w.archivePath());
    // The central directory follows the member data, so the last hit for the name lies there. The
    // name comes right after the record's 46 fixed bytes, which puts the record's start at nameAt
    // - 46.
    const qsizetype nameAt = raw.lastIndexOf(entryNameFor(b).toUtf8());
    ASSERT_GE(nameAt, 46);
    EXPECT_EQ(raw.mid(nameAt - 46, 4), QByteArray("PK\x01\x02", 4));
    // The flags are a little-endian 16-bit field at offset 8, so bit 11 is bit 3 of the byte at
    // offset 9, and 1 << 3 is 0x08.
    EXPECT_TRUE(quint8(raw[nameAt - 46 + 9]) & 0x08);
    // No working file is left beside the archive.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Out.zip*")}, QDir::Files),
              QStringList({QStringLiteral("Out.zip")}));
}

// Makes a good archive, then runs the writer three more times in ways that have to fail, and
// compares the archive's bytes with those of the first run.
TEST(ZipWriter, AFailedRunLeavesTheOldArchiveAsItWas)
{
    TempFolder dir;
    const QString a = dir.write(QStringLiteral("a.mdb"), sampleText(200));
    const QString archive = dir.file(QStringLiteral("RS1Bkup.zip"));
    ZipWriter first;
    first.addEntry(a);
    first.setArchivePath(archive);
    ASSERT_EQ(first.run(), 0);
    const QByteArray before = readAll(archive);

    // Leftovers of an interrupted earlier run are cleared.
    dir.write(QStringLiteral("RS1Bkup.zip.rs-part"), "half");
    dir.write(QStringLiteral("RS1Bkup.zip.rs-part.Ab12Cd"), "half");
    ZipWriter second;
    second.addEntry(a);
    // The first entry is readable and the second does not exist, so the run fails although part of
    // its input is good.
    second.addEntry(dir.file(QStringLiteral("gone.mdb")));
    second.setArchivePath(archive);
    EXPECT_EQ(second.run(), zipcode::InputMissing);
    EXPECT_EQ(ZipWriter::errorText(zipcode::InputMissing),
              QStringLiteral("Zip could not open a specified file to read"));
    EXPECT_TRUE(second.failureDetail().startsWith(dir.file(QStringLiteral("gone.mdb"))));
    EXPECT_EQ(readAll(archive), before);
    // The pattern matches the archive and any working file named after it, so this shows that the
    // planted leftovers are gone and that the failed run left none of its own.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("RS1Bkup*")}, QDir::Files),
              QStringList({QStringLiteral("RS1Bkup.zip")}));

    ZipWriter none;
    none.setArchivePath(archive);
    EXPECT_EQ(none.run(), zipcode::NothingToDo);
    // A missing target folder is an error; the writer does not create it.
    ZipWriter noFolder;
    noFolder.addEntry(a);
    noFolder.setArchivePath(dir.file(QStringLiteral("missing/x.zip")));
    EXPECT_EQ(noFolder.run(), zipcode::CreateError);
    EXPECT_EQ(readAll(archive), before);
}

// Needs a database file that is inconsistent by itself and becomes whole only with its journal.
// The archive has to hold the committed state in one member, without the journal.
TEST(ZipWriter, ADataFileWithAHotJournalIsStoredAsAConsistentSnapshot)
{
    TempFolder dir;
    const QString live = dir.file(QStringLiteral("live.mdb"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.toUtf8().constData(), &db), SQLITE_OK);
    // A cache of two pages forces SQLite to write changed pages into the file before the commit.
    // With a larger cache the open transaction might stay in memory, and the copy would be an
    // ordinary consistent file.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cache_size=2; CREATE TABLE t(x TEXT); "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                           "INSERT INTO t SELECT printf('committed %d', i) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // A transaction big enough to spill into the file, copied while it is open: the copy is a data
    // file with a hot journal beside it, as a crash leaves it.
    ASSERT_EQ(sqlite3_exec(db,
                           "BEGIN; UPDATE t SET x = 'uncommitted ' || x; "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4000) "
                           "INSERT INTO t SELECT printf('uncommitted %d', i) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString copy = dir.file(QStringLiteral("Data/Films.mdb"));
    // Both files are copied while the transaction is open and nothing writes between the two
    // reads, so they belong together.
    ASSERT_TRUE(writeAll(copy, readAll(live)));
    ASSERT_TRUE(writeAll(copy + QStringLiteral("-journal"), readAll(live + QStringLiteral("-journal"))));
    // Affects the live database only; the copies keep their half-done state.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // An empty journal would mean there was nothing to roll back, and the rest of the test would
    // prove nothing.
    ASSERT_GT(readAll(copy + QStringLiteral("-journal")).size(), 0);

    ZipWriter w;
    w.addEntry(copy);
    w.setArchivePath(dir.file(QStringLiteral("b.zip")));
    ASSERT_EQ(w.run(), 0) << w.failureDetail().toStdString();
    EXPECT_EQ(unzipNames(w.archivePath()), QStringList({entryNameFor(copy)}));

    TempFolder root;
    ZipReaderOptions o;
    o.archive = w.archivePath();
    o.extractRoot = root.path();
    o.list = false;
    ZipTotals totals;
    // The reader is run without any callbacks, which works here because the root is empty and the
    // archive has no password.
    ASSERT_EQ(ZipReader::run(o, {}, totals), 0);
    const QString restored = root.path() + QLatin1Char('/') + entryNameFor(copy);
    QString out;
    ASSERT_EQ(runTool(QStringLiteral("sqlite3"),
                      {restored, QStringLiteral("PRAGMA integrity_check; "
                                                "SELECT count(*), sum(x LIKE 'uncommitted%') FROM t;")},
                      &out),
              0);
    // The 2000 committed rows are back and none starts with "uncommitted". With the open
    // transaction's work included there would be 6000 rows, 2000 changed and 4000 added.
    EXPECT_EQ(out, QStringLiteral("ok\n2000|0\n"));
}
