// The catalogue as the stock sqlite3 tool meets it: sound to its checks, and titles it writes are
// put in order by the program at the next open.

#include "CatalogueGenerator.h"
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/Database.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

using namespace rs;
using namespace rs::test;

namespace {

// Runs sql in the stock sqlite3 tool on path and returns what it printed.
QString cli(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, sql});
    // The wait also fails when the tool cannot be started. The failure is recorded without ending
    // the test, since the fatal gtest checks cannot be used in a function that returns a value;
    // the caller goes on with a null string.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "sqlite3 did not finish: " << sql.toStdString();
        return QString();
    }
    EXPECT_EQ(p.exitCode(), 0) << sql.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString checks(const QString& path) { return cli(path, QStringLiteral("PRAGMA integrity_check; PRAGMA quick_check;")); }

const QString Ok = QStringLiteral("ok\nok\n");

// Reduces a comparison result to -1, 0 or 1, since memcmp promises only the sign: -7 becomes 0 - 1
// = -1.
int sign(int v) { return (v > 0) - (v < 0); }

// Orders keys as SQLite orders blobs: by unsigned bytes over the common length, then the shorter
// first. For "ab" against "abc" the first two bytes match, so the lengths decide: sign(2 - 3) is
// -1.
int compareKeys(const QByteArray& a, const QByteArray& b)
{
    const int n = int(std::min(a.size(), b.size()));
    const int c = std::memcmp(a.constData(), b.constData(), size_t(n));
    return c != 0 ? sign(c) : sign(int(a.size() - b.size()));
}

TEST(SortKeys, BinaryOrderOfKeysIsTheCatalogueOrder)
{
    // Case pairs, accents, ligatures, characters whose capital or base is plain ASCII, marks,
    // digits, other scripts, trailing and inner blanks.
    const QStringList pieces =
        QString::fromUtf8("a|A|á|Á|à|e|E|é|É|è|ê|ë|Ë|i|I|ı|İ|ï|o|O|ö|Ö|ø|Ø|œ|Œ|s|S|ß|ſ|š|Š|z|Z|ž|æ|Æ|ǰ|j|J|K|K|Å|Å|ñ|Ñ|"
                          "α|Α|ά|Ά|ω|Ω|д|Д|中|日|😀| |'|(|-|.|0|1|7|9|¿|×|÷|€|\t")
            .split(QLatin1Char('|'));
    // Chosen texts that are sure to be compared whatever the random ones turn out to be: null,
    // blanks only, a trailing blank, case, accents, ligatures against their spelled-out letters,
    // and digits, where "10" and "9" differ as text and as numbers.
    QStringList texts = {QString(),
                         QStringLiteral(" "),
                         QStringLiteral("  "),
                         QStringLiteral("Alien"),
                         QStringLiteral("alien "),
                         QStringLiteral("ALIEN"),
                         QString::fromUtf8("Éclair"),
                         QStringLiteral("eclair"),
                         QString::fromUtf8("Straße"),
                         QStringLiteral("Strasse"),
                         QString::fromUtf8("Æon"),
                         QStringLiteral("Aon"),
                         QStringLiteral("10"),
                         QStringLiteral("9")};
    // The fixed seed yields the same texts on every run, so a mismatch can be repeated.
    QRandomGenerator random(20261217);
    for (int i = 0; i < 700; ++i) {
        QString t;
        // Gives 0 to 5 pieces; with 0 the text stays empty.
        const int n = int(random.bounded(6));
        for (int k = 0; k < n; ++k)
            t += pieces.at(int(random.bounded(pieces.size())));
        texts << t;
    }
    QList<QByteArray> keys;
    for (const QString& t : std::as_const(texts))
        keys << jet::sortKey(t);
    // All 714 texts are compared with each other in both directions and with themselves, about
    // 510,000 pairs. The count rises only on a mismatch, and just the first five are printed so
    // that a broken key does not flood the log.
    int mismatches = 0;
    for (int i = 0; i < texts.size(); ++i)
        for (int j = 0; j < texts.size(); ++j)
            if (sign(jet::compareText(texts.at(i), texts.at(j))) != compareKeys(keys.at(i), keys.at(j))
                && ++mismatches <= 5)
                ADD_FAILURE() << "'" << texts.at(i).toStdString() << "' against '" << texts.at(j).toStdString() << "'";
    EXPECT_EQ(mismatches, 0);
}

TEST(SortKeys, ValuesOfEveryTypeKeepTheirPlaceInTheOrder)
{
    // Null first, then numbers, then text, then blobs, as SQLite orders the values themselves.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The connection is opened directly through SQLite, not by the engine, so rs_sortkey has to be
    // registered on it before the query below is prepared.
    jet::registerDialect(db);
    Statement st(db,
                 QStringLiteral("SELECT column1 FROM (VALUES (x'00'), ('b'), (NULL), (2.5), (''), ('A'), (x''), (-3)) "
                                "ORDER BY rs_sortkey(column1)"));
    QStringList order;
    // Null is written out as a word, because toString would make it look the same as the empty
    // text and the empty blob.
    while (st.step())
        order << (st.value(0).isNull() ? QStringLiteral("null") : st.value(0).toString());
    // Lets go of the query before the connection closes; sqlite3_close refuses with SQLITE_BUSY
    // while a statement is still open.
    st = Statement();
    sqlite3_close(db);
    // The first empty string is the text '', the second the blob x''; the last entry is the blob
    // x'00', read as one character with code 0.
    EXPECT_EQ(order, QStringList({QStringLiteral("null"), QStringLiteral("-3"), QStringLiteral("2.5"), QString(),
                                  QStringLiteral("A"), QStringLiteral("b"), QString(), QString(QChar(0))}));
}

// Opens the view anew on each call, so it shows the file as it stands now rather than a record set
// read earlier. Empty titles appear as bars with nothing between them: two of them before Alien
// give "||Alien".
QString titleOrder(Engine& engine, const QString& path, const QString& view = QStringLiteral("TitleSort"),
                   int field = 0)
{
    auto ds = openSource(engine, path, view);
    return walkField(*ds->recordset(), field).join(QLatin1Char('|'));
}

// Added titles get the next RecIDs: in the accents case élan is 6 and ÄPFEL 7, and both join
// O'Brien's under comedy, so CategorySort starts 7|6|2 by title. RecID is the table's INTEGER
// primary key and so the same value as rowid, which is why setting rowid to 50 shows up as RecID
// 50. Replacing onto RecID 4 removes Éclair and leaves four records.
TEST(StockTool, TitlesItWritesAreInOrderAtTheNextOpenAndTheFileStaysSound)
{
    // sampleRows: 1 Vertigo, 2 O'Brien's [*] 100%, 3 Alien, 4 Éclair, 5 eclair.
    const struct {
        const char* what;
        const char* sql;
        const char* titles;     // TitleSort through the engine
        const char* categories; // CategorySort RecIDs through the engine
        const char* search;     // a criteria FindFirst must hit
    } cases[] = {
        {"nothing changed", "SELECT 1", "Alien|eclair|Éclair|O'Brien's [*] 100%|Vertigo", "2|5|4|3|1",
         "[Video Title] = 'ÉCLAIR'"},
        {"insert with accents",
         "INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], [Volume #], Location) "
         "VALUES ('élan', 'Zoë', 'Comedy', 'DVD', '3', 'Box'), ('ÄPFEL', '', 'comedy', 'VHS', '4', 'Box')",
         "Alien|ÄPFEL|eclair|Éclair|élan|O'Brien's [*] 100%|Vertigo", "7|6|2|5|4|3|1", "[Video Title] = 'äpfel'"},
        {"rename to an accented capital", "UPDATE Recordings SET [Video Title] = 'Ångström' WHERE RecID = 1",
         "Alien|Ångström|eclair|Éclair|O'Brien's [*] 100%", "2|5|4|3|1", "[Video Title] = 'ångström'"},
        {"rename in case only", "UPDATE Recordings SET [Video Title] = 'aLIEN' WHERE RecID = 3",
         "aLIEN|eclair|Éclair|O'Brien's [*] 100%|Vertigo", "2|5|4|3|1", "[Video Title] = 'Alien'"},
        {"change a category", "UPDATE Recordings SET [Category Type] = 'comedy' WHERE RecID = 3",
         "Alien|eclair|Éclair|O'Brien's [*] 100%|Vertigo", "3|2|5|4|1", "[Category Type] = 'COMEDY'"},
        {"delete", "DELETE FROM Recordings WHERE [Video Title] = 'eclair'", "Alien|Éclair|O'Brien's [*] 100%|Vertigo",
         "2|4|3|1", "[Video Title] = 'éclair'"},
        {"new RecID", "UPDATE Recordings SET RecID = 40 WHERE RecID = 4",
         "Alien|eclair|Éclair|O'Brien's [*] 100%|Vertigo", "2|5|40|3|1", "RecID = 40"},
        {"new row id", "UPDATE Recordings SET rowid = 50 WHERE RecID = 1",
         "Alien|eclair|Éclair|O'Brien's [*] 100%|Vertigo", "2|5|4|3|50", "RecID = 50"},
        {"replace a title",
         "INSERT OR REPLACE INTO Recordings (RecID, [Video Title], [Category Type]) "
         "VALUES (2, 'Zelig', 'Comedy')",
         "Alien|eclair|Éclair|Vertigo|Zelig", "2|5|4|3|1", "[Video Title] = 'zelig'"},
        {"replace onto another RecID", "UPDATE OR REPLACE Recordings SET RecID = 4 WHERE RecID = 1",
         "Alien|eclair|O'Brien's [*] 100%|Vertigo", "2|5|3|4", "RecID = 4"},
        {"change notes only", "UPDATE Recordings SET Notes = 'seen'", "Alien|eclair|Éclair|O'Brien's [*] 100%|Vertigo",
         "2|5|4|3|1", "[Video Title] = 'VERTIGO'"},
        {"empty and missing titles", "INSERT INTO Recordings ([Video Title]) VALUES (''), (NULL)",
         "||Alien|eclair|Éclair|O'Brien's [*] 100%|Vertigo", "7|6|2|5|4|3|1", "RecID = 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case changes its file, so each starts from a new folder and the unchanged samples.
        TempFolder dir;
        const QString path = makeCatalogue(dir, QStringLiteral("Cli.mdb"), sampleRows());
        {
            Engine engine; // a file the program has opened once
            // The result is not needed; the call is made for the open and read themselves. The
            // block then ends the engine before the tool writes to the file.
            titleOrder(engine, path);
        }
        EXPECT_EQ(checks(path), Ok) << "before";
        cli(path, QString::fromUtf8(c.sql));
        // Checked before the program opens the file again, so the tool's change alone, with
        // whatever the triggers did, must leave the file sound.
        EXPECT_EQ(checks(path), Ok) << "after the tool's change";
        // Declared outside the block so that the RecIDs read by the engine can be compared with
        // the tool's output after the engine is gone. That output loses its last line break and is
        // joined with bars to match.
        QString ids;
        {
            Engine engine;
            EXPECT_EQ(titleOrder(engine, path), QString::fromUtf8(c.titles));
            EXPECT_EQ(titleOrder(engine, path, QStringLiteral("CategorySort"), 7), QString::fromUtf8(c.categories));
            ids = titleOrder(engine, path, QStringLiteral("TitleSort"), 7);
            auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
            // Bars plus one is the number of titles, as no title here contains a bar. Six bars in
            // the last case mean seven records, the two empty ones included.
            EXPECT_EQ(ds->recordset()->recordCount(), QString::fromUtf8(c.titles).count(QLatin1Char('|')) + 1);
            // The criteria mostly use another case than the stored text, accented letters
            // included: 'ÉCLAIR' has to find Éclair.
            ds->recordset()->findFirst(QString::fromUtf8(c.search));
            EXPECT_FALSE(ds->recordset()->noMatch()) << c.search;
        }
        EXPECT_EQ(checks(path), Ok) << "after the program's next open";
        // The tool lists the saved sort queries in the program's order.
        EXPECT_EQ(cli(path, QStringLiteral("SELECT RecID FROM TitleSort"))
                      .trimmed()
                      .split(QLatin1Char('\n'))
                      .join(QLatin1Char('|')),
                  ids);
        // Once the program has read the changed file, no row may still be marked Stale.
        EXPECT_EQ(cli(path, QStringLiteral("SELECT count(*) FROM rs_SortKeys WHERE Stale")), QStringLiteral("0\n"));
    }
}

TEST(StockTool, ListItemsItAddsAreReadInTableOrder)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Lists.mdb"), sampleRows());
    // The new category would stand before one such as Western in a sorted list, so finding it last
    // shows that the items keep the order in which they were added.
    cli(path, QString::fromUtf8("INSERT INTO Categories (Item) VALUES ('Ünterhaltung'); DELETE FROM Media WHERE "
                                "Item <> 'DVD'; INSERT INTO Media (Item) VALUES ('vhs');"));
    EXPECT_EQ(checks(path), Ok);
    Engine engine;
    auto cats = openSource(engine, path, QStringLiteral("Categories"));
    EXPECT_EQ(walkField(*cats->recordset(), 0).last(), QString::fromUtf8("Ünterhaltung"));
    auto media = openSource(engine, path, QStringLiteral("Media"));
    EXPECT_EQ(walkField(*media->recordset(), 0), QStringList({QStringLiteral("DVD"), QStringLiteral("vhs")}));
}

TEST(StockTool, FindsEveryTitleOfAGeneratedCatalogueByEqualityAndPassesItsChecks)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Sixty.mdb"));
    bench::generateCatalogue(path, 60);
    EXPECT_EQ(checks(path), Ok);
    const QStringList stars = plainQuery(path, QStringLiteral("SELECT DISTINCT [Star(s)] FROM Recordings"));
    // Makes sure the loop below has enough different values to work on; with an empty list it
    // would pass without testing anything.
    ASSERT_GT(stars.size(), 30);
    for (const QString& star : stars) {
        QString literal = star;
        // Doubles the quotes for SQL, so that a value like O'Brien becomes O''Brien and does not
        // end the literal early.
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString count =
            cli(path, QStringLiteral("SELECT count(*) FROM Recordings WHERE [Star(s)] = '%1'").arg(literal));
        // The unary plus keeps SQLite from using an index on the field, so this count comes from
        // the table's own values. A difference from the first count would mean that an index and
        // the table disagree.
        EXPECT_EQ(count,
                  cli(path, QStringLiteral("SELECT count(*) FROM Recordings WHERE +[Star(s)] = '%1'").arg(literal)));
        // The value was read from this very table, so at least one record must match it.
        EXPECT_NE(count, QStringLiteral("0\n")) << star.toStdString();
    }
    // The template the build ships, too.
    EXPECT_EQ(checks(programDir() + QStringLiteral("/RSstruc.rsd")), Ok);
}

// Follows one open file through the three ways of writing: the record set, SQL through the
// database object, and a statement run directly on the connection. After each, titleOrder opens
// the view again on the same engine and must see the new order.
TEST(ProgramWrites, RecordSetAndPlainSqlKeepTheSortOrdersRight)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Writes.mdb"), sampleRows());
    Engine engine;
    auto ds = openSource(engine, path, QStringLiteral("TitleSort"));
    Recordset& rs = *ds->recordset();
    rs.addNew();
    rs.setField(0, QString::fromUtf8("Ábaco"));
    rs.setField(2, QStringLiteral("Drama"));
    rs.update();
    // Makes the wanted record current before edit; the record just added must not be the one that
    // is changed.
    rs.findFirst(QStringLiteral("RecID = 1"));
    rs.edit();
    rs.setField(0, QStringLiteral("aardvark"));
    rs.update();
    rs.findFirst(QStringLiteral("RecID = 3"));
    rs.deleteRecord();
    // The second letter decides between aardvark and Ábaco: the accent does not move Á behind the
    // plain a, so "aa" comes before "áb". Alien, RecID 3, is gone.
    EXPECT_EQ(titleOrder(engine, path), QString::fromUtf8("aardvark|Ábaco|eclair|Éclair|O'Brien's [*] 100%"));

    // Moves the same title from the first place to the last.
    ds->database()->exec(QStringLiteral("UPDATE Recordings SET [Video Title] = 'Zorro' WHERE RecID = 1"));
    EXPECT_EQ(titleOrder(engine, path), QString::fromUtf8("Ábaco|eclair|Éclair|O'Brien's [*] 100%|Zorro"));
    // Even a statement run past the engine's own write paths is in order at the next read.
    Statement(ds->database()->handle(), QStringLiteral("UPDATE Recordings SET [Video Title] = 'Ça' WHERE RecID = 2"))
        .step();
    EXPECT_EQ(titleOrder(engine, path), QString::fromUtf8("Ábaco|Ça|eclair|Éclair|Zorro"));
    EXPECT_EQ(plainQuery(path, QStringLiteral("SELECT count(*) FROM rs_SortKeys WHERE Stale")),
              QStringList{QStringLiteral("0")});
    // Closes the program's side before the tool examines the file. ds and rs are still in scope
    // but are not used after this.
    engine.closeDefaultWorkspace();
    EXPECT_EQ(checks(path), Ok);
}

TEST(ProgramTriggers, AreListedAndRecognisedOnlyAsMade)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Triggers.mdb"), sampleRows());
    const QStringList names = catalogueTriggerNames();
    EXPECT_EQ(names, QStringList({QStringLiteral("rs_TitleAdded"), QStringLiteral("rs_TitleChanged"),
                                  QStringLiteral("rs_TitleDeleted")}));
    const QStringList stored = plainRows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
    // The lists must agree in number and order as well, so a trigger beyond these three would fail
    // the test.
    EXPECT_EQ(stored, names);
    for (const QString& name : names) {
        // SQLite keeps the text of each definition in the sql column. value(0) gives an empty
        // string if the query returns no row, instead of reading past the end of the list.
        const QString sql =
            plainQuery(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(name)).value(0);
        EXPECT_TRUE(isCatalogueTrigger(name, sql)) << name.toStdString();
        // A trigger is recognised only when both name and definition match exactly: one added
        // blank in the text, or one added letter in the name, is enough for it to be refused.
        EXPECT_FALSE(isCatalogueTrigger(name, sql + QStringLiteral(" "))) << "changed definition";
        EXPECT_FALSE(isCatalogueTrigger(name + QStringLiteral("x"), sql)) << "other name";
    }
}

} // namespace
