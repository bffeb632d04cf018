// Repair that brings back what a damaged catalogue still holds, and invents nothing.

#include "EngineTestSupport.h"
#include "MaintenanceSupport.h"
#include "engine/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The repaired file is a catalogue the engine opens and the stock tool finds sound.
void expectSoundCatalogue(const QString& path, qint64 titles)
{
    Engine engine;
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), titles);
    EXPECT_EQ(sqliteCli(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

struct DamageCase {
    const char* what;
    int pages;    // random pages overwritten with garbage
    bool hitRoot; // the root of Recordings among them
    quint32 seed;
};

class Salvage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Salvage, RecoversTheTitlesOnUndamagedPagesOfATenThousandTitleCatalogue)
{
    const DamageCase c = GetParam();
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Big.mdb"), generatedRows(10000));
    const QStringList original = titleRows(path);
    ASSERT_EQ(original.size(), 10000);
    const QList<QPair<int, int>> leaves = recordingLeaves(path);
    const int pageCount = int(QFileInfo(path).size() / 4096);

    QSet<int> damaged;
    QRandomGenerator rng(c.seed);
    if (c.hitRoot)
        damaged << plainQuery(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Recordings'"))
                       .value(0)
                       .toInt();
    while (damaged.size() < c.pages)
        damaged << int(rng.bounded(2, pageCount + 1)); // page 1 holds the header: without it no file is ours
    for (int page : damaged)
        garbagePage(path, page, c.seed + quint32(page));

    // The titles whose leaf page is intact, in key order.
    QSet<QString> expected;
    int row = 0;
    for (const auto& [page, cells] : leaves) {
        for (int i = 0; i < cells; ++i, ++row)
            if (!damaged.contains(page))
                expected << original.at(row);
    }

    Engine engine;
    const RepairReport report = engine.repairDatabase(path);
    const QStringList recovered = titleRows(path);
    const QSet<QString> originalSet(original.begin(), original.end());
    int found = 0;
    for (const QString& r : recovered) {
        EXPECT_TRUE(originalSet.contains(r)) << "invented: " << r.toStdString();
        found += expected.contains(r) ? 1 : 0;
    }
    std::printf("[ salvage ] %s: %d damaged pages, %d of %d titles on undamaged pages recovered, %lld in file\n",
                c.what, int(damaged.size()), found, int(expected.size()), qint64(recovered.size()));
    EXPECT_GE(found * 100, int(expected.size()) * 99);
    EXPECT_EQ(report.titles, recovered.size());
    EXPECT_FALSE(report.notRecovered.isEmpty());
    expectSoundCatalogue(path, report.titles);
}

INSTANTIATE_TEST_SUITE_P(RandomPages, Salvage,
                         ::testing::Values(DamageCase{"8 random pages", 8, false, 11},
                                           DamageCase{"20 random pages", 20, false, 23},
                                           DamageCase{"root of the titles and 5 more", 6, true, 37}));

TEST(Salvage, KeepsTheTitlesOfATruncatedFileAndItsLongNotes)
{
    TempFolder dir;
    QList<TitleRow> rows = generatedRows(3000);
    for (int i = 0; i < rows.size(); i += 500)
        rows[i].notes = QString(9000 + i, QLatin1Char('x')); // over two overflow pages each
    const QString path = makeCatalogue(dir, QStringLiteral("Cut.mdb"), rows);
    const QStringList original = titleRows(path);
    const QList<QPair<int, int>> leaves = recordingLeaves(path);
    const qint64 keptPages = QFileInfo(path).size() / 4096 * 6 / 10;
    {
        QFile f(path);
        ASSERT_TRUE(f.resize(keptPages * 4096));
    }
    // Titles on leaves that are still in the file; long notes spill onto later pages, which may be gone.
    int row = 0;
    int expected = 0;
    for (const auto& [page, cells] : leaves) {
        if (page <= keptPages)
            expected += cells;
        row += cells;
    }
    Engine engine;
    const RepairReport report = engine.repairDatabase(path);
    const QStringList recovered = titleRows(path);
    const QSet<QString> originalSet(original.begin(), original.end());
    for (const QString& r : recovered)
        EXPECT_TRUE(originalSet.contains(r)) << r.left(80).toStdString();
    EXPECT_GE(recovered.size() * 100, expected * 99);
    EXPECT_TRUE(recovered.contains(original.at(0))) << "a title with 9000 characters of notes";
    expectSoundCatalogue(path, report.titles);
}

// A Recordings table without Notes and a Categories table without Item: nothing may be made up.
TEST(Salvage, LeavesAFieldTheFileLacksEmptyAndSaysSo)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Odd.mdb"));
    runSql(path, "PRAGMA application_id = 1381188422; PRAGMA user_version = 1;"
                 "CREATE TABLE Recordings ([Video Title] TEXT, [Star(s)] TEXT, [Category Type] TEXT, [Media Type] TEXT,"
                 " [Volume #] TEXT, [Location] TEXT, [RecID] INTEGER PRIMARY KEY AUTOINCREMENT);"
                 "CREATE TABLE Categories (Name TEXT, Extra TEXT);"
                 "CREATE TABLE Media (Item TEXT);"
                 "INSERT INTO Recordings VALUES ('Alien', 'Weaver', 'Horror', 'DVD', '1', 'A', 1),"
                 " ('Heat', 'Pacino', 'Drama', 'VHS', '2', 'B', 2);"
                 "INSERT INTO Categories VALUES ('Cat', 'x');"
                 "INSERT INTO Media VALUES ('DVD'), ('VHS');");
    Engine engine;
    const RepairReport report = engine.repairDatabase(path);
    EXPECT_EQ(titleRows(path), (QStringList{QStringLiteral("Alien|Weaver|Horror|DVD|1|A|<null>|1"),
                                            QStringLiteral("Heat|Pacino|Drama|VHS|2|B|<null>|2")}));
    // No item is the text "Item"; the categories in use come back from the titles.
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT Item FROM Categories ORDER BY rowid")),
              (QStringList{QStringLiteral("Horror"), QStringLiteral("Drama")}));
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT Item FROM Media ORDER BY rowid")),
              (QStringList{QStringLiteral("DVD"), QStringLiteral("VHS")}));
    EXPECT_TRUE(report.notRecovered.contains(
        QStringLiteral("The table 'Recordings' has no field 'Notes'; it was left empty in every title.")));
    EXPECT_TRUE(report.notRecovered.contains(
        QStringLiteral("The list 'Categories' has no field 'Item'; its items were not recovered.")));
    EXPECT_EQ(report.titles, 2);
    expectSoundCatalogue(path, 2);
}

// Fields in another order and a saved sort query replaced by a table of decoys: the titles come
// back by field name and the six sort queries are views again.
TEST(Salvage, ReadsFieldsByNameAndRecreatesTheSortQueries)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Shuffled.mdb"));
    runSql(path, "PRAGMA application_id = 1381188422; PRAGMA user_version = 1;"
                 "CREATE TABLE Recordings ([Notes] TEXT, [RecID] INTEGER PRIMARY KEY AUTOINCREMENT, [Location] TEXT,"
                 " [Volume #] TEXT, [Media Type] TEXT, [Category Type] TEXT, [Star(s)] TEXT, [Video Title] TEXT);"
                 "CREATE TABLE Categories (Item TEXT); CREATE TABLE Media (Item TEXT);"
                 "CREATE TABLE TitleSort (x TEXT); INSERT INTO TitleSort VALUES ('decoy');"
                 "INSERT INTO Recordings VALUES ('n1', 5, 'L', '9', 'DVD', 'Drama', 'S', 'T');"
                 "INSERT INTO Categories VALUES ('Drama'); INSERT INTO Media VALUES ('DVD');");
    Engine engine;
    engine.repairDatabase(path);
    EXPECT_EQ(titleRows(path), QStringList{QStringLiteral("T|S|Drama|DVD|9|L|n1|5")});
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'TitleSort'")),
              QStringList{QStringLiteral("view")});
    expectSoundCatalogue(path, 1);
}

} // namespace

namespace {

// Damage of every kind and size on a small catalogue: the repair never crashes or hangs, never
// brings back a title that was not there, and what it writes is a sound catalogue.
TEST(Salvage, SurvivesRandomDamageAndInventsNothing)
{
    TempFolder dir;
    const QString clean = makeCatalogue(dir, QStringLiteral("Clean.mdb"), generatedRows(400));
    const QStringList original = titleRows(clean);
    const QSet<QString> originalSet(original.begin(), original.end());
    QFile source(clean);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QRandomGenerator rng(99);
    int recovered = 0;
    int altered = 0;
    for (int round = 0; round < 40; ++round) {
        QByteArray damaged = bytes;
        const int hits = 1 + int(rng.bounded(12));
        for (int h = 0; h < hits; ++h) {
            const int at = 100 + int(rng.bounded(quint32(damaged.size() - 100)));
            const int length = std::min(int(rng.bounded(1, 6000)), int(damaged.size()) - at);
            for (int i = 0; i < length; ++i)
                damaged[at + i] = char(rng.bounded(256));
        }
        if (round % 5 == 0)
            damaged.truncate(100 + int(rng.bounded(quint32(damaged.size() - 100))));
        const QString path = dir.write(QStringLiteral("Round.mdb"), damaged);
        Engine engine;
        try {
            const RepairReport report = engine.repairDatabase(path);
            const QStringList rows = titleRows(path);
            for (const QString& r : rows) {
                // Bytes overwritten inside a value that still reads as text cannot be told from the
                // original; the record itself must be one the file held.
                const int id = r.section(QLatin1Char('|'), 7).toInt();
                ASSERT_TRUE(id >= 1 && id <= original.size()) << round << ": " << r.left(60).toStdString();
                altered += originalSet.contains(r) ? 0 : 1;
                ++recovered;
            }
            EXPECT_EQ(report.titles, rows.size());
            EXPECT_EQ(sqliteCli(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << round;
        } catch (const EngineError& e) {
            // Only a file that no longer reads as ours may be refused.
            EXPECT_EQ(e.number(), 3343) << round << ": " << e.what();
        }
        QFile::remove(path);
    }
    std::printf("[ salvage ] random damage: %d titles recovered over 40 rounds, %d of them with overwritten text\n",
                recovered, altered);
    EXPECT_LE(altered * 100, recovered);
}

} // namespace
