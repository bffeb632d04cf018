/*
 * Runs the zip reader against archives from three sources: the libzip fixtures, the zip command
 * and the program's own writer. Each test builds an archive in one temporary folder and restores
 * or lists it into another, so what lies below the second folder is the reader's work plus the
 * files the test put there. The extract helper feeds scripted answers to the reader's callbacks
 * and records what it printed, asked and reported. Tests then compare that record with the files
 * on the disk.
 */
#include "TempFolder.h"
#include "ZipFixtures.h"
#include "backup/ZipCodes.h"
#include "backup/ZipReader.h"
#include "backup/ZipWriter.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// The record of one run. The asked list keeps the paths in the order the reader put its replace
// questions, so tests can check both the count and the first path.
struct Result {
    int code = 0;
    ZipTotals totals;
    QString printed;
    QList<ZipMember> members;
    QStringList asked;
};

// Answers and passwords are taken by value and used up from the front by the callbacks, so a case
// table passed in stays unchanged. Once the answers run out, further questions get Yes, which lets
// tests without existing files leave the list empty.
Result extract(const QString& archive, const QString& root, QList<int> answers = {}, bool list = false,
               QStringList passwords = {})
{
    Result r;
    ZipReaderOptions o;
    o.archive = archive;
    o.extractRoot = root;
    o.list = list;
    ZipReaderCallbacks cb;
    cb.print = [&](const QString& s) { r.printed += s; };
    cb.replace = [&](const QString& path) {
        r.asked << path;
        return answers.isEmpty() ? replace::Yes : answers.takeFirst();
    };
    cb.password = [&](QByteArray& buf, int size, const QString&) {
        if (passwords.isEmpty())
            return 1;
        // Cut to size - 1 so that at least one zero byte stays behind the password in the zeroed
        // buffer.
        const QByteArray p = passwords.takeFirst().toUtf8().left(size - 1);
        buf.fill('\0', size);
        buf.replace(0, p.size(), p);
        return 0;
    };
    cb.member = [&](const ZipMember& m) { r.members << m; };
    r.code = ZipReader::run(o, cb, r.totals);
    return r;
}

} // namespace

// Listing reports members and sizes through the callbacks and totals but must not write: the
// written count stays 0 and the root stays empty.
TEST(ZipReader, ListsMembersWithTotals)
{
    TempFolder dir;
    const QString archive = dir.file(QStringLiteral("a.zip"));
    ASSERT_TRUE(writeZip(archive, {{"home/ann/Data/Films.mdb", sampleText(3000)},
                                   {"home/ann/Reelshlf.ini", "[System]\n", true}}));
    TempFolder root;
    const Result r = extract(archive, root.path(), {}, true);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.members.size(), 2);
    EXPECT_EQ(r.members[0].name, QStringLiteral("home/ann/Data/Films.mdb"));
    EXPECT_EQ(r.members[0].size, quint64(sampleText(3000).size()));
    // The factor is the percentage saved. The repetitive sample text deflates to less than half
    // its size, while the stored member saves nothing and gives 0.
    EXPECT_GT(r.members[0].factor, 50);
    EXPECT_EQ(r.members[1].factor, 0);
    EXPECT_EQ(r.totals.members, 2);
    // The 9 is the length of "[System]\n", the content of the second member.
    EXPECT_EQ(r.totals.original, quint64(sampleText(3000).size() + 9));
    EXPECT_EQ(r.totals.written, 0);
    EXPECT_TRUE(filesBelow(root.path()).isEmpty());
}

// Three of the four members already exist in the root; c.mdb does not, so it is written without a
// question in each case.
TEST(ZipReader, RestoresBelowTheRootAndAsksBeforeReplacing)
{
    TempFolder dir;
    const QString archive = dir.file(QStringLiteral("a.zip"));
    ASSERT_TRUE(writeZip(archive, {{"p/Data/a.mdb", "new a"},
                                   {"p/Data/b.mdb", "new b"},
                                   {"p/Data/c.mdb", "new c"},
                                   {"p/Reelshlf.ini", "new ini"}}));
    // In each row the written count is c.mdb plus the files answered with Yes. No, Yes, No gives
    // b.mdb and c.mdb, so 2 written after 3 questions. None is given at the first question and
    // ends the asking, so just c.mdb is written after 1 question.
    const struct {
        QList<int> answers;
        QByteArray a, b, ini;
        qint64 written;
        int asked;
    } cases[] = {
        {{replace::Yes, replace::Yes, replace::Yes}, "new a", "new b", "new ini", 4, 3},
        {{replace::No, replace::Yes, replace::No}, "old a", "new b", "old ini", 2, 3},
        // Leave this and every further existing file: files that did not exist are still written.
        {{replace::None}, "old a", "old b", "old ini", 1, 1},
    };
    for (const auto& c : cases) {
        TempFolder root;
        writeAll(root.file(QStringLiteral("p/Data/a.mdb")), "old a");
        writeAll(root.file(QStringLiteral("p/Data/b.mdb")), "old b");
        writeAll(root.file(QStringLiteral("p/Reelshlf.ini")), "old ini");
        const Result r = extract(archive, root.path(), c.answers);
        EXPECT_EQ(r.code, 0) << r.printed.toStdString();
        EXPECT_EQ(r.totals.written, c.written);
        EXPECT_EQ(r.asked.size(), c.asked);
        // The question carries the full path on the disk, not the member name, and the first one
        // concerns the first existing file in archive order.
        EXPECT_EQ(r.asked.value(0), root.file(QStringLiteral("p/Data/a.mdb")));
        EXPECT_EQ(readAll(root.file(QStringLiteral("p/Data/a.mdb"))), c.a);
        EXPECT_EQ(readAll(root.file(QStringLiteral("p/Data/b.mdb"))), c.b);
        EXPECT_EQ(readAll(root.file(QStringLiteral("p/Data/c.mdb"))), "new c");
        EXPECT_EQ(readAll(root.file(QStringLiteral("p/Reelshlf.ini"))), c.ini);
        EXPECT_EQ(filesBelow(root.path()),
                  QStringList({QStringLiteral("p/Data/a.mdb"), QStringLiteral("p/Data/b.mdb"),
                               QStringLiteral("p/Data/c.mdb"), QStringLiteral("p/Reelshlf.ini")}));
        // Fewer than four written means something was skipped, and in both such rows a.mdb is
        // among the files left alone, so its message can be checked for either.
        if (c.written < 4) {
            EXPECT_TRUE(r.printed.contains(QStringLiteral("Target file exists.\nSkipping ")
                                           + root.file(QStringLiteral("p/Data/a.mdb")) + QLatin1Char('\n')));
        }
    }
}

// Restores archives from the zip command at three levels, from stored (-0) to the strongest
// deflate (-9), after marking them as made on Windows. Names with backslashes have to come out as
// folders, and an empty folder has to be restored too.
TEST(ZipReader, RestoresArchivesMadeByInfoZip)
{
    TempFolder src;
    src.write(QStringLiteral("Reelshlf/Data/Films.mdb"), sampleText(4000));
    src.write(QStringLiteral("Reelshlf/Data/Small.mdb"), "tiny");
    src.write(QStringLiteral("Reelshlf/Reelshlf.ini"), "[Prefs]\r\n");
    QDir(src.path()).mkpath(QStringLiteral("Reelshlf/Empty"));
    // Windows-made archives store backslashes; a file named so here gives the same member name.
    src.write(QStringLiteral("Reelshlf\\Data\\Win.mdb"), "from windows");
    const QStringList kinds = {QStringLiteral("-0"), QStringLiteral("-6"), QStringLiteral("-9")};
    for (const QString& level : kinds) {
        const QString archive = src.file(QStringLiteral("z") + level + QStringLiteral(".zip"));
        QString out;
        ASSERT_EQ(runTool(QStringLiteral("zip"),
                          {QStringLiteral("-qr"), level, archive, QStringLiteral("Reelshlf"),
                           QStringLiteral("Reelshlf\\Data\\Win.mdb")},
                          &out, src.path()),
                  0)
            << out.toStdString();
        // Mark the archive as made on MS-DOS/Windows (host 0), as such archives are.
        QByteArray raw = readAll(archive);
        // Walks the central directory records by their signature. Byte 5 of a record is the high
        // byte of "version made by" and names the host system; it is cleared in each one because
        // every member carries its own copy.
        for (qsizetype at = raw.indexOf(QByteArray("PK\x01\x02", 4)); at >= 0;
             at = raw.indexOf(QByteArray("PK\x01\x02", 4), at + 4))
            raw[at + 5] = 0;
        writeAll(archive, raw);

        TempFolder root;
        const Result r = extract(archive, root.path());
        EXPECT_EQ(r.code, 0) << level.toStdString() << r.printed.toStdString();
        // Only files count as written; the empty folder is checked separately below.
        EXPECT_EQ(r.totals.written, 4);
        EXPECT_EQ(readAll(root.file(QStringLiteral("Reelshlf/Data/Films.mdb"))), sampleText(4000));
        EXPECT_EQ(readAll(root.file(QStringLiteral("Reelshlf/Data/Win.mdb"))), "from windows");
        // filesBelow lists files alone, so a missing empty folder would go unnoticed without this
        // check.
        EXPECT_TRUE(QFileInfo(root.file(QStringLiteral("Reelshlf/Empty"))).isDir());
        EXPECT_EQ(filesBelow(root.path()),
                  QStringList({QStringLiteral("Reelshlf/Data/Films.mdb"), QStringLiteral("Reelshlf/Data/Small.mdb"),
                               QStringLiteral("Reelshlf/Data/Win.mdb"), QStringLiteral("Reelshlf/Reelshlf.ini")}));
    }
}

// Packs two files with the program's writer and restores them with its reader, so both sides have
// to agree on names, content and times.
TEST(ZipReader, AnArchiveOfOurOwnRoundTrips)
{
    TempFolder src;
    const QString a = src.write(QStringLiteral("Data/Films.mdb"), sampleText(2000));
    const QString b = src.write(QStringLiteral("Reelshlf.ini"), "[System]\r\nLstBkup=\r\n");
    ZipWriter w;
    w.addEntry(a);
    w.addEntry(b);
    w.setArchivePath(src.file(QStringLiteral("o.zip")));
    ASSERT_EQ(w.run(), 0);
    TempFolder root;
    const Result r = extract(w.archivePath(), root.path());
    ASSERT_EQ(r.code, 0);
    // The path in a is absolute and the archive stores it without its leading slash, so the file
    // returns at the root's path followed by the whole old path.
    EXPECT_EQ(readAll(root.path() + a), sampleText(2000));
    EXPECT_EQ(readAll(root.path() + b), "[System]\r\nLstBkup=\r\n");
    // Zip's DOS time field counts in steps of two seconds, so a time ending in 01 can come back as
    // 00. Halving both sides puts such a pair in the same step.
    EXPECT_EQ(QFileInfo(root.path() + a).lastModified().toSecsSinceEpoch() / 2,
              QFileInfo(a).lastModified().toSecsSinceEpoch() / 2);
}

// SQLite rolls a leftover journal back into the database it lies beside, so an old
// Films.mdb-journal could overwrite parts of the restored file when it is next opened. The journal
// has to go together with the content it belonged to.
TEST(ZipReader, AReplacedDataFileLosesTheJournalOfItsOldContent)
{
    TempFolder dir;
    const QString archive = dir.file(QStringLiteral("a.zip"));
    ASSERT_TRUE(writeZip(archive, {{"p/Films.mdb", "new catalogue"}, {"p/notes.txt", "new notes"}}));
    TempFolder root;
    writeAll(root.file(QStringLiteral("p/Films.mdb")), "old catalogue");
    writeAll(root.file(QStringLiteral("p/Films.mdb-journal")), "old journal");
    writeAll(root.file(QStringLiteral("p/notes.txt")), "old notes");
    writeAll(root.file(QStringLiteral("p/notes.txt-journal")), "not ours to judge");
    const Result r = extract(archive, root.path());
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(
        r.printed.contains(root.file(QStringLiteral("p/Films.mdb-journal: journal of the replaced file removed\n"))));
    // Only the data file's journal is removed. The similar name beside notes.txt stays, although
    // notes.txt was replaced as well.
    EXPECT_EQ(filesBelow(root.path()), QStringList({QStringLiteral("p/Films.mdb"), QStringLiteral("p/notes.txt"),
                                                    QStringLiteral("p/notes.txt-journal")}));
}
