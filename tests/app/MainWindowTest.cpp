/*
 * Drives the whole main window through the AppTest fixture and checks menus, toolbar, side bar,
 * combos, grid and status bar by the texts and states a user would meet. Settings and preferences
 * are written first, start() then brings the window up, and from there win() reaches the widgets
 * while state holds shared values such as the open file, the filter flag, the grid row and the
 * record count. Combo handlers are called directly after the index is moved, and their effect is
 * read from the record source, the labels and state. Messages for the user are collected in
 * fakes.prompt.
 */
#include "AppFixture.h"
#include "PrintQt.h"

#include "app/ListBar.h"
#include "app/MainToolbar.h"
#include "app/SideBarItems.h"
#include "browse/BrowseCommands.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "catalogue/RecentFiles.h"
#include "commands/DataFileCommands.h"
#include "engine/Engine.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// A menu as lines: "caption|shortcut", "-" for a separator, "caption>" for a submenu, "[x]" for a
// ticked item and "[ ]" for an unticked one; hidden entries are left out.
QStringList describe(QMenu* menu)
{
    QStringList lines;
    for (QAction* a : menu->actions()) {
        // Visibility is tested before the separator check, so a hidden separator leaves no "-"
        // behind. The File menu relies on this: it shows one separator above Exit without recent
        // files, and a second one once there are some.
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            lines << "-";
            continue;
        }
        // The parts are appended in a fixed order, caption, submenu mark, shortcut, tick, and the
        // expected lists below depend on it. New file, for instance, becomes "&New
        // file...|Ctrl+N".
        QString line = a->text();
        if (a->menu())
            line += ">";
        if (!a->shortcut().isEmpty())
            line += "|" + a->shortcut().toString();
        if (a->isCheckable())
            line += a->isChecked() ? " [x]" : " [ ]";
        lines << line;
    }
    return lines;
}

} // namespace

TEST_F(AppTest, MenuTreeHasEveryCaptionShortcutTickAndSeparator)
{
    ASSERT_TRUE(start());
    QStringList bar;
    for (QAction* a : win().menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&Records", "Re&ports", "&Tools", "&Help"}));

    MainMenus& m = win().menus();
    // The recent-file actions exist already but are hidden while no file is remembered, so they
    // are absent from this list although findChild still finds mnuFileMRU_0 and mnuFileMRU_5 at
    // the end of the test.
    EXPECT_EQ(describe(m.mnuFile), QStringList({"&New file...|Ctrl+N", "&Open file...|Ctrl+O", "&Close file", "-",
                                                "Remember &window position/size>",
                                                "&Use high-color display settings [x]", "-", "E&xit|Ctrl+X"}));
    EXPECT_EQ(describe(m.mnuFileWinpos), QStringList({"&Main window [ ]", "&Print Preview window [ ]"}));
    EXPECT_EQ(describe(m.mnuEdit),
              QStringList({"&Category Types list...", "&Media Types list...", "-", "P&references..."}));
    EXPECT_EQ(describe(m.mnuRecs),
              QStringList({"&Add new Title...", "Add &new Volume...", "-", "&Edit current Title...", "-",
                           "&Delete current Title...", "Delete current &Volume...", "-", "&Custom records filter>"}));
    EXPECT_EQ(describe(m.mnuRecsFilter), QStringList({"&Set up custom filter...", "&Erase existing filter"}));
    EXPECT_FALSE(m.mnuRecsFilterErase->isEnabled());
    EXPECT_EQ(describe(m.mnuRept),
              QStringList({"Full listing by &Titles", "Full listing by &Star(s)", "Full listing by &Volume No.", "-",
                           "List of titles for &Individual Star...", "-", "Currently displayed records &Grid",
                           "&Custom report..."}));
    EXPECT_EQ(describe(m.mnuTools),
              QStringList({"E&xport 'Browse' grid to text file...", "&Import titles from a file...", "-",
                           "&Backup/Restore data files...", "-", "&Database utilities>", "&File statistics..."}));
    EXPECT_EQ(describe(m.mnuToolsUtil), QStringList({"&Compact a data file...", "&Repair a corrupt data file..."}));
    EXPECT_EQ(describe(m.mnuHelp),
              QStringList({"&Contents", "&Index", "&What's This Help", "Tip &of the Day...", "-", "&Program Overview",
                           "Main &Menu help", "Main &Data Form help", "-", "Show &Tool Tips [x]", "-",
                           "Check internet for &updates...", "&About Reelshelf..."}));
    // Every item is reachable by its name.
    for (const char* name : {"mnuFileNew", "mnuFileOpen", "mnuFileClose", "mnuFileExit", "mnuToolsUtil",
                             "mnuReptIndivStar", "mnuFileMRU_0", "mnuFileMRU_5", "mnuHelpToolTips"})
        EXPECT_NE(win().findChild<QAction*>(name), nullptr) << name;
}

TEST_F(AppTest, RecentFilesShowUnderTheirSeparators)
{
    const QString a = catalogue("a.mdb", 1);
    const QString b = catalogue("b.mdb", 1);
    // The slots have gaps on purpose: 1recf is empty and 3recf is not written. The menu closes the
    // gaps and numbers by position, so the file in slot 2 appears as "&1" and the one in slot 4 as
    // "&2".
    writeSettings({}, "autol=False\r\n1recf=\r\n2recf=" + a + "\r\n4recf=" + b + "\r\n");
    ASSERT_TRUE(start());
    QStringList file = describe(win().menus().mnuFile);
    // Only the entries after the high-color item matter here, so the part before it is cut off and
    // the check does not depend on it.
    const QStringList tail = file.mid(file.indexOf("&Use high-color display settings [x]") + 1);
    EXPECT_EQ(tail,
              QStringList({"-", "&1 " + ShortenRecentPath(a), "&2 " + ShortenRecentPath(b), "-", "E&xit|Ctrl+X"}));
}

TEST_F(AppTest, ToolbarButtonsInOrderWithTips)
{
    ASSERT_TRUE(start());
    MainToolbar* bar = win().toolbar();
    EXPECT_EQ(bar->objectName(), "pnlTbar");
    auto* layout = qobject_cast<QHBoxLayout*>(bar->layout());
    ASSERT_NE(layout, nullptr);
    QStringList order;
    // Walks the layout rather than the button numbers, because the two differ: button 6 stands
    // between 3 and 4. Layout items that hold no widget, such as spacers, are skipped, and a
    // widget that is neither a tool button nor a label counts as a divider "|".
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w)
            continue;
        order << (qobject_cast<QToolButton*>(w) ? w->objectName() : qobject_cast<QLabel*>(w) ? w->objectName() : "|");
    }
    EXPECT_EQ(order, QStringList({"btnTBar_0", "btnTBar_1", "|", "btnTBar_2", "btnTBar_3", "|", "btnTBar_6", "|",
                                  "btnTBar_4", "btnTBar_5", "btnTBar_7", "lblFilterSet"}));
    const char* tips[] = {"Create a new Reelshelf data file",
                          "Open an existing Reelshelf data file",
                          "Select a report to preview/print",
                          "Export the 'Browse' grid's data to a CSV text file",
                          "View What's This help (click, then click on a field or control for popup help)",
                          "Display the program's Help file",
                          "Define a custom records 'filter'",
                          "Erase the custom records filter currently in effect"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bar->button(i)->toolTip(), QString::fromLatin1(tips[i])) << i;
        EXPECT_EQ(bar->button(i)->focusPolicy(), Qt::NoFocus) << i;
        // Buttons 2 and 7 are left out of the icon check; button 7 is checked by its text below
        // instead.
        if (i != 2 && i != 7) {
            EXPECT_FALSE(bar->button(i)->icon().isNull()) << i;
        }
    }
    EXPECT_EQ(bar->button(7)->text(), "Erase custom records filter");
    EXPECT_FALSE(bar->button(7)->isVisible());
    EXPECT_EQ(bar->filterLabel()->text(), "* CUSTOM RECORDS FILTER IN EFFECT *");
    EXPECT_FALSE(bar->filterLabel()->isVisible());
}

TEST_F(AppTest, SideBarFoldersAndItems)
{
    ASSERT_TRUE(start());
    ListBar* bar = win().listBar();
    EXPECT_EQ(bar->objectName(), "ListBar1");
    ASSERT_EQ(bar->folderCount(), 4);
    const QStringList captions{"Actions", "Lists", "Preferences", "Reports"};
    const int counts[] = {5, 2, 3, 6};
    for (int f = 0; f < 4; ++f) {
        // Folder keys are strings counted from "1" while the two tables here are indexed from 0,
        // so f = 0 stands for key "1", the Actions folder with 5 items.
        const QString key = QString::number(f + 1);
        EXPECT_EQ(bar->folderCaption(key), captions[f]);
        EXPECT_EQ(bar->itemCount(key), counts[f]);
    }
    for (const SideBarItem& item : sideBarItems()) {
        QToolButton* b = bar->item(item.folderKey, item.key.toInt());
        ASSERT_NE(b, nullptr);
        // The item table breaks its captions with "\r\n" but the button holds a plain "\n", so the
        // expected text is converted before comparing. "Delete Current\nTitle" below shows the
        // result.
        EXPECT_EQ(b->text(), QString(item.caption).replace("\r\n", "\n"));
        EXPECT_EQ(b->toolTip(), item.toolTip);
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_EQ(bar->item("1", 4)->text(), "Delete Current\nTitle");
    EXPECT_EQ(bar->item("4", 6)->toolTip(),
              "Preview/print a 'custom' report that you'll design in the dialog that will appear");
}

TEST_F(AppTest, PreferencesItemsPassTheirPageInTheTag)
{
    ASSERT_TRUE(start());
    QStringList tags;
    // The tag has to be read while the action is being triggered: the side bar fills it for the
    // click and it is empty again afterwards, as the last check confirms. Reading it after click()
    // would yield nothing.
    QObject::connect(win().menus().mnuEditPrefs, &QAction::triggered, [&] { tags << win().listBar()->tag; });
    for (int i = 1; i <= 3; ++i)
        win().listBar()->item("3", i)->click();
    // Items count from 1 but the pages they ask for count from 0, so clicking items 1, 2 and 3
    // leaves "0", "1" and "2".
    EXPECT_EQ(tags, QStringList({"0", "1", "2"}));
    EXPECT_TRUE(win().listBar()->tag.isEmpty());
}

TEST_F(AppTest, EnableMenusAppliesToTheWindow)
{
    ASSERT_TRUE(start());
    MainMenus& m = win().menus();
    ListBar* bar = win().listBar();
    // No file: only File, Edit's preferences, Help and the file buttons.
    EXPECT_FALSE(m.mnuRecs->menuAction()->isEnabled());
    EXPECT_FALSE(m.mnuRept->menuAction()->isEnabled());
    EXPECT_FALSE(m.mnuTools->menuAction()->isEnabled());
    EXPECT_FALSE(m.mnuFileClose->isEnabled());
    EXPECT_FALSE(m.mnuEditListCat->isEnabled());
    EXPECT_TRUE(m.mnuEditPrefs->isEnabled());
    EXPECT_TRUE(win().toolbar()->button(0)->isEnabled());
    EXPECT_FALSE(win().toolbar()->button(2)->isEnabled());
    EXPECT_FALSE(win().toolbar()->button(3)->isEnabled());
    EXPECT_FALSE(bar->folderEnabled("1"));
    EXPECT_FALSE(bar->folderEnabled("2"));
    EXPECT_TRUE(bar->folderEnabled("3"));
    EXPECT_FALSE(bar->folderEnabled("4"));
    EXPECT_FALSE(win().sortSearch()->cboSort()->isEnabled());
    EXPECT_FALSE(win().sortSearch()->cboViewRecs()->isEnabled());
    EXPECT_FALSE(win().sortSearch()->txtSrch()->isEnabled());

    // One title: no custom filter; two: the filter submenu opens.
    for (const int titles : {1, 2}) {
        // Each round makes its own catalogue, n1.mdb with one title and n2.mdb with two. The file
        // from the round before is closed before the next is opened, and the path is put into
        // state before EnableMenus() looks at it.
        const QString path = catalogue(QStringLiteral("n%1.mdb").arg(titles), titles);
        win().dataFiles().closeOperation();
        ASSERT_TRUE(win().dataFiles().OpenFile(path));
        state.currentFile = path;
        // Leftover text makes the clearing visible: EnableMenus() must empty the search field.
        // With the field empty the three search buttons stay disabled, even though the field
        // itself can be used.
        win().sortSearch()->txtSrch()->setText("leftover");
        win().EnableMenus();
        // The submenu needs more than one title: it is disabled for titles = 1 and enabled for
        // titles = 2, while reports and volume deletion are available in both rounds.
        EXPECT_EQ(m.mnuRecsFilter->menuAction()->isEnabled(), titles > 1);
        EXPECT_TRUE(m.mnuRept->menuAction()->isEnabled());
        EXPECT_TRUE(m.mnuRecsDelVol->isEnabled());
        EXPECT_EQ(bar->activeFolder(), "1");
        EXPECT_TRUE(bar->folderEnabled("4"));
        EXPECT_TRUE(win().sortSearch()->cboSort()->isEnabled());
        EXPECT_TRUE(win().sortSearch()->txtSrch()->isEnabled());
        EXPECT_TRUE(win().sortSearch()->txtSrch()->text().isEmpty());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(win().sortSearch()->cmdSrch(i)->isEnabled());
    }

    // A filter in effect: only the grid report and Edit/Delete Current Title remain.
    state.filterInEffect = true;
    // The flag alone changes nothing on screen; EnableMenus() has to run after it is set. The
    // two-title catalogue from the last round is still open, so the differences below come from
    // the filter and not from the record count.
    win().EnableMenus();
    EXPECT_FALSE(m.mnuReptTitles->isEnabled());
    EXPECT_FALSE(m.mnuReptCustom->isEnabled());
    EXPECT_TRUE(m.mnuReptGrid->isEnabled());
    EXPECT_FALSE(bar->itemEnabled("1", 1));
    EXPECT_FALSE(bar->itemEnabled("1", 2));
    EXPECT_TRUE(bar->itemEnabled("1", 3));
    EXPECT_TRUE(bar->itemEnabled("1", 4));
    EXPECT_FALSE(bar->itemEnabled("1", 5));
    EXPECT_TRUE(bar->itemEnabled("4", 5));
    EXPECT_FALSE(bar->itemEnabled("4", 6));
    // isVisibleTo() asks whether the button would show whenever the toolbar does, so the answer
    // does not depend on the toolbar itself being on screen. Erasing (button 7) is offered while
    // defining a filter (button 6) is blocked, so a second filter cannot be set on top of the
    // first.
    EXPECT_TRUE(win().toolbar()->button(7)->isVisibleTo(win().toolbar()));
    EXPECT_FALSE(win().toolbar()->button(6)->isEnabled());
    EXPECT_FALSE(win().sortSearch()->cboSort()->isEnabled());
}

TEST_F(AppTest, ClosingTheFileGoesBackToTheEmptyWindow)
{
    const QString path = catalogue("movies.mdb", 2);
    // With autol=True the catalogue named in 1recf is already open when start() returns, so the
    // test can go straight to closing it. The settings must therefore be written before start().
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    win().menus().mnuFileClose->trigger();
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(win().fileLoadedCaption(), "File loaded: (none)");
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: (none)");
    // Folder 3 holds the preferences, the one folder that stays enabled without a file, so the
    // side bar must return there from folder 1.
    EXPECT_EQ(win().listBar()->activeFolder(), "3");
    EXPECT_FALSE(win().menus().mnuRecs->menuAction()->isEnabled());
}

TEST_F(AppTest, F1OpensTheMainDataFormTopicFromAnyControl)
{
    ASSERT_TRUE(start());
    QTest::keyClick(win().browse()->grid(), Qt::Key_F1);
    EXPECT_EQ(win().lastHelpTopic(), 20);
    // Moving to topic 10 in between gives the second F1 something to change; without it the final
    // 20 could simply be left over from the first key press.
    win().menus().mnuHelpOverview->trigger();
    EXPECT_EQ(win().lastHelpTopic(), 10);
    QTest::keyClick(win().sortSearch()->txtSrch(), Qt::Key_F1);
    EXPECT_EQ(win().lastHelpTopic(), 20);
}

TEST_F(AppTest, SetToolTipsFollowsTheTick)
{
    ASSERT_TRUE(start());
    SortSearchBar* s = win().sortSearch();
    EXPECT_TRUE(win().menus().mnuHelpToolTips->isChecked());
    EXPECT_EQ(s->cmdSrch(0)->toolTip(), " Find the 1st record matching the specified criteria ");
    EXPECT_EQ(s->cmdSrch(1)->toolTip(), " Find the next record matching the specified criteria ");
    EXPECT_EQ(s->cmdSrch(2)->toolTip(), " Clear the current search criteria ");
    EXPECT_EQ(win().toolbar()->filterLabel()->toolTip(),
              " Select 'Records > Custom records filter > Erase existing filter' to view all records in file ");
    // Triggering a checkable action also flips its tick, so this one call both clears the mark and
    // removes the tips from the search buttons and the filter label.
    win().menus().mnuHelpToolTips->trigger();
    EXPECT_FALSE(win().menus().mnuHelpToolTips->isChecked());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s->cmdSrch(i)->toolTip().isEmpty());
    EXPECT_TRUE(win().toolbar()->filterLabel()->toolTip().isEmpty());
    // Toolbar and side bar tips stay.
    EXPECT_FALSE(win().toolbar()->button(0)->toolTip().isEmpty());
}

TEST_F(AppTest, ToolTipsStartFromThePreference)
{
    // Has to be written before start(), which takes the initial tick from it; the search tips are
    // then empty from the outset without the menu item being used.
    setIni("Prefs", "dtips", "False");
    ASSERT_TRUE(start());
    EXPECT_FALSE(win().menus().mnuHelpToolTips->isChecked());
    EXPECT_TRUE(win().sortSearch()->cmdSrch(0)->toolTip().isEmpty());
}

TEST_F(AppTest, SortSelectionRequeriesWithTheSavedQuery)
{
    const QString path = catalogue("movies.mdb", 4);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    QComboBox* sort = win().sortSearch()->cboSort();
    // Looking the entry up by its text keeps the test independent of its position.
    // setCurrentIndex() does not emit QComboBox::activated, the signal for a choice made by the
    // user, so the handler is called directly afterwards.
    sort->setCurrentIndex(sort->findText("Star(s)"));
    win().browseCommands().cboSort_Click();
    EXPECT_EQ(win().data1().recordSource(), "StarSort");
    EXPECT_EQ(state.currentSortCode, 2);
    // A re-query puts the grid back on its first row, and rows count from 1. The grid and
    // state.currentGridRow must agree, since both describe the same selection.
    EXPECT_EQ(win().browse()->gridCurrentRow(), 1);
    EXPECT_EQ(state.currentGridRow, 1);

    // The entry already applied re-queries nothing.
    win().data1().setRecordSource("TitleSort");
    win().browseCommands().cboSort_Click();
    EXPECT_EQ(win().data1().recordSource(), "TitleSort");
}

TEST_F(AppTest, PreferredSortIsAppliedAtStartup)
{
    const QString path = catalogue("movies.mdb", 2);
    writeSettings("dsort=Volume #\r\n", "autol=True\r\n1recf=" + path + "\r\n");
    // The preference must be stored before start() because the sort is applied while the file is
    // loaded. "Volume #" then selects the entry, sort code 5 and the saved query VolumeSort
    // together, without the handler being called here.
    setIni("Prefs", "dsort", "Volume #");
    ASSERT_TRUE(start());
    EXPECT_EQ(win().sortSearch()->cboSort()->currentText(), "Volume #");
    EXPECT_EQ(state.currentSortCode, 5);
    EXPECT_EQ(win().data1().recordSource(), "VolumeSort");
}

TEST_F(AppTest, TitleLetterViewNarrowsAndShowAllReturns)
{
    const QString path = catalogue("movies.mdb", 4); // titles start with A, B, C, D
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    QComboBox* view = win().sortSearch()->cboViewRecs();

    // Entry 0 shows every record, and a letter sits one past its place in the alphabet: A is 2, B
    // is 3 and Y, the 25th letter, is 26.
    view->setCurrentIndex(3); // "B"
    win().browseCommands().cboViewRecs_Click();
    // The letter view uses a query of its own in place of a saved one, and that query already
    // orders by title. The sort combo is disabled while it is applied, and the label changes from
    // "Records in file" to "Records displayed".
    EXPECT_EQ(win().data1().recordSource(),
              "Select * From Recordings Where [Video Title] Like 'B*' ORDER BY [Video Title];");
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records displayed: 1");
    EXPECT_EQ(state.recordCount, 1);
    EXPECT_FALSE(win().sortSearch()->cboSort()->isEnabled());

    // An empty result is a valid view and not an error: the label reads "(none)", the count is 0,
    // and editing the current title is disabled because there is no current title.
    view->setCurrentIndex(26); // "Y": nothing
    win().browseCommands().cboViewRecs_Click();
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records displayed: (none)");
    EXPECT_EQ(state.recordCount, 0);
    EXPECT_FALSE(win().menus().mnuRecsEditTitle->isEnabled());

    // Leaving the letter view brings back the saved query and the file-wide label, and makes
    // sorting available again.
    view->setCurrentIndex(0);
    win().browseCommands().cboViewRecs_Click();
    EXPECT_EQ(win().data1().recordSource(), "TitleSort");
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: 4");
    EXPECT_EQ(state.recordCount, 4);
    EXPECT_TRUE(win().sortSearch()->cboSort()->isEnabled());
}

TEST_F(AppTest, ControlsCarryTheirNames)
{
    ASSERT_TRUE(start());
    for (const char* name : {"pnlTbar", "pnlSortSrch", "vseMain", "pnlStatBar", "ListBar1", "cboSort", "cboViewRecs",
                             "cboSrch_0", "cboSrch_1", "cboSrch_2", "txtSrch", "cmdSrch_0", "cmdSrch_1", "cmdSrch_2",
                             "flxGrid1", "txtDetail_0", "lblGridRecs_0", "lblFilterSet"})
        EXPECT_NE(win().findChild<QWidget*>(name), nullptr) << name;
    // Data1 is looked up as a QObject and not as a QWidget like the names above, and it must be
    // the very object that data1() returns.
    EXPECT_EQ(win().findChild<QObject*>("Data1"), &win().data1());
    EXPECT_EQ(win().statusText().isEmpty(), false);
    // Every search control has a label whose buddy it is, or a caption of its own.
    for (const char* name : {"cboSort", "cboViewRecs", "cboSrch_0"}) {
        // A label without a buddy returns null, and so does findChild() for a name that does not
        // exist, so the two would compare equal. The match only means something because the loop
        // above has already checked that these names are present.
        bool found = false;
        for (QLabel* l : win().findChildren<QLabel*>())
            found = found || l->buddy() == win().findChild<QWidget*>(name);
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(AppTest, UtilitiesTagHoldsTheCloseError)
{
    ASSERT_TRUE(start());
    // The code is kept as a dynamic property named "tag" on the utilities menu, so it is read back
    // there as text.
    win().setUtilitiesTag("3021");
    EXPECT_EQ(win().menus().mnuToolsUtil->property("tag").toString(), "3021");
}

TEST_F(AppTest, StandardWindowSizeHoldsEveryControl)
{
    ASSERT_TRUE(start());
    // 12000 x 7425 twips must not be overridden by the layout's minimum.
    EXPECT_LE(win().minimumSizeHint().width(), win().width());
    // At 96 dpi a pixel is 15 twips, so the standard size is 12000 / 15 = 800 by 7425 / 15 = 495
    // pixels. If the layout demanded more than that, Qt would enlarge the window beyond the
    // intended size.
    EXPECT_LE(win().minimumSizeHint().height(), win().height());
    // Fitting the window is not enough if the buttons are squeezed to do it, so each search button
    // must also get at least the width its own caption asks for.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(win().sortSearch()->cmdSrch(i)->width(), win().sortSearch()->cmdSrch(i)->minimumSizeHint().width());
}

TEST_F(AppTest, FilterSubmenuEnablesByFilterState)
{
    ASSERT_TRUE(start());
    MainMenus& m = win().menus();
    // Emitting aboutToShow runs what opening the submenu would run, without a popup that waits for
    // input. EnableMenus() is not called between the two halves, so the change must come from this
    // signal reading state.filterInEffect.
    emit m.mnuRecsFilter->aboutToShow();
    EXPECT_TRUE(m.mnuRecsFilterSet->isEnabled());
    EXPECT_FALSE(m.mnuRecsFilterErase->isEnabled());
    state.filterInEffect = true;
    emit m.mnuRecsFilter->aboutToShow();
    EXPECT_FALSE(m.mnuRecsFilterSet->isEnabled());
    EXPECT_TRUE(m.mnuRecsFilterErase->isEnabled());
}

TEST_F(AppTest, FocusedControlShowsItsHelpInTheStatusBar)
{
    ASSERT_TRUE(start());
    win().activateWindow();
    // A widget receives its focus event only while its window is active, so without this wait
    // setFocus() could pass unnoticed and the status text would stay as it was.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    const std::pair<QWidget*, QString> cases[] = {
        {win().sortSearch()->cboSort(), "Select the 'Browse Reords' sort field from the drop-down list"},
        {win().sortSearch()->cboViewRecs(), "Select the 'Browse Records' filter from the drop-down list"},
        {win().browse()->grid(), "Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid"},
    };
    for (const auto& [control, help] : cases) {
        // No file is open, so the two combos are disabled, and a disabled widget does not take the
        // focus. They are enabled by hand to reach the help text.
        control->setEnabled(true);
        control->setFocus();
        EXPECT_EQ(win().statusText(), help) << control->objectName().toStdString();
    }
}

TEST_F(AppTest, RowMovesAfterALetterViewMoveTheRecord)
{
    // Titles "A Title 0", "B Title 1", ...: "A" also holds "A Title 26" and "A Title 52".
    const QString path = catalogue("movies.mdb", 60);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    QTableView* grid = win().browse()->grid();
    // Starting away from the first row lets the later check prove something: the narrowed view
    // must bring the row from 5 back to 1 rather than happen to be there.
    win().browse()->setGridCurrentRow(5);
    ASSERT_EQ(state.currentGridRow, 5);

    QComboBox* view = win().sortSearch()->cboViewRecs();
    view->setCurrentIndex(2); // "A"
    win().browseCommands().cboViewRecs_Click();
    // The 60 titles run through the alphabet every 26, so A comes up at 0, 26 and 52 and the view
    // holds three records.
    ASSERT_EQ(state.recordCount, 3);
    EXPECT_EQ(state.currentGridRow, 1);
    // The flag must be down again once the view is loaded, before the Down key below is expected
    // to move the record along with the row.
    EXPECT_FALSE(state.skipRowChange);

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(win().browse()->gridCurrentRow(), 2);
    EXPECT_EQ(state.currentGridRow, 2);
    // Grid rows count from 1 and recordset positions from 0, so row 2 is position 1. In the A view
    // that is the second of its three titles, "A Title 26".
    EXPECT_EQ(win().data1().recordset()->absolutePosition(), 1);
    EXPECT_EQ(win().browse()->detailText(0), "A Title 26");

    // Back to every title: the row the user picks is the record shown.
    view->setCurrentIndex(0);
    win().browseCommands().cboViewRecs_Click();
    ASSERT_EQ(state.recordCount, 60);
    // In title order the full list also starts with the three A titles, so row 2 is "A Title 26"
    // again. The grid, the recordset and the detail field must still move together after the
    // record source has been replaced twice.
    win().browse()->setGridCurrentRow(2);
    EXPECT_EQ(win().data1().recordset()->absolutePosition(), 1);
    EXPECT_EQ(win().browse()->detailText(0), "A Title 26");
}

TEST_F(AppTest, ChoosingTheAppliedLetterOnlyReappliesTheMenus)
{
    const QString path = catalogue("movies.mdb", 4);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    QComboBox* view = win().sortSearch()->cboViewRecs();
    view->setCurrentIndex(2); // "A"
    win().browseCommands().cboViewRecs_Click();
    // The query is copied before the marker on the next line overwrites it, so that its pattern
    // can still be checked at the end.
    const QString source = win().data1().recordSource();
    win().data1().setRecordSource("TitleSort"); // would show if the handler re-queried
    win().sortSearch()->txtSrch()->setText("star");
    win().browseCommands().cboViewRecs_Click();
    EXPECT_EQ(win().data1().recordSource(), "TitleSort");
    // Nothing is re-queried, yet the search text is gone: the handler still reapplies the menus,
    // and that step empties the field.
    EXPECT_TRUE(win().sortSearch()->txtSrch()->text().isEmpty());
    EXPECT_EQ(win().appliedViewIndex(), 2);
    // The view for A matches a bracketed set of characters, unlike the plain 'B*' used for B.
    EXPECT_TRUE(source.contains("Like '[A"));
}

TEST_F(AppTest, AnEngineErrorWhileChangingTheViewIsShown)
{
    const QString path = catalogue("movies.mdb", 4);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    // Starting from no messages makes the count of 2 below exact, one for the sort handler and one
    // for the view handler.
    ASSERT_TRUE(fakes.prompt.messages.isEmpty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection locks the file, so the window's own queries
    // fail until it is rolled back. This produces a real engine error instead of a simulated one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString locked = "The data could not be read or changed: '" + path + "' is locked by another process.: 3260";

    QComboBox* sort = win().sortSearch()->cboSort();
    sort->setCurrentIndex(sort->findText("Star(s)"));
    win().browseCommands().cboSort_Click();
    QComboBox* view = win().sortSearch()->cboViewRecs();
    view->setCurrentIndex(3);
    win().browseCommands().cboViewRecs_Click();
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    for (const Message& m : fakes.prompt.messages) {
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        EXPECT_EQ(m.title, "Error Changing View...");
        EXPECT_EQ(m.text, locked);
    }
    // The busy flag must be cleared on the failing path too, not just after a successful query.
    EXPECT_FALSE(state.busy);

    // Rolling back releases the lock before the handler runs again. The same window must then load
    // all 4 records with no third message, which shows that the failed attempts left it usable.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    view->setCurrentIndex(0);
    win().browseCommands().cboViewRecs_Click();
    EXPECT_EQ(win().data1().recordSource(), "TitleSort");
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: 4");
    EXPECT_EQ(fakes.prompt.messages.size(), 2);
}
