/*
 * Starts the main window on settings and a small catalogue, then checks what a screen reader and a
 * keyboard user get from it. Names and label relations are mostly read through QAccessible, so the
 * tests see the tree that assistive tools see and not only widget properties. Widgets are found by
 * object name, which makes those names part of what the tests hold fixed. Settings have to be
 * written before start(), because the start itself loads the file they name.
 */
#include "AppFixture.h"

#include "app/MainToolbar.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "commands/DataFileCommands.h"
#include "common/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace rs;
using namespace rs::test;

namespace {

// Gives a marker text when there is no interface, also for a null object, so a failed findChild
// shows up in the comparison and is not mistaken for an empty name.
QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<not in the tree>");
}

} // namespace

TEST_F(AppTest, ToolbarButtonsAreNamedByTheirToolTips)
{
    ASSERT_TRUE(start());
    const char* names[] = {"Create a new Reelshelf data file",
                           "Open an existing Reelshelf data file",
                           "Select a report to preview/print",
                           "Export the 'Browse' grid's data to a CSV text file",
                           "View What's This help (click, then click on a field or control for popup help)",
                           "Display the program's Help file",
                           "Define a custom records 'filter'",
                           "Erase the custom records filter currently in effect"};
    // The index is both the suffix of the object name and the position in names, so btnTBar_0 must
    // be the first text and btnTBar_7 the last. A new button needs a new text and a higher limit.
    for (int i = 0; i < 8; ++i) {
        auto* button = win().findChild<QToolButton*>(QStringLiteral("btnTBar_%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(accessibleName(button), QString::fromUtf8(names[i])) << i;
    }
}

TEST_F(AppTest, FileLoadedCaptionIsInTheAccessibilityTree)
{
    const QString movies = catalogue("movies.mdb", 2);
    writeSettings({}, "autol=True\r\n1recf=" + movies + "\r\n");
    ASSERT_TRUE(start());
    QWidget* panel = win().findChild<QWidget*>(QStringLiteral("pnlTbar"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(accessibleName(panel), "File loaded: " + movies);
    // Closing the file shows that the name follows the state and is not set once at loading.
    win().dataFiles().closeOperation();
    EXPECT_EQ(accessibleName(panel), "File loaded: (none)");
}

TEST_F(AppTest, HiddenGridColumnsAndTheRecIdBoxAreNamed)
{
    writeSettings({}, "autol=True\r\n1recf=" + catalogue("movies.mdb", 2) + "\r\n");
    ASSERT_TRUE(start());
    QTableView* grid = win().browse()->grid();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    const char* columns[] = {"Title", "Star(s)", "Category Type", "Media Type", "Vol#", "Location", "Notes", "RecID"};
    for (int c = 0; c < 8; ++c) {
        // Row 0 has to exist for cellAt to give a cell, so the test needs a loaded file with at
        // least one record.
        QAccessibleInterface* cell = table->tableInterface()->cellAt(0, c);
        ASSERT_NE(cell, nullptr) << c;
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        // Stops here unless there is exactly one header, since headers[0] is read next.
        ASSERT_EQ(headers.size(), 1) << c;
        EXPECT_EQ(headers[0]->text(QAccessible::Name), QString::fromUtf8(columns[c])) << c;
    }
    EXPECT_EQ(accessibleName(win().findChild<QWidget*>(QStringLiteral("txtDetail_7"))), "RecID:");
}

// Each list and the search box has a label whose buddy it is (the label relation a screen reader
// reads on this platform) and that label's words as its name.
TEST_F(AppTest, SortAndSearchControlsAreNamedByTheirLabels)
{
    ASSERT_TRUE(start());
    struct Case {
        const char* control;
        const char* label;
    };
    const Case cases[] = {{"cboSort", "Sort by:"},       {"cboViewRecs", "View Titles:"},
                          {"cboSrch_0", "Search:"},      {"cboSrch_1", "Search criterion:"},
                          {"cboSrch_2", "Search type:"}, {"txtSrch", "Search text:"}};
    for (const Case& c : cases) {
        QWidget* control = win().findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        // The control's own name drops the colon, "Sort by:" becoming "Sort by", while the label's
        // text checked below keeps it.
        EXPECT_EQ(control->accessibleName(), QString::fromLatin1(c.label).remove(':')) << c.control;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr) << c.control;
        // Each relation is a pair of interface and relation flags, so first is the label's
        // interface.
        const auto labels = face->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << c.control;
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), QString::fromLatin1(c.label)) << c.control;
    }
    EXPECT_EQ(accessibleName(win().findChild<QWidget*>("txtSrch")), "Search text");
}

// Keyboard only: after a file is opened the grid has the focus; Tab, Shift+Tab and Ctrl+Tab move
// on out of it, and Tab alone reaches the sort, letter and search controls and the side bar.
TEST_F(AppTest, TabMovesOnOutOfTheGrid)
{
    writeSettings({}, "autol=True\r\n1recf=" + catalogue("movies.mdb", 3) + "\r\n");
    ASSERT_TRUE(start());
    win().activateWindow();
    // Qt gives a widget keyboard focus only in the active window, so without this wait the
    // hasFocus checks could fail for reasons unrelated to tab order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    QTableView* grid = win().browse()->grid();
    // Puts the focus back on the grid before each key, so every case starts from the same place
    // whatever the one before did.
    const auto leaves = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        grid->setFocus();
        EXPECT_TRUE(grid->hasFocus());
        QTest::keyClick(grid, key, modifiers);
        QWidget* now = QApplication::focusWidget();
        EXPECT_NE(now, grid) << "key " << key << " modifiers " << modifiers.toInt();
        // The focus must not land in a detail box either. The message is built only when the check
        // fails, which needs a non-null now.
        EXPECT_FALSE(now && now->objectName().startsWith("txtDetail")) << now->objectName().toStdString();
    };
    leaves(Qt::Key_Tab, Qt::NoModifier);
    // Qt reports Shift+Tab as Key_Backtab, so the backward cases send that key together with the
    // Shift modifier.
    leaves(Qt::Key_Backtab, Qt::ShiftModifier);
    leaves(Qt::Key_Tab, Qt::ControlModifier);
    leaves(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);

    QStringList reached;
    grid->setFocus();
    // Ends when Tab comes round to the grid again. The limit of 40 stops the loop if the focus
    // cycle never returns there.
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == grid)
            break;
        reached << now->objectName();
        bool inSideBar = false;
        // The focus may sit on a child of the side bar with another name, so the whole parent
        // chain is searched, beginning with the widget itself.
        for (QWidget* w = now; w; w = w->parentWidget())
            inSideBar = inSideBar || w->objectName() == "ListBar1";
        if (inSideBar)
            reached << "ListBar1";
    }
    for (const char* name : {"cboSort", "cboViewRecs", "cboSrch_0", "cboSrch_1", "txtSrch", "ListBar1"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name)))
            << name << " not reached: " << reached.join(", ").toStdString();
}

// In a wide window the search box keeps a size for a search text.
TEST_F(AppTest, SearchBoxKeepsItsSizeInAWideWindow)
{
    ASSERT_TRUE(start());
    win().resize(2400, 800);
    // Lets pending resize and layout events run before the width is read.
    QApplication::processEvents();
    QLineEdit* box = win().sortSearch()->txtSrch();
    // A twip is 1/1440 inch, so 2880 twips are two inches: at 96 dpi that is 192 pixels, and
    // widths from 96 to 192 pass. The lower bound catches a box squeezed to almost nothing.
    const int most = twipsToPixels(2880, win().logicalDpiX());
    EXPECT_LE(box->width(), most);
    EXPECT_GE(box->width(), most / 2);
}
