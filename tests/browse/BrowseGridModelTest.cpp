/*
 * Checks the model that presents a DataSource's records as eight table columns. open() writes a
 * catalogue, binds it under TitleSort and refreshes, after which the model follows the record set
 * without being told. Two row numberings meet here: gridRows and cellText count the heading as row
 * 0, while rowCount and QModelIndex start at the first record.
 */
#include "CatalogueFixture.h"
#include "TempFolder.h"
#include "browse/BrowseGridModel.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

using namespace rs;

// GoogleTest finds this by argument-dependent lookup, so it must sit in QString's own global
// namespace. Inside the unnamed namespace below it would not be picked up.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QList<test::TitleRow> titles()
{
    return {{QStringLiteral("Casablanca"), QStringLiteral("Humphrey Bogart"), QStringLiteral("Drama"),
             QStringLiteral("DVD"), QStringLiteral("12"), QStringLiteral("Shelf A"), QStringLiteral("Classic")},
            {QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver"), QStringLiteral("Sci-Fi"),
             QStringLiteral("VHS"), QStringLiteral("3"), QStringLiteral("Box 2"), QString()}};
}

class GridModel : public ::testing::Test {
protected:
    void open(const QList<test::TitleRow>& rows)
    {
        data.setDatabaseName(test::makeCatalogue(dir, QStringLiteral("m.mdb"), rows));
        data.setRecordSource(QStringLiteral("TitleSort"));
        data.refresh();
    }
    test::TempFolder dir;
    Engine engine;
    DataSource data{engine};
    BrowseGridModel model{data};
};

} // namespace

TEST_F(GridModel, HeadingsAlignmentAndEightColumns)
{
    // No catalogue is open in this test, so columns and headings must not depend on a record set.
    EXPECT_EQ(model.columnCount(), 8);
    const char* headings[] = {"Title", "Star(s)", "Category Type", "Media Type", "Vol#", "Location", "", ""};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headings[c])) << c;
        const auto align = model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(bool(align & Qt::AlignHCenter), c == 4) << c;
    }
}

TEST_F(GridModel, RowsFollowTheRecordSourceByPosition)
{
    open(titles());
    // Two records plus the heading row.
    EXPECT_EQ(model.gridRows(), 3);
    ASSERT_EQ(model.rowCount(), 2);
    // Row 1 is the first record of the title order.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Alien"));
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), QStringLiteral("3"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Humphrey Bogart"));
    EXPECT_EQ(model.data(model.index(1, 6)).toString(), QStringLiteral("Classic")); // hidden Notes
    // Casablanca was written first and so has RecID 1, although it is second in title order.
    EXPECT_EQ(model.data(model.index(1, 7)).toString(), QStringLiteral("1"));       // hidden RecID
    EXPECT_EQ(model.data(model.index(0, 4), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    // Reading rows does not move the current record.
    EXPECT_EQ(data.recordset()->absolutePosition(), 0);
}

TEST_F(GridModel, EmptyStatesShowOneBlankRow)
{
    open(titles());
    // Two grid rows leave one row under the heading, and it reads blank even though the record set
    // is still open.
    model.clear(2);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.data(model.index(0, 0)).toString().isEmpty());

    // Rows set past the record set are blank.
    model.setGridRows(5);
    // Five grid rows less the heading. The two records fill rows 1 and 2, so row 4 has nothing
    // behind it.
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.cellText(1, 0), QStringLiteral("Alien"));
    EXPECT_TRUE(model.cellText(4, 0).isEmpty());

    data.release();
    // Releasing the data source takes the count from 5 back to 2 without a call on the model.
    EXPECT_EQ(model.gridRows(), 2);
    EXPECT_TRUE(model.cellText(1, 0).isEmpty());
}

TEST_F(GridModel, AFileWithoutTitlesKeepsItsBlankRow)
{
    open({});
    EXPECT_EQ(model.gridRows(), 2);
    EXPECT_TRUE(model.cellText(1, 0).isEmpty());
}
