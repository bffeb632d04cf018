/*
 * Runs the browse panel in a real window with a DataSource behind it and checks how grid row,
 * current record and detail boxes stay in step. A row change in the grid moves the record set, and
 * the detail boxes follow the record; the busy and skipRowChange flags in the shared ProcessState
 * hold that path back. InitGrid has to run before a catalogue is opened, and FixGridCols relies on
 * the record count already being in the state. Grid rows are counted from 1 under the heading,
 * while record positions and view rows start at 0. The last test covers the display cut-off by
 * itself.
 */
#include "CatalogueFixture.h"
#include "TempFolder.h"
#include "browse/BrowseGridModel.h"
#include "browse/DisplayText.h"
#include "browse/ui/BrowsePanel.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace rs;

// This stays outside the unnamed namespace because GoogleTest looks it up through QString's global
// namespace.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Base widths of the six visible columns in twips, 1440 to the inch. The resize tests multiply
// them by the widening factor before converting to pixels, so rounding happens in the same order
// as in their expected values.
const int kBase[] = {3630, 2760, 1185, 930, 470, 705};

// The number is padded to four digits so that text order equals number order; unpadded, "Title 10"
// would sort ahead of "Title 2". That lets a test equate grid row n with title n, star n and
// volume n.
QList<test::TitleRow> numberedTitles(int n)
{
    QList<test::TitleRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("Title %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Star %1").arg(i),
                     QStringLiteral("Drama"), QStringLiteral("DVD"), QString::number(i), QStringLiteral("Shelf"),
                     QStringLiteral("Note %1").arg(i)});
    return rows;
}

class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.resize(900, 600);
        panel.show();
        panel.activateWindow();
        // Key presses and focus checks need a window that is really on screen, so a failure here
        // stops the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.InitGrid();
    }

    // Opens a catalogue as the data file commands do: bind, count, fit the grid, row 1.
    void open(int titles)
    {
        // The counter gives each call its own file name, so a test that opens two catalogues does
        // not write over the one still bound.
        state.currentFile = test::makeCatalogue(dir, QStringLiteral("m%1.mdb").arg(++m_files), numberedTitles(titles));
        // Busy keeps row notices from moving the record while the source is being replaced. It is
        // dropped again before the grid is fitted, so that the move to row 1 is handled normally.
        state.busy = true;
        data1.setDatabaseName(state.currentFile);
        data1.setRecordSource(QStringLiteral("TitleSort"));
        data1.refresh();
        // This must be set before FixGridCols, which sizes the grid from it.
        state.recordCount = data1.recordset()->recordCount();
        state.busy = false;
        panel.FixGridCols();
        if (state.recordCount > 0)
            panel.selectFirstRow();
        // Fitting the grid may leave the skip flag set. Left that way it would swallow the first
        // key press of a test.
        state.skipRowChange = false;
    }
    int px(int twips) const { return panel.twipsToPixels(twips); }
    QTableView* grid() const { return panel.grid(); }
    // Finds a child by object name and type, and gives null when either does not match. Without a
    // type argument it accepts any widget.
    template <class T = QWidget> T* child(const QString& name) const { return panel.findChild<T*>(name); }

    // The panel keeps using the state and the data source, so it is declared after them and
    // destroyed before them.
    test::TempFolder dir;
    ProcessState state;
    Engine engine;
    DataSource data1{engine};
    BrowsePanel panel{state, data1};

private:
    int m_files = 0;
};

} // namespace

TEST_F(Panel, ControlsCarryTheirNamesAndCaptions)
{
    ASSERT_NE(child<QLabel>(QStringLiteral("pnlDivideBar_0")), nullptr);
    EXPECT_EQ(child<QLabel>(QStringLiteral("pnlDivideBar_0"))->text(), QStringLiteral(" · Browse Records ·"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("pnlDivideBar_1"))->text(),
              QStringLiteral(" · Record Detail (selected record) ·"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblGridRecs_1"))->text(),
              QStringLiteral("(Click the Actions | Edit Current Record button to edit)"));
    ASSERT_NE(child<QLabel>(QStringLiteral("lblGridRecs_0")), nullptr);
    EXPECT_EQ(child<QTableView>(QStringLiteral("flxGrid1")), grid());
    EXPECT_NE(child(QStringLiteral("vseDetail")), nullptr);
    for (int i = 0; i < 8; ++i) {
        QWidget* box = child(QStringLiteral("txtDetail_%1").arg(i));
        ASSERT_NE(box, nullptr) << i;
        // Box 7 holds the record ID and exists without being shown.
        EXPECT_EQ(box->isVisible(), i != 7) << i;
        if (auto* line = qobject_cast<QLineEdit*>(box))
            EXPECT_TRUE(line->isReadOnly());
        else
            EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(box)->isReadOnly());
    }
    // Boxes 1 and 6, the stars and the notes, are the multi-line ones, which is why the loop above
    // accepts either widget type.
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(child(QStringLiteral("txtDetail_1"))), nullptr);
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(child(QStringLiteral("txtDetail_6"))), nullptr);

    panel.setRecordCountLabel(QStringLiteral("Records in file: (none)"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblGridRecs_0"))->text(), QStringLiteral("Records in file: (none)"));
    EXPECT_EQ(panel.recordCountLabel(), QStringLiteral("Records in file: (none)"));
}

TEST_F(Panel, InitGridIsTheEmptyState)
{
    EXPECT_EQ(panel.gridRows(), 2);
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(panel.gridCurrentRow(), 1);
    EXPECT_EQ(grid()->currentIndex().column(), 0);
    // Before a file is opened the volume column is 435 twips wide. FixGridCols sets it to 470, as
    // the next test checks.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid()->columnWidth(c), px(c == 4 ? 435 : kBase[c])) << c;
    EXPECT_TRUE(grid()->isColumnHidden(6));
    EXPECT_TRUE(grid()->isColumnHidden(7));
    EXPECT_EQ(grid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Vol#"));
}

TEST_F(Panel, FixGridColsFitsTheRowsToTheRecordCount)
{
    open(3);
    // Three records plus the heading row.
    EXPECT_EQ(panel.gridRows(), 4);
    EXPECT_EQ(panel.gridCurrentRow(), 1);
    EXPECT_EQ(grid()->columnWidth(4), px(470));
    EXPECT_EQ(panel.model()->cellText(3, 0), QStringLiteral("Title 0003"));
    EXPECT_EQ(panel.detailText(0), QStringLiteral("Title 0001"));

    // No titles: two rows, a blank one, and the next row notice is swallowed.
    open(0);
    state.skipRowChange = false;
    panel.FixGridCols();
    EXPECT_EQ(panel.gridRows(), 2);
    EXPECT_TRUE(panel.model()->cellText(1, 0).isEmpty());
    EXPECT_TRUE(panel.detailText(0).isEmpty());
    EXPECT_FALSE(state.skipRowChange) << "the move to row 1 used it up";

    // Without a file the grid keeps two rows as well.
    state.currentFile.clear();
    // The empty file name alone must lead to the two-row state here, since the record set is still
    // bound.
    panel.FixGridCols();
    EXPECT_EQ(panel.gridRows(), 2);
}

TEST_F(Panel, RowChangeMovesTheCurrentRecordAndTheDetailPanel)
{
    open(5);
    grid()->setFocus();
    // Two steps down from row 1 reach grid row 3, which is record position 2.
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(state.currentGridRow, 3);
    EXPECT_EQ(data1.recordset()->absolutePosition(), 2);
    const char* expected[] = {"Title 0003", "Star 3", "Drama", "DVD", "3", "Shelf", "Note 3", "3"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(panel.detailText(i), QString::fromUtf8(expected[i])) << i;

    // Busy: the grid moves, the record does not.
    state.busy = true;
    // The grid goes on to row 4 while the state stays at 3, so the two differ until a later notice
    // is handled.
    QTest::keyClick(grid(), Qt::Key_Down);
    state.busy = false;
    EXPECT_EQ(panel.gridCurrentRow(), 4);
    EXPECT_EQ(state.currentGridRow, 3);
    EXPECT_EQ(data1.recordset()->absolutePosition(), 2);

    // The skip flag swallows exactly one notice.
    state.skipRowChange = true;
    // This moves the grid to row 5 and uses up the flag, leaving the record at position 2. The Up
    // key then lands on row 4 and is handled as usual, giving position 3.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_FALSE(state.skipRowChange);
    EXPECT_EQ(data1.recordset()->absolutePosition(), 2);
    QTest::keyClick(grid(), Qt::Key_Up);
    EXPECT_EQ(state.currentGridRow, 4);
    EXPECT_EQ(data1.recordset()->absolutePosition(), 3);
    EXPECT_EQ(panel.detailText(0), QStringLiteral("Title 0004"));

    // Ctrl+End reaches the last title.
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(state.currentGridRow, 5);
    EXPECT_EQ(panel.detailText(0), QStringLiteral("Title 0005"));
}

TEST_F(Panel, AnEmptyFileMovesNoRecord)
{
    open(0);
    const int before = state.currentGridRow;
    // The blank row is the only one, so the key has nowhere to go and the state must keep its row.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(state.currentGridRow, before);
    EXPECT_TRUE(panel.detailText(0).isEmpty());
}

TEST_F(Panel, DetailPanelFollowsMovesMadeElsewhere)
{
    open(4);
    // The record set is moved directly, not through the grid. Events are processed before the box
    // is read, so the update may arrive through the event loop.
    data1.recordset()->moveLast();
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<QLineEdit*>(child(QStringLiteral("txtDetail_0")))->text(), QStringLiteral("Title 0004"));
    data1.release();
    QApplication::processEvents();
    EXPECT_TRUE(qobject_cast<QLineEdit*>(child(QStringLiteral("txtDetail_0")))->text().isEmpty());
}

TEST_F(Panel, ColumnsWidenWithTheGridButNeverShrink)
{
    open(3);
    // 10035 twips is the grid width at which the factor is exactly 1.
    const int design = px(10035);
    struct Case {
        double widthFactor;
        double columnFactor;
    };
    // The order matters: 0.8 follows 2.0, so the columns must return from double width to their
    // base and stop there. At 1.5 the first column is 3630 * 1.5 = 5445 twips; at 0.8 it is 3630
    // again and not 2904.
    const Case cases[] = {{1.5, 1.5}, {2.0, 2.0}, {0.8, 1.0}, {1.0, 1.0}};
    for (const Case& c : cases) {
        // The grid takes the panel's width; its resize runs GridResize.
        panel.resize(static_cast<int>(design * c.widthFactor) + (panel.width() - grid()->width()), panel.height());
        QApplication::processEvents();
        // The factor is worked out again from the width the grid really got, because whole pixels
        // do not hit the wanted width exactly. The comparison with the case allows 0.01 for that,
        // and the column checks use the measured value.
        const double factor = std::max(1.0, double(panel.pixelsToTwips(grid()->width())) / 10035);
        ASSERT_NEAR(factor, c.columnFactor, 0.01) << c.widthFactor;
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(grid()->columnWidth(col), px(static_cast<int>(std::lround(kBase[col] * factor))))
                << c.widthFactor << " column " << col;
        EXPECT_TRUE(grid()->isColumnHidden(6));
        EXPECT_EQ(grid()->currentIndex().column(), 0);
    }
}

TEST_F(Panel, ResizeBringsTheCurrentRowBackAsTopRowWithoutMovingTheRecord)
{
    panel.resize(900, 1000);
    QApplication::processEvents();
    open(200);
    panel.setGridCurrentRow(100);
    ASSERT_EQ(state.currentGridRow, 100);
    ASSERT_EQ(data1.recordset()->absolutePosition(), 99);
    // This scrolls the view only. Row 100 stays current but out of sight, which is the state the
    // resize has to deal with.
    grid()->scrollToTop();
    ASSERT_FALSE(panel.isRowVisible(100));

    panel.resize(900, 400);
    QApplication::processEvents();
    EXPECT_TRUE(panel.isRowVisible(100));
    // rowAt counts from 0, so grid row 100 is view row 99.
    EXPECT_EQ(grid()->rowAt(0), 99) << "row 100 is the top row";
    EXPECT_EQ(panel.gridCurrentRow(), 100);
    EXPECT_EQ(state.currentGridRow, 100);
    EXPECT_EQ(data1.recordset()->absolutePosition(), 99);
    EXPECT_EQ(panel.detailText(0), QStringLiteral("Title 0100"));
    // A flag left over from the resize would swallow the user's next row change.
    EXPECT_FALSE(state.skipRowChange);
}

// The current row near the bottom of a tall grid: making the window smaller hides it, and the
// resize brings it back as the top row, still the same record.
TEST_F(Panel, ShrinkingTheGridBringsAHiddenCurrentRowBackAsTopRow)
{
    panel.resize(900, 1000);
    QApplication::processEvents();
    open(200);
    // Walks down from row 1 to the last row in view, since the number of rows that fit depends on
    // the font and style.
    int lastShown = 1;
    while (panel.isRowVisible(lastShown + 1))
        ++lastShown;
    ASSERT_GT(lastShown, 12);
    panel.setGridCurrentRow(lastShown);
    ASSERT_EQ(state.currentGridRow, lastShown);
    // Selecting the last shown row must not have scrolled the view; otherwise the row might stay
    // visible after the shrink.
    ASSERT_EQ(grid()->rowAt(0), 0);

    panel.resize(900, 400);
    QApplication::processEvents();
    EXPECT_TRUE(panel.isRowVisible(lastShown));
    EXPECT_EQ(grid()->rowAt(0), lastShown - 1) << "the current row is the top row";
    EXPECT_EQ(panel.gridCurrentRow(), lastShown);
    EXPECT_EQ(state.currentGridRow, lastShown);
    EXPECT_EQ(data1.recordset()->absolutePosition(), lastShown - 1);
    EXPECT_EQ(panel.detailText(0), QStringLiteral("Title %1").arg(lastShown, 4, 10, QLatin1Char('0')));
    EXPECT_FALSE(state.skipRowChange);
}

// The selection model holds the current row whole, so the row reads as selected.
TEST_F(Panel, CurrentRowIsTheSelectedRow)
{
    open(5);
    // The accessible table is asked as well as the selection model, because assistive tools read
    // the selected row from there. Both count rows from 0, so grid row 3 is row 2.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(0, {}));
    EXPECT_TRUE(table->tableInterface()->isRowSelected(0));
    // Exactly one selected row means the earlier row is let go whenever the current row moves.
    EXPECT_EQ(table->tableInterface()->selectedRowCount(), 1);

    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(state.currentGridRow, 3);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(2, {}));
    EXPECT_TRUE(table->tableInterface()->isRowSelected(2));
    EXPECT_EQ(table->tableInterface()->selectedRowCount(), 1);

    panel.setGridCurrentRow(5);
    EXPECT_TRUE(table->tableInterface()->isRowSelected(4));
    EXPECT_EQ(table->tableInterface()->selectedRowCount(), 1);
}

TEST_F(Panel, DetailBoxesHandTheFocusToTheGrid)
{
    open(2);
    QSignalSpy status(&panel, &BrowsePanel::statusTextRequested);
    QWidget* title = child(QStringLiteral("txtDetail_0"));
    // Both ways into a box, by mouse and by a direct focus call, must end with the focus in the
    // grid.
    QTest::mouseClick(title, Qt::LeftButton);
    title->setFocus();
    EXPECT_TRUE(grid()->hasFocus());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(),
              QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid"));
}

TEST_F(Panel, RefitRowsInAWideGridTakeTheWidthOnceLaidOut)
{
    // The difference between panel and grid width is added so that the grid itself gets about
    // 15000 twips, a factor of roughly 1.49.
    panel.resize(panel.twipsToPixels(15000) + (panel.width() - grid()->width()), 1000);
    QApplication::processEvents();
    const double factor = double(panel.pixelsToTwips(grid()->width())) / 10035;
    ASSERT_GT(factor, 1.2);
    open(200);
    panel.setGridCurrentRow(100);
    ASSERT_EQ(state.currentGridRow, 100);

    // A view change refits while busy, so the current grid row has not caught up yet.
    state.busy = true;
    // The state still says row 100 during this refit while the grid goes to row 1. The later
    // layout pass must go by the grid, or it would scroll the old row to the top.
    data1.refresh();
    panel.FixGridCols();
    panel.selectFirstRow();
    state.busy = false;
    state.skipRowChange = false;
    EXPECT_EQ(grid()->columnWidth(0), px(3630)) << "the refit itself puts back the base widths";

    // The widening comes with the pending layout, so the factor is visible only after events have
    // run.
    QApplication::processEvents();
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(grid()->columnWidth(col), px(static_cast<int>(std::lround(kBase[col] * factor)))) << col;
    EXPECT_EQ(panel.gridCurrentRow(), 1);
    EXPECT_EQ(grid()->rowAt(0), 0) << "row 1 stays the top row";
    EXPECT_EQ(data1.recordset()->absolutePosition(), 0);
    EXPECT_FALSE(state.skipRowChange);
}

// A title and notes of ten million characters, sorting first: the grid and the boxes show what the
// fields hold at most (Notes up to its display size, with the mark), and the file keeps it all.
TEST_F(Panel, HugeValuesFromTheFileAreCutForDisplay)
{
    // "!" sorts ahead of the "T" of the other titles, which puts this record in row 1.
    const QString title = QStringLiteral("!") + QString(10'000'000, QLatin1Char('T'));
    const QString stars = QString(5000, QLatin1Char('S'));
    const QString notes = QString(10'000'000, QLatin1Char('n'));
    QList<test::TitleRow> rows = numberedTitles(3);
    rows.append({title, stars, QString(300, QLatin1Char('C')), QStringLiteral("DVD"), QString(40, QLatin1Char('9')),
                 QString(100, QLatin1Char('L')), notes});
    state.currentFile = test::makeCatalogue(dir, QStringLiteral("huge.mdb"), rows);
    state.busy = true;
    data1.setDatabaseName(state.currentFile);
    data1.setRecordSource(QStringLiteral("TitleSort"));
    data1.refresh();
    state.recordCount = data1.recordset()->recordCount();
    state.busy = false;
    panel.FixGridCols();
    panel.selectFirstRow();
    QApplication::processEvents();

    // Visible lengths per column. The 3 is just the length of "DVD"; the other values are longer
    // than what is shown and are cut, for example 5000 star characters to 100.
    const int shown[] = {50, 100, 50, 3, 5, 15};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid()->model()->data(grid()->model()->index(0, c)).toString().size(), shown[c]) << c;
    EXPECT_EQ(grid()->model()->data(grid()->model()->index(0, 0)).toString(), title.left(50));
    EXPECT_EQ(panel.detailText(0), title.left(50));
    EXPECT_EQ(panel.detailText(1), stars.left(100));
    EXPECT_EQ(panel.detailText(2), QString(50, QLatin1Char('C')));
    EXPECT_EQ(panel.detailText(4), QStringLiteral("99999"));
    EXPECT_EQ(panel.detailText(5), QString(15, QLatin1Char('L')));
    EXPECT_EQ(panel.detailText(6),
              notes.left(32767) + QStringLiteral("\n… (cut here for display: the notes hold 10000000 characters)"));
    grid()->viewport()->repaint();

    // The record set itself still gives the whole value.
    EXPECT_EQ(data1.recordset()->field(0).toString().size(), title.size());
    EXPECT_EQ(data1.recordset()->field(6).toString().size(), notes.size());
}

TEST(DisplayText, CutsToTheFieldLimitsWithoutSplittingACharacter)
{
    // The film symbol takes two UTF-16 units, so the text is 51 units long. Cutting at 50 would
    // keep half the symbol, so the cut falls back to 49.
    EXPECT_EQ(displayText(0, QString(QString(49, QLatin1Char('a')) + QStringLiteral("\U0001F3AC"))),
              QString(49, QLatin1Char('a')));
    EXPECT_EQ(displayText(4, QStringLiteral("12345")), QStringLiteral("12345"));
    EXPECT_EQ(displayText(7, QVariant(qlonglong(123456789))), QStringLiteral("123456789"));
    // 32767 characters fit without a mark. One more loses that character and adds the line giving
    // the full length.
    EXPECT_EQ(displayText(6, QString(32767, QLatin1Char('n'))), QString(32767, QLatin1Char('n')));
    EXPECT_EQ(displayText(6, QString(32768, QLatin1Char('n'))),
              QString(32767, QLatin1Char('n'))
                  + QStringLiteral("\n… (cut here for display: the notes hold 32768 characters)"));
    // Column 9 is outside the eight known ones and is cut at 255.
    EXPECT_EQ(displayText(9, QString(1000, QLatin1Char('x'))).size(), 255);
}
