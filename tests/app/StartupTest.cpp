/*
 * Follows the program from start() to exitProgram(): the lock that keeps a second copy out, the
 * splash waits, the lists filled from the settings file, the autoload of the last file and what
 * exit writes back. Settings have to be prepared before start(), which reads them. Messages
 * collect in a fake prompt and waits move a fake clock, so dialogs can be counted and delays
 * measured without real time passing. A test that starts the program more than once exits and
 * resets the window in between.
 */
#include "AppFixture.h"
#include "PrintQt.h"

#include "app/ListBar.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "catalogue/RecentFiles.h"
#include "commands/DataFileCommands.h"
#include "engine/Engine.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QTest>

using namespace rs;
using namespace rs::test;

TEST_F(AppTest, StartsEmptyWithoutAutoload)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty()) << messageTitles().join(", ").toStdString();
    EXPECT_EQ(win().windowTitle(), "Reelshelf");
    EXPECT_EQ(win().objectName(), "frmVideoDB");
    EXPECT_EQ(win().fileLoadedCaption(), "File loaded: (none)");
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: (none)");
    // With no file open the side bar falls back to the Preferences folder; after a successful
    // autoload it is folder "1" instead.
    EXPECT_EQ(win().listBar()->activeFolder(), "3");
    EXPECT_EQ(win().listBar()->folderCaption("3"), "Preferences");
    EXPECT_TRUE(state.startupComplete);
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(win().sortSearch()->cboSort()->currentText(), "Video Title");
    EXPECT_EQ(state.currentSortCode, 1);
    EXPECT_EQ(win().sortSearch()->cboViewRecs()->currentText(), "Show All");
    EXPECT_EQ(win().sortSearch()->cboSrch(0)->currentText(), "Video Title");
    EXPECT_EQ(win().sortSearch()->cboSrch(1)->currentText(), "Contains");
    EXPECT_TRUE(win().isVisible());
}

TEST_F(AppTest, SortAndSearchListsComeFromTheSettingsFile)
{
    ASSERT_TRUE(start());
    QComboBox* sort = win().sortSearch()->cboSort();
    QStringList shown;
    // Text and code are joined to check both at once: "Location6" is the entry Location carrying
    // code 6. The list is alphabetical, so an entry's position says nothing about its code.
    for (int i = 0; i < sort->count(); ++i)
        shown << sort->itemText(i) + QString::number(sort->itemData(i).toInt());
    EXPECT_EQ(shown,
              QStringList({"Category Type3", "Location6", "Media Type4", "Star(s)2", "Video Title1", "Volume #5"}));
    EXPECT_EQ(win().sortSearch()->cboSrch(0)->count(), 7);
    EXPECT_EQ(win().sortSearch()->cboSrch(0)->itemText(3), "Notes");
    // Notes sits at index 3 but carries 6, so code that needs the field must read the item data
    // and not the index.
    EXPECT_EQ(win().sortSearch()->cboSrch(0)->itemData(3).toInt(), 6);
}

TEST_F(AppTest, SortListStaysEmptyWithoutItsCount)
{
    // The list's length comes from nbr. Without that key no entry is added, even though the
    // entries themselves are not touched here.
    setIni("Sorts", "nbr", "DeleteKey");
    ASSERT_TRUE(start());
    EXPECT_EQ(win().sortSearch()->cboSort()->count(), 0);
}

TEST_F(AppTest, ACountBeyondSixteenBitsFillsNoList)
{
    // Both values are beyond a 16-bit integer, signed or unsigned (65535 at most), and 1e12 also
    // checks the exponent form. The lists must stay empty, not be filled up to a cut-down count.
    setIni("Sorts", "nbr", "1e12");
    setIni("Srch0", "nbr", "99999");
    ASSERT_TRUE(start());
    EXPECT_EQ(win().sortSearch()->cboSort()->count(), 0);
    EXPECT_EQ(win().sortSearch()->cboSrch(0)->count(), 0);
}

TEST_F(AppTest, AutoloadOpensTheLastFile)
{
    const QString path = catalogue("movies.mdb", 3);
    // autol turns autoloading on, and 1recf, the first entry of the recent files, is the file it
    // opens.
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty()) << messageTitles().join(", ").toStdString();
    EXPECT_EQ(state.currentFile, path);
    EXPECT_EQ(win().fileLoadedCaption(), "File loaded: " + path);
    EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: 3");
    EXPECT_EQ(state.recordCount, 3);
    EXPECT_EQ(win().data1().recordSource(), "TitleSort");
    EXPECT_EQ(win().listBar()->activeFolder(), "1");
    EXPECT_FALSE(win().holdIt().isVisible());
    // Three records and the top row make four.
    EXPECT_EQ(win().browse()->gridRows(), 4);
    EXPECT_EQ(win().browse()->detailText(0), "A Title 0");
}

TEST_F(AppTest, AutoloadFailsForAMissingOrEmptyFile)
{
    // A zero-length file exists but is reported exactly like a missing one.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "zero-length" : "missing");
        // The fake prompt outlives each run, so old messages must go or the count of 1 below would
        // fail on the second pass.
        fakes.prompt.messages.clear();
        const QString path = program.file(empty ? "empty.mdb" : "gone.mdb");
        if (empty)
            program.write("empty.mdb", QByteArray());
        writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
        ASSERT_TRUE(start());
        ASSERT_EQ(fakes.prompt.messages.size(), 1);
        const Message m = fakes.prompt.messages[0];
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.title, "File auto-load failed");
        EXPECT_EQ(m.text, "Unable to locate last file used:\r\n" + path);
        EXPECT_TRUE(state.currentFile.isEmpty());
        EXPECT_EQ(win().fileLoadedCaption(), "File loaded: (none)");
        EXPECT_EQ(win().browse()->recordCountLabel(), "Records in file: (none)");
        EXPECT_EQ(win().listBar()->activeFolder(), "3");
        // The entry stays in the list, in the menu and in the settings file.
        exitProgram();
        EXPECT_EQ(ini("Files", "1recf"), path);
        // The ampersand makes 1 the menu's access key. The path goes through the same shortening
        // function as the menu text, so the check holds however long the test directory's path is.
        EXPECT_EQ(win().menus().mnuFileMRU[1]->text(), "&1 " + ShortenRecentPath(path));
        EXPECT_TRUE(win().menus().mnuFileMRU[1]->isVisible());
        window.reset();
    }
}

TEST_F(AppTest, AutoloadOfAFileThatIsNoCatalogueLeavesNoFileOpen)
{
    const QString path = program.write("notes.mdb", "just some text, not a catalogue\n");
    // The bytes are kept from before the start to prove that the failed open did not alter the
    // user's file.
    const QByteArray before = program.read("notes.mdb");
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "* Error During File Open *");
    EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(win().fileLoadedCaption(), "File loaded: (none)");
    EXPECT_EQ(program.read("notes.mdb"), before);
    // A failed autoload must not stop the start; the program goes on with no file open.
    EXPECT_TRUE(state.startupComplete);
}

TEST_F(AppTest, SecondCopyIsRefusedAndSavesNothing)
{
    // Holding the lock here plays the part of a first running copy. A timeout of 0 means one try
    // without waiting.
    QLockFile first(ctx.lockPath);
    ASSERT_TRUE(first.tryLock(0));
    splash = std::make_unique<frmSplash>();
    splash->show();
    // The splash must be handed over before start(), which has to take it down when it refuses to
    // run.
    ctx.splash = splash.get();

    EXPECT_FALSE(start());
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    const Message m = fakes.prompt.messages[0];
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_EQ(m.title, "PROGRAM ALREADY ACTIVE");
    EXPECT_EQ(m.text, "Reelshelf is already running.  Please press Ctrl-ESC to activate the Windows 'Task Bar' "
                      "(if not visible) -OR- press Ctrl-Alt-Delete (only ONCE!) to activate 'the Windows Task "
                      "Manager where you can use the 'End Task' button to terminate the copy already active.");
    EXPECT_FALSE(splash->isVisible());
    // Exit is called even after a refused start, and it must not create the user's store.
    exitProgram();
    EXPECT_FALSE(QFile::exists(ctx.userStorePath));
    EXPECT_FALSE(state.startupComplete);
}

TEST_F(AppTest, TheLockIsReleasedAtExit)
{
    ASSERT_TRUE(start());
    QLockFile other(ctx.lockPath);
    // A second QLockFile on the same path fails even inside one process, so the test can watch the
    // lock being held and then released.
    EXPECT_FALSE(other.tryLock(0));
    exitProgram();
    EXPECT_TRUE(other.tryLock(0));
}

TEST_F(AppTest, SplashWaitsFourSecondsFromTheStart)
{
    splash = std::make_unique<frmSplash>();
    splash->show();
    ctx.splash = splash.get();
    // Time is read from the fake clock, which the splash wait moves forward.
    const QDateTime begin = fakes.clock.time;
    ASSERT_TRUE(start());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_GE(begin.secsTo(fakes.clock.time), 4);
    // secsTo() drops the fraction, so the upper limit is taken in milliseconds: the wait may run
    // over by less than a tenth of a second.
    EXPECT_LT(begin.msecsTo(fakes.clock.time), 4100);
}

TEST_F(AppTest, SplashWaitsTwoSecondsBeforeAutoload)
{
    const QString path = catalogue("movies.mdb", 1);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    splash = std::make_unique<frmSplash>();
    splash->show();
    ctx.splash = splash.get();
    const QDateTime begin = fakes.clock.time;
    ASSERT_TRUE(start());
    // The splash closed after 2 seconds for the autoload, so the 4-second wait did not run.
    EXPECT_EQ(begin.secsTo(fakes.clock.time), 2);
    EXPECT_EQ(state.currentFile, path);
}

TEST_F(AppTest, ClickingTheSplashSkipsTheWaits)
{
    splash = std::make_unique<frmSplash>();
    splash->show();
    ctx.splash = splash.get();
    // The click hides the splash before start() is called, so no wait is due and the fake clock
    // must not move at all.
    QTest::mouseClick(splash.get(), Qt::LeftButton);
    EXPECT_FALSE(splash->isVisible());
    const QDateTime begin = fakes.clock.time;
    ASSERT_TRUE(start());
    EXPECT_EQ(fakes.clock.time, begin);
}

TEST_F(AppTest, SplashShowsTheVersion)
{
    frmSplash s;
    EXPECT_EQ(frmSplash::versionText(), "1.4.0");
    EXPECT_EQ(s.findChild<QLabel*>("lblProductVer")->text(), "1.4.0");
    EXPECT_EQ(s.findChild<QLabel*>("lblVersion")->text(), "Version");
}

TEST_F(AppTest, SplashShowsTheWholeTitleAndIsNamed)
{
    frmSplash s;
    EXPECT_EQ(s.accessibleName(), "Reelshelf");
    EXPECT_EQ(s.windowTitle(), "Reelshelf");
    const QRect area = s.titleArea();
    EXPECT_TRUE(s.rect().contains(area));
    // The title's width in its chosen font must fit the area. The minimum of 12 points below keeps
    // this from being met by shrinking the text until it is unreadable.
    EXPECT_LE(QFontMetrics(s.titleFont(), &s).horizontalAdvance("Reelshelf"), area.width());
    EXPECT_GE(s.titleFont().pointSize(), 12);
    EXPECT_TRUE(s.titleFont().bold());
}

TEST_F(AppTest, ExitRecordsTheOpenFileAndReleasesIt)
{
    const QString first = catalogue("first.mdb", 2);
    writeSettings({}, "autol=True\r\n1recf=" + first + "\r\n");
    ASSERT_TRUE(start());
    ASSERT_EQ(state.currentFile, first);
    // Open another through the menu's routine, then exit: that one becomes entry 1.
    const QString second = catalogue("second.mdb", 1);
    // The first file is closed before the second is opened, in the order the menu follows.
    win().dataFiles().closeOperation();
    ASSERT_TRUE(win().dataFiles().OpenFile(second));
    // OpenFile is called directly here, so the test sets the current file itself. Exit must then
    // put this path at entry 1 and move the first file down to entry 2.
    state.currentFile = second;
    exitProgram();
    EXPECT_EQ(ini("Files", "1recf"), second);
    EXPECT_EQ(ini("Files", "2recf"), first);
    EXPECT_TRUE(state.currentFile.isEmpty());
    // An empty record source shows that exit let go of the catalogue.
    EXPECT_TRUE(win().data1().recordSource().isEmpty());
    EXPECT_FALSE(state.startupComplete);
}

TEST_F(AppTest, MissingSettingsFileRunsOnDefaults)
{
    // The file is removed before start(), so every setting has to come from a built-in default.
    QFile::remove(state.settingsPath);
    ASSERT_TRUE(start());
    EXPECT_TRUE(state.startupComplete);
    EXPECT_TRUE(fakes.prompt.messages.isEmpty()) << messageTitles().join(", ").toStdString();
    EXPECT_FALSE(state.autoload);
    EXPECT_EQ(win().fileLoadedCaption(), "File loaded: (none)");
    // No settings file means no nbr key, so the sort list is empty here too.
    EXPECT_EQ(win().sortSearch()->cboSort()->count(), 0);
    EXPECT_FALSE(win().menus().mnuFileMRU[5]->isVisible());
    EXPECT_TRUE(win().menus().mnuFileMRU[0]->isVisible());
}

// The window is on screen while a failed auto-load is reported: the sort and search lists show
// the preferred fields already then, not the first entries of their built-in lists.
TEST_F(AppTest, AFailedAutoloadIsReportedOverListsShowingThePreferredFields)
{
    const QString notCatalogue = program.write("notes.mdb", "just some text\n");
    for (const QString& path : {program.file("gone.mdb"), notCatalogue}) {
        SCOPED_TRACE(path.toStdString());
        writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
        // Star(s) differs from the usual search field, Video Title, so a list still on its default
        // would be caught.
        setIni("Prefs", "dsrch", "Star(s)");
        QStringList shown;
        // Runs while the message is being shown, so it records the lists as the user would see
        // them behind it. One message adds exactly three texts to shown.
        fakes.prompt.onMessage = [&](const Message&) {
            shown << win().sortSearch()->cboSort()->currentText() << win().sortSearch()->cboSrch(0)->currentText()
                  << win().sortSearch()->cboSrch(1)->currentText();
        };
        ASSERT_TRUE(start());
        ASSERT_EQ(fakes.prompt.messages.size(), 1);
        EXPECT_EQ(shown, QStringList({"Video Title", "Star(s)", "Contains"}));
        EXPECT_EQ(win().sortSearch()->cboSort()->currentText(), "Video Title");
        EXPECT_EQ(win().sortSearch()->cboSrch(0)->currentText(), "Star(s)");
        EXPECT_EQ(state.currentSortCode, 1);
        // The callback refers to shown, which ends with this pass, so it is removed before exit or
        // the next start can raise a message.
        fakes.prompt.onMessage = nullptr;
        exitProgram();
        window.reset();
        fakes.prompt.messages.clear();
    }
}
