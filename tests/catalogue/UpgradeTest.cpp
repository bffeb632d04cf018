// Catalogues written in the first schema revision (sort orders as indexes under the program's own
// collation) are upgraded in place when the program opens them.

#include "CatalogueGenerator.h"
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

using namespace rs;
using namespace rs::test;

namespace {

// Rows are appended only until there are n, so a sample list that is already longer comes back
// unchanged. The initials mix cases, accents and a digit so that byte order and the program's
// order disagree.
QList<TitleRow> manyTitles(int n)
{
    QList<TitleRow> rows = sampleRows();
    const QStringList initials = QString::fromUtf8("A|É|z|Ö|7|b|é|Ç|v").split(QLatin1Char('|'));
    // The initial repeats every 9 rows and the number every 500, so no two appended titles are
    // byte for byte the same below 4500 rows. At i = 301 the row is "7title 301", Star 10, Drama,
    // volume 75, Shelf 2, with 21 letters of notes.
    for (int i = rows.size(); i < n; ++i)
        rows.append({initials.at(i % initials.size()) + QStringLiteral("title %1").arg(i % 500),
                     QStringLiteral("Star %1").arg(i % 97), i % 3 ? QStringLiteral("Drama") : QStringLiteral("comedy"),
                     QStringLiteral("DVD"), QString::number(i / 4), QStringLiteral("Shelf %1").arg(i % 13),
                     QString(20 + i % 50, QLatin1Char('n'))});
    return rows;
}

// A catalogue in the first revision's format, its indexes built in the program's order; a few titles
// deleted so the counter stands above the highest RecID.
QString makeRevision1Catalogue(const TempFolder& dir, const QString& name, const QList<TitleRow>& rows)
{
    // Any file already at this path would be opened and added to, so each caller passes a name
    // that is new in its folder.
    const QString path = dir.file(name);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The collation has to be registered on this connection before the schema runs, because SQLite
    // needs it to create the indexes and to keep them in order as rows arrive.
    jet::registerDialect(db);
    // Both settings come before BEGIN: the page size counts only while the database is still
    // empty, and the journal mode cannot change inside a transaction.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The transaction opened here stays open through the row inserts and ends with the COMMIT
    // after the delete, so the whole catalogue is written in one go.
    EXPECT_EQ(sqlite3_exec(db,
                           QByteArray(QByteArray("BEGIN;") + bench::PreviousRevisionSchema
                                      + bench::PreviousRevisionIndexes
                                      + "INSERT INTO Categories (Item) VALUES ('Action'), ('Comedy'), ('Drama'), "
                                        "('Thriller'); INSERT INTO Media (Item) VALUES ('DVD'), ('VHS'), ('Blu-ray');")
                               .constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* st = nullptr;
    // The NULL goes to RecID, the eighth column, so SQLite hands out the numbers itself and moves
    // the counter in sqlite_sequence along.
    sqlite3_prepare_v2(db, "INSERT INTO Recordings VALUES (?,?,?,?,?,?,?,NULL)", -1, &st, nullptr);
    for (const TitleRow& r : rows) {
        const QString values[] = {r.title, r.stars, r.category, r.media, r.volume, r.location, r.notes};
        for (int i = 0; i < 7; ++i) {
            const QByteArray u = values[i].toUtf8();
            // Parameters count from 1. SQLite must take its own copy, since u is gone at the end
            // of each pass, before the statement is stepped.
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        // A statement has to be reset before it can be bound again. Old bindings need no clearing
        // because all seven are overwritten for the next row.
        sqlite3_reset(st);
    }
    // An unfinalized statement would make sqlite3_close refuse and leave the file open.
    sqlite3_finalize(st);
    // Removes the two highest numbers: with 300 rows, 299 and 300 go and 298 titles remain, while
    // the counter stays at 300.
    sqlite3_exec(db, "DELETE FROM Recordings WHERE RecID > (SELECT max(RecID) - 2 FROM Recordings); COMMIT;", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Runs the stock sqlite3 shell found on the PATH, which knows nothing of the program's collation.
// Error output is appended to the result, so a failing statement also breaks a comparison with
// "ok".
QString cli(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, sql});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// UNION ALL needs equal column counts: 'R' plus the eight Recordings columns make nine, so the
// other parts are padded with six zeros. Reading sqlite_sequence too makes a lost or changed
// counter show up as a difference.
const QString AllData =
    QStringLiteral("SELECT 'R', * FROM Recordings UNION ALL SELECT 'C', Item, rowid, 0, 0, 0, 0, 0, 0 "
                   "FROM Categories UNION ALL SELECT 'M', Item, rowid, 0, 0, 0, 0, 0, 0 FROM Media "
                   "UNION ALL SELECT 'S', name, seq, 0, 0, 0, 0, 0, 0 FROM sqlite_sequence");

// Hidden files must be listed because the upgrade's working copies begin with a dot. Sorting by
// name lets callers compare against a fixed list.
QStringList leftovers(const TempFolder& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(Upgrade, BringsATodaysCatalogueUpToDateInPlace)
{
    TempFolder dir;
    const QString path = makeRevision1Catalogue(dir, QStringLiteral("Old.mdb"), manyTitles(300));
    // Group may read and others may not. Under a common umask such as 022 a newly created file
    // would be readable by others too, so a replacement that did not take over the mode would be
    // noticed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions permissions = QFile::permissions(path);
    const QStringList data = plainRows(path, AllData);
    ASSERT_EQ(plainQuery(path, QStringLiteral("PRAGMA user_version")), QStringList{QStringLiteral("1")});
    EXPECT_NE(cli(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok\n"))
        << "indexes in the program's own order are what the stock tool takes for damage";

    Engine engine;
    // Opening is what triggers the upgrade; everything checked below is the state it leaves
    // behind.
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(plainQuery(path, QStringLiteral("PRAGMA user_version")),
              QStringList{QString::number(CatalogueSchemaVersion)});
    EXPECT_EQ(plainRows(path, AllData), data) << "every title, list item and the counter kept";
    EXPECT_EQ(cli(path, QStringLiteral("PRAGMA integrity_check; PRAGMA quick_check;")), QStringLiteral("ok\nok\n"));
    EXPECT_EQ(QFile::permissions(path), permissions);
    EXPECT_EQ(leftovers(dir), QStringList{QStringLiteral("Old.mdb")});

    // Titles in the program's order, equal titles by RecID.
    QList<QPair<QString, qint64>> titles;
    for (const QString& row :
         plainRows(path, QStringLiteral("SELECT [Video Title], RecID FROM Recordings ORDER BY RecID")))
        titles.append({row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1).toLongLong()});
    // The rows arrive by RecID and the sort is stable, so titles that compare equal keep ascending
    // RecIDs without a second key.
    std::stable_sort(titles.begin(), titles.end(),
                     [](const auto& a, const auto& b) { return jet::compareText(a.first, b.first) < 0; });
    QStringList expected;
    for (const auto& t : std::as_const(titles))
        expected << QString::number(t.second);
    Recordset& rs = *ds->recordset();
    EXPECT_EQ(rs.recordCount(), 298);
    EXPECT_EQ(walkField(rs, 7), expected);
    // The stock shell can read this order only if it no longer depends on the program's collation.
    EXPECT_EQ(cli(path, QStringLiteral("SELECT RecID FROM TitleSort")).trimmed().split(QLatin1Char('\n')), expected);
    // The highest RecID left is 298, but the counter stands at 300, so the new title gets 301 and
    // the deleted numbers are not used again.
    rs.addNew();
    EXPECT_EQ(rs.field(7).toLongLong(), 301) << "the counter never goes back";
}

TEST(Upgrade, ReportsHowFarItHasComeWhileItWorks)
{
    TempFolder dir;
    const QString path = makeRevision1Catalogue(dir, QStringLiteral("Old.mdb"), manyTitles(3000));
    QList<int> steps;
    Engine engine;
    engine.setUpgradeProgress([&](int percent) { steps << percent; });
    openSource(engine, path, QStringLiteral("TitleSort"));
    // This has to be an ASSERT, since first() and last() below need a list that is not empty.
    ASSERT_GE(steps.size(), 4) << "the meter moves during the work, not only at its ends";
    EXPECT_EQ(steps.first(), 0);
    EXPECT_EQ(steps.last(), 100);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // Sorted alone would let 0, 40, 40, 100 pass; with no equal neighbours either, the values rise
    // strictly.
    EXPECT_EQ(std::adjacent_find(steps.begin(), steps.end()), steps.end()) << "each value told once";

    // A file already up to date is opened without a word.
    steps.clear();
    // The first engine lets go of the file before a second one opens it.
    engine.closeDefaultWorkspace();
    Engine again;
    again.setUpgradeProgress([&](int percent) { steps << percent; });
    openSource(again, path, QStringLiteral("TitleSort"));
    EXPECT_TRUE(steps.isEmpty());
}

TEST(Upgrade, ClearsWorkingCopiesAnInterruptedUpgradeLeft)
{
    TempFolder dir;
    makeRevision1Catalogue(dir, QStringLiteral("Old.mdb"), sampleRows());
    dir.write(QStringLiteral(".Old.mdb.0123abcd.upgrade"), "half a copy");
    dir.write(QStringLiteral(".Old.mdb.0123abcd.upgrade-journal"), "its journal");
    // This name shares the ".Old.mdb." start but not the ".upgrade" ending, so a cleanup that went
    // by the start alone would delete it.
    dir.write(QStringLiteral(".Old.mdb.notes"), "someone else's");
    Engine engine;
    openSource(engine, dir.file(QStringLiteral("Old.mdb")), QStringLiteral("TitleSort"));
    EXPECT_EQ(leftovers(dir), QStringList({QStringLiteral(".Old.mdb.notes"), QStringLiteral("Old.mdb")}));
}

TEST(Upgrade, WaitsForAnotherWriterAndLeavesTheFileAsItWas)
{
    TempFolder dir;
    const QString path = makeRevision1Catalogue(dir, QStringLiteral("Busy.mdb"), sampleRows());
    const QByteArray before = dir.read(QStringLiteral("Busy.mdb"));
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the file's bytes
    // stay comparable with the copy read above.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Engine engine;
    EXPECT_EQ(engineErrorOf([&] { engine.open(path); }).number, err::FileLocked);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole file.
    EXPECT_TRUE(dir.read(QStringLiteral("Busy.mdb")) == before);
    EXPECT_EQ(leftovers(dir), QStringList{QStringLiteral("Busy.mdb")});
    EXPECT_NO_THROW(engine.open(path)) << "once the writer is done";
}

// Kills a process upgrading the catalogue at random moments; every time, what is left opens as the
// same catalogue and the stock tool finds it sound.
TEST(Upgrade, KilledAtAnyMomentLeavesACatalogueThatOpens)
{
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/rs_test_open_catalogue");
    ASSERT_TRUE(QFile::exists(probe)) << probe.toStdString();
    TempFolder dir;
    const QString pristine = makeRevision1Catalogue(dir, QStringLiteral("Pristine.mdb"), manyTitles(3000));
    const QStringList data = plainRows(pristine, AllData);
    const QString path = dir.file(QStringLiteral("Live.mdb"));

    // How long a whole run takes here, process start included: the kills spread over it.
    qint64 whole = 0;
    for (int i = 0; i < 2; ++i) {
        // QFile::copy does not overwrite, so the previous run's file has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(probe, {path});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        whole = std::max(whole, t.elapsed());
    }

    // The fixed seed repeats the same draws, but where a kill lands still varies with the
    // machine's speed and the measured run time.
    QRandomGenerator random(4242);
    int beforeSwap = 0, afterSwap = 0, workLeft = 0;
    const int trials = 24;
    for (int trial = 0; trial < trials; ++trial) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        QProcess p;
        p.start(probe, {path});
        ASSERT_TRUE(p.waitForStarted());
        // The delay lies between 0 and the longest measured run. A process that finishes within it
        // is not killed, and the trial then checks a completed upgrade.
        if (!p.waitForFinished(int(random.bounded(quint32(whole + 1)))))
            p.kill(); // SIGKILL
        // The process must be gone, and its locks with it, before the file is examined.
        p.waitForFinished(10000);
        const QStringList files = leftovers(dir);
        // Live.mdb and Pristine.mdb are the two files expected; anything beyond them was left by
        // the interrupted upgrade.
        workLeft += files.size() > 2 ? 1 : 0;
        const bool upgraded =
            plainQuery(path, QStringLiteral("PRAGMA user_version")).value(0).toInt() == CatalogueSchemaVersion;
        (upgraded ? afterSwap : beforeSwap) += 1;
        EXPECT_EQ(plainRows(path, AllData), data) << "trial " << trial << ": the file is wholly old or wholly new";

        // This open either upgrades the old file or finds the new one, and must clear the
        // leftovers in both cases.
        Engine engine;
        auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
        // The bar is escaped because a bare one means "or" in a pattern: "^R|" would match every
        // row and count list items and counters as titles.
        EXPECT_EQ(ds->recordset()->recordCount(), data.filter(QRegularExpression(QStringLiteral("^R\\|"))).size());
        engine.closeDefaultWorkspace();
        EXPECT_EQ(plainRows(path, AllData), data);
        EXPECT_EQ(cli(path, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok\n")) << "trial " << trial;
        EXPECT_EQ(leftovers(dir), QStringList({QStringLiteral("Live.mdb"), QStringLiteral("Pristine.mdb")}));
    }
    std::printf("  %d kills over %lld ms runs: %d left the old file (%d with a working copy), %d the upgraded one\n",
                trials, qint64(whole), beforeSwap, workLeft, afterSwap);
}

} // namespace
