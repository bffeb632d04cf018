/*
 * Checks what a newly made catalogue file holds: its field layout, header numbers, starting lists
 * and sort views, and its match with the template in the program folder. Each test makes its own
 * file in a temporary folder, empty through freshCatalogue or with titles through makeCatalogue,
 * so no test depends on another. The files are read by SQL through plainRows, as record sets
 * through the engine, or by the sqlite3 command line tool, which the last test needs to find on
 * the machine.
 */
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// createCatalogueFile refuses a path that already exists and the name here is fixed, so call this
// only once per folder.
QString freshCatalogue(const TempFolder& dir)
{
    const QString path = dir.file(QStringLiteral("New.mdb"));
    createCatalogueFile(path);
    return path;
}

TEST(CatalogueSchema, RecordingsHoldsItsEightFieldsInOrderWithTheirSizes)
{
    TempFolder dir;
    const QString path = freshCatalogue(dir);
    // Each row comes back as one string with its columns joined by a bar: name, declared type,
    // place in the primary key. Only RecID shows 1. The order matters as much as the sizes,
    // because other tests read fields by number, such as 0 for the title and 7 for RecID.
    EXPECT_EQ(plainRows(path, QStringLiteral("SELECT name, type, pk FROM pragma_table_info('Recordings')")),
              (QStringList{QStringLiteral("Video Title|VARCHAR(50)|0"), QStringLiteral("Star(s)|VARCHAR(100)|0"),
                           QStringLiteral("Category Type|VARCHAR(50)|0"), QStringLiteral("Media Type|VARCHAR(50)|0"),
                           QStringLiteral("Volume #|VARCHAR(5)|0"), QStringLiteral("Location|VARCHAR(15)|0"),
                           QStringLiteral("Notes|TEXT|0"), QStringLiteral("RecID|INTEGER|1")}));
    for (const QString& list : {QStringLiteral("Categories"), QStringLiteral("Media")})
        EXPECT_EQ(plainRows(path, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(list)),
                  QStringList{QStringLiteral("Item|VARCHAR(50)")});
    EXPECT_EQ(plainRows(path, QStringLiteral("PRAGMA application_id")),
              QStringList{QString::number(CatalogueApplicationId)});
    EXPECT_EQ(plainRows(path, QStringLiteral("PRAGMA user_version")),
              QStringList{QString::number(CatalogueSchemaVersion)});
    // In sqlite_master the rowid follows the order of creation, so sortViewNames has to list the
    // views in the order they are made.
    EXPECT_EQ(plainRows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid")),
              sortViewNames());
}

TEST(CatalogueSchema, NewFileIsEmptyWithStartingListsInTableOrder)
{
    TempFolder dir;
    const QString path = freshCatalogue(dir);
    Engine engine;
    auto titles = openSource(engine, path, QStringLiteral("TitleSort"));
    EXPECT_EQ(titles->recordset()->recordCount(), 0);
    EXPECT_TRUE(titles->recordset()->eof());
    auto cats = openSource(engine, path, QStringLiteral("Categories"));
    EXPECT_EQ(walkField(*cats->recordset(), 0),
              QString::fromUtf8("Action|Adventure|Animation|Children's|Comedy|Documentary|Drama|Family|Fantasy|"
                                "Home Video|Horror|Music|Musical|Mystery|Romance|Science Fiction|Sports|Thriller|"
                                "TV Series|Western")
                  .split(QLatin1Char('|')));
    // These starting items are not in alphabetical order (DVD comes before Blu-ray), so a read
    // that sorted the list would fail here, while the categories above would still pass.
    auto media = openSource(engine, path, QStringLiteral("Media"));
    EXPECT_EQ(walkField(*media->recordset(), 0),
              QStringLiteral("DVD|Blu-ray|VHS|S-VHS|Video 8|Hi8|MiniDV|Video CD|LaserDisc|Digital File")
                  .split(QLatin1Char('|')));
    EXPECT_EQ(engineErrorOf([&] { createCatalogueFile(path); }).number, 3204) << "an existing file is never replaced";
}

TEST(CatalogueSchema, EachSortViewOrdersByItsFieldThenTitleThenRecIDFromAnIndex)
{
    TempFolder dir;
    QList<TitleRow> rows = sampleRows();
    // The three added titles get RecIDs 6, 7 and 8 after the five samples. The first two differ
    // only in case and in a trailing blank in the volume, so they tie on every sort field but the
    // location and test the later sort keys.
    rows.append({QStringLiteral("alien"), QStringLiteral("sigourney weaver"), QStringLiteral("drama"),
                 QStringLiteral("dvd"), QStringLiteral("7"), QStringLiteral("shelf 1"), QString()});
    rows.append({QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver"), QStringLiteral("Drama"),
                 QStringLiteral("DVD"), QStringLiteral("7 "), QStringLiteral("Shelf 2"), QString()});
    rows.append({QStringLiteral("Zelig"), QString(), QStringLiteral("Comedy"), QStringLiteral("DVD"),
                 QStringLiteral("7"), QStringLiteral("Shelf 2"), QString()});
    const QString path = makeCatalogue(dir, QStringLiteral("Views.mdb"), rows);
    Engine engine;
    const QStringList views = sortViewNames();
    for (int v = 0; v < views.size(); ++v) {
        const int field = v; // the views follow the fields: TitleSort on 0 ... LocationSort on 5
        auto ds = openSource(engine, path, views.at(v));
        Recordset& rs = *ds->recordset();
        ASSERT_EQ(rs.recordCount(), rows.size()) << views.at(v).toStdString();
        ASSERT_EQ(rs.fieldCount(), 8);
        QString prevValue, prevTitle;
        // Zero stands for "no record before this one"; RecIDs here start at 1, so only the first
        // record skips the comparison.
        qint64 prevId = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString value = rs.field(field).toString();
            const QString title = rs.field(0).toString();
            const qint64 id = rs.field(7).toLongLong();
            if (prevId) {
                // Neighbours must rise strictly by value, then title, then RecID. In TitleSort,
                // "alien" (6) followed by "Alien" (7) gives 0 for both text comparisons and passes
                // because 6 is less than 7. A record returned twice in a row would fail.
                const int cmp = jet::compareText(prevValue, value);
                const int byTitle = jet::compareText(prevTitle, title);
                EXPECT_TRUE(cmp < 0 || (cmp == 0 && (byTitle < 0 || (byTitle == 0 && prevId < id))))
                    << views.at(v).toStdString() << ": " << prevValue.toStdString() << " then " << value.toStdString();
            }
            prevValue = value;
            prevTitle = title;
            prevId = id;
        }
        // SQLite names a TEMP B-TREE in its plan when it has to sort rows while the query runs.
        // Its absence shows that the order comes from an index.
        const QStringList plan =
            plainRows(path, QStringLiteral("EXPLAIN QUERY PLAN SELECT RecID FROM (SELECT * FROM %1)").arg(views.at(v)));
        EXPECT_FALSE(plan.join(QLatin1Char(' ')).contains(QStringLiteral("TEMP B-TREE")))
            << plan.join(QLatin1Char(';')).toStdString();
    }
    auto title = openSource(engine, path, QStringLiteral("TitleSort"));
    // Field 7 is RecID. Records 3, 6 and 7 tie on title and fall back to RecID, while 5 precedes 4
    // because "eclair" sorts before "Éclair", whatever their RecIDs.
    EXPECT_EQ(walkField(*title->recordset(), 7), QString("3|6|7|5|4|2|1|8").split(QLatin1Char('|')));
    // All titles of volume 7 (one written "7 "): in title order, then RecID.
    auto volume = openSource(engine, path, QStringLiteral("VolumeSort"));
    EXPECT_EQ(walkField(*volume->recordset(), 7), QString("2|4|3|6|7|5|1|8").split(QLatin1Char('|')));
}

TEST(CatalogueSchema, BuildWritesTheTemplateIntoTheProgramFolder)
{
    const QString templ = programDir() + QStringLiteral("/RSstruc.rsd");
    ASSERT_TRUE(QFile::exists(templ)) << templ.toStdString();
    TempFolder dir;
    const QString fresh = freshCatalogue(dir);
    QFile a(templ), b(fresh);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Comparing every byte means that creating a catalogue must give the same result each time; a
    // time stamp or random value written into the file would break this.
    EXPECT_TRUE(a.readAll() == b.readAll()) << "a new catalogue is identical to the shipped template";

    // A data file made as a byte copy of the template opens as an empty catalogue.
    const QString copy = dir.file(QStringLiteral("Copy.mdb"));
    ASSERT_TRUE(QFile::copy(templ, copy));
    Engine engine;
    auto ds = openSource(engine, copy, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), 0);
}

TEST(CatalogueSchema, StandardSqliteToolReadsTablesAndViews)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Cli.mdb"), sampleRows());
    const struct {
        const char* sql;
        // The tool prints one line per row with a bar between columns. It has none of the
        // functions the program registers, so the views must give their order with plain SQLite
        // alone.
        const char* expected;
    } cases[] = {
        {"SELECT [Video Title] FROM Recordings ORDER BY RecID", "Vertigo\nO'Brien's [*] 100%\nAlien\nÉclair\neclair\n"},
        {"SELECT [Video Title], RecID FROM TitleSort",
         "Alien|3\neclair|5\nÉclair|4\nO'Brien's [*] 100%|2\nVertigo|1\n"},
        {"SELECT count(*) FROM VolumeSort", "5\n"},
    };
    for (const auto& c : cases) {
        QProcess cli;
        // The arguments go to the tool as a list, without a shell, so brackets, blanks and the
        // asterisk in the SQL need no quoting.
        cli.start(QStringLiteral("sqlite3"), {path, QString::fromUtf8(c.sql)});
        ASSERT_TRUE(cli.waitForFinished(30000)) << "sqlite3 did not run";
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(c.expected)) << c.sql;
    }
    QProcess all;
    all.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT * FROM Recordings")});
    ASSERT_TRUE(all.waitForFinished(30000));
    EXPECT_EQ(all.exitCode(), 0);
    // One line break per record gives 5, which holds only while no sample field contains a line
    // break itself.
    EXPECT_EQ(all.readAllStandardOutput().count('\n'), 5);
}

} // namespace
