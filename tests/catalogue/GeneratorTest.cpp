/*
 * Generates two catalogues of 600 titles from one seed and compares their bytes, then checks the
 * first for size, spread of values, field lengths and valid categories.
 */
#include "CatalogueGenerator.h"
#include "EngineTestSupport.h"
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

TEST(BenchmarkCatalogues, AreValidRepeatableAndVaried)
{
    TempFolder dir;
    const QString a = dir.file(QStringLiteral("A.mdb"));
    const QString b = dir.file(QStringLiteral("B.mdb"));
    bench::generateCatalogue(a, 600, 7);
    bench::generateCatalogue(b, 600, 7);
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the contents of both files.
    EXPECT_TRUE(fa.readAll() == fb.readAll()) << "the same seed gives the same file";

    Engine engine;
    auto ds = openSource(engine, a, QStringLiteral("TitleSort"));
    EXPECT_EQ(ds->recordset()->recordCount(), 600);
    // With 600 records, a range of 1 to 600 means the RecIDs have no gaps.
    EXPECT_EQ(plainQuery(a, QStringLiteral("SELECT min(RecID) || '-' || max(RecID) FROM Recordings")),
              QStringList{QStringLiteral("1-600")});
    const int withNotes =
        plainQuery(a, QStringLiteral("SELECT count(*) FROM Recordings WHERE Notes <> ''")).value(0).toInt();
    // Between 20 and about 47 percent of the titles must have notes.
    EXPECT_GT(withNotes, 120);
    EXPECT_LT(withNotes, 280);
    const int volumes =
        plainQuery(a, QStringLiteral("SELECT count(DISTINCT [Volume #]) FROM Recordings")).value(0).toInt();
    // More than 100 and fewer than 300 volumes means an average of between two and six titles in
    // each.
    EXPECT_GT(volumes, 600 / 6);
    EXPECT_LT(volumes, 600 / 2);
    EXPECT_EQ(plainQuery(a,
                         QStringLiteral("SELECT count(*) FROM Recordings WHERE length([Video Title]) > 50 OR "
                                        "length([Star(s)]) > 100 OR length([Volume #]) > 5 OR length(Location) > 15")),
              QStringList{QStringLiteral("0")});
    // The bracket set and * are Jet pattern syntax, so this query goes through the engine and not
    // through plainQuery.
    auto accented = openSource(engine, a,
                               QStringLiteral("Select * From Recordings Where [Video Title] Like "
                                              "'[ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÝŸÆØÅŠÇÑ]*'"));
    EXPECT_GT(accented->recordset()->recordCount(), 0);
    auto categories = openSource(engine, a,
                                 QStringLiteral("Select * From Recordings Where [Category Type] Not In "
                                                "(Select Item From Categories)"));
    EXPECT_EQ(categories->recordset()->recordCount(), 0) << "categories come from the file's own list";
}

} // namespace
