/*
 * Tests filtering and searching through the real main window, its menus, toolbar, filter dialog
 * and search bar. Each test writes a catalogue and settings, starts the application on them, then
 * acts through widgets and checks the window and the shared state. Modal dialogs are driven by the
 * onModal callback, which must be set before the menu action that opens the dialog.
 */
#include "AppFixture.h"
#include "app/MainToolbar.h"
#include "browse/FilterCommands.h"
#include "browse/SearchCommands.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "browse/ui/frmFilter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace rs;
using namespace rs::test;

namespace {

// With RS_SHOT_DIR set (a run under Xvfb), pictures of what the user sees are saved there.
void shoot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("RS_SHOT_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    w.activateWindow();
    // Gives the window time to be laid out and painted before it is captured.
    QTest::qWait(300);
    w.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name));
}

class BrowseToolsWindow : public AppTest {
protected:
    // Titles are numbered from 0 behind a leading letter, so in a small file number 4 is "E Title
    // 4" in row 5.
    void openCatalogue(int titles)
    {
        const QString path = catalogue(QStringLiteral("movies.mdb"), titles);
        // The settings must exist before start(), which reads them to open the catalogue at
        // launch.
        writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
        ASSERT_TRUE(start());
    }
};

TEST_F(BrowseToolsWindow, FilterDialogBuildsTheStatementAndTheWindowMarksTheFilter)
{
    openCatalogue(30);
    QString shownSql;
    onModal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<frmFilter&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Set Custom Filter");
        EXPECT_FALSE(dialog.cmdFilter(0)->isEnabled());
        // One entry more than there are categories, so the list also offers a choice that is none
        // of them.
        EXPECT_EQ(dialog.cboCatType()->count(), state.categories.size() + 1);
        EXPECT_TRUE(dialog.chkFullWord(4)->isChecked());
        EXPECT_FALSE(dialog.chkFullWord(4)->isEnabled());
        // Typed key by key so that the dialog reacts as it does for a user: the apply button
        // becomes enabled, and the lower-case text ends up as '*TITLE 1*'.
        QTest::keyClicks(dialog.txtFilter(0), QStringLiteral("title 1"));
        EXPECT_TRUE(dialog.cmdFilter(0)->isEnabled());
        QTest::keyClicks(dialog.txtFilter(5), QStringLiteral("shelf"));
        // Joins the conditions with AND instead of OR, as the expected statement shows.
        dialog.chkAllTrue()->setChecked(true);
        shoot(dialog, "frmFilter.png");
        dialog.cmdFilter(0)->click();
        shownSql = dialog.findChild<QLabel*>(QStringLiteral("lblSQL"))->text();
    };
    win().menus().mnuRecsFilterSet->trigger();
    EXPECT_EQ(shownSql, "SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*TITLE 1*') AND "
                        "([Location] Like '*SHELF*')) ORDER BY [Video Title];");
    EXPECT_TRUE(state.filterInEffect);
    // "B Title 1", "B Title 1x" for x in 0..9 ... : titles 1 and 10..19
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records matching filter: 11");
    // Visibility is asked relative to the window, so the check holds even when the window itself
    // is not on screen.
    EXPECT_TRUE(win().toolbar()->filterLabel()->isVisibleTo(&win()));
    EXPECT_TRUE(win().toolbar()->button(7)->isVisibleTo(&win()));
    EXPECT_FALSE(win().toolbar()->button(6)->isEnabled());
    // Viewing, sorting and searching are locked while a filter is in effect; exporting stays
    // available for the filtered rows.
    EXPECT_FALSE(win().sortSearch()->cboViewRecs()->isEnabled());
    EXPECT_FALSE(win().sortSearch()->cboSort()->isEnabled());
    EXPECT_FALSE(win().sortSearch()->txtSrch()->isEnabled());
    EXPECT_TRUE(win().menus().mnuToolsExport->isEnabled());
    if (!qEnvironmentVariable("RS_SHOT_DIR").isEmpty())
        win().resize(1100, 640);
    shoot(win(), "filtered-grid.png");

    // Another file ends the filter.
    const QString other = catalogue(QStringLiteral("other.mdb"), 3);
    // Queued before the trigger, because the open command asks for a file name as it runs.
    fakes.files.answer(other);
    win().menus().mnuFileOpen->trigger();
    EXPECT_FALSE(state.filterInEffect);
    EXPECT_FALSE(win().toolbar()->filterLabel()->isVisibleTo(&win()));
    EXPECT_TRUE(win().sortSearch()->cboViewRecs()->isEnabled());
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: 3");
}

TEST_F(BrowseToolsWindow, FilterDialogRefusesEmptyConditions)
{
    openCatalogue(3);
    QStringList texts;
    onModal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<frmFilter&>(d);
        dialog.txtFilter(1)->setText(QStringLiteral("   "));
        // The handler is called directly because click() does nothing on a disabled button, and
        // blank text may leave it disabled. This way the handler's own check is tested.
        dialog.cmdFilter_Click(0);
        texts << fakes.prompt.messages.last().text;
        EXPECT_TRUE(dialog.isVisible() || dialog.result() == 0);
        // Closes the dialog without a filter; until it closes, the triggering call does not
        // return.
        dialog.cmdFilter(2)->click();
    };
    win().menus().mnuRecsFilterSet->trigger();
    EXPECT_EQ(texts, QStringList{"There are no filter conditions currently set."});
    EXPECT_FALSE(state.filterInEffect);
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: 3");
}

TEST_F(BrowseToolsWindow, SearchTextRefusesTypedAndPastedPatternCharacters)
{
    openCatalogue(5);
    QLineEdit* text = win().sortSearch()->txtSrch();
    QTest::keyClicks(text, QStringLiteral("ab"));
    QTest::keyClicks(text, QStringLiteral("*"));
    EXPECT_EQ(text->text(), "ab");
    EXPECT_EQ(fakes.prompt.messages.last().text, "The ' * ' character cannot be used in the search text.");
    // A paste bypasses the key presses, so it is checked separately. The whole paste is refused,
    // not just the bracket, and the message names the first forbidden character.
    QApplication::clipboard()->setText(QStringLiteral("x[1]"));
    text->paste();
    EXPECT_EQ(text->text(), "ab");
    EXPECT_EQ(fakes.prompt.messages.last().text, "The ' [ ' character cannot be used in the search text.");

    text->setText(QString());
    QTest::keyClicks(text, QStringLiteral("title 4"));
    EXPECT_TRUE(win().sortSearch()->cmdSrch(0)->isEnabled());
    win().sortSearch()->cmdSrch(0)->click();
    // Row, shared state and detail text must all follow the match, and only then is there a
    // position for the next button to continue from.
    EXPECT_EQ(win().browse()->gridCurrentRow(), 5);
    EXPECT_EQ(state.currentGridRow, 5);
    EXPECT_EQ(win().browse()->detailText(0), "E Title 4");
    EXPECT_TRUE(win().sortSearch()->cmdSrch(1)->isEnabled());
}

} // namespace
