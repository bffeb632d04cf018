// The data file commands driven through the real main window's menus, offscreen.
#include "AppFixture.h"
#include "CatalogueFixture.h"
#include "PrintQt.h"
#include "TempFolder.h"
#include "browse/BrowseCommands.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "catalogue/RecentFiles.h"
#include "commands/DataFileCommands.h"
#include "engine/Schema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace rs;

namespace {

const QString kGridHelp = QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid");

// Each test gets a started program with its main window shown. File choices and message boxes go
// to fakes, so a test queues answers beforehand and reads the recorded requests and messages
// afterwards.
class WindowFlows : public test::AppTest {
protected:
    void SetUp() override
    {
        m_savedCwd = QDir::currentPath();
        createCatalogueFile(program.file(QStringLiteral("RSstruc.rsd")));
        ASSERT_TRUE(start());
        win().show();
        // Layout and focus are dependable only once the window is exposed. A failed ASSERT in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win()));
        // Drops whatever was said during the start, so that each test counts its messages from
        // zero.
        fakes.prompt.messages.clear();
    }
    // The commands leave the program folder current; it goes with the test.
    void TearDown() override { QDir::setCurrent(m_savedCwd); }
    MainMenus& menus() { return win().menus(); }
    BrowsePanel& panel() { return *win().browse(); }
    QString detail(int i) { return panel().detailText(i); }
    // The answer has to be queued first, because trigger() runs the whole command, dialog request
    // included, before it returns.
    void open(const QString& path)
    {
        fakes.files.answer(path);
        menus().mnuFileOpen->trigger();
    }

private:
    QString m_savedCwd;
};

} // namespace

// A catalogue opened from the file manager reaches the Open command as a path: no dialog.
TEST_F(WindowFlows, AGivenPathOpensWithoutTheDialog)
{
    const QString path = catalogue(QStringLiteral("given.mdb"), 3);
    win().dataFiles().OpenFileCommand(path);
    EXPECT_TRUE(fakes.files.requests.isEmpty());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: ") + path);
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 3"));

    // A path that is no catalogue is refused, and the dialog then offers another choice.
    const QString text = program.write(QStringLiteral("notes.txt"), "x");
    // An empty answer stands for a cancelled dialog and ends the command after the refusal.
    fakes.files.answer(std::nullopt);
    win().dataFiles().OpenFileCommand(text);
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages.at(0).title, QStringLiteral("Invalid File Type"));
    EXPECT_EQ(fakes.files.requests.size(), 1);
}

TEST_F(WindowFlows, OpenShowsTitlesCaptionsAndDetail)
{
    const QString path = catalogue(QStringLiteral("movies.mdb"), 5);
    open(path);
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: ") + path);
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 5"));
    // The grid has one row more than there are titles, as row 0 comes before the first one: 5
    // titles make 6 rows, and the first title is in row 1.
    EXPECT_EQ(panel().gridRows(), 6);
    EXPECT_EQ(panel().gridCurrentRow(), 1);
    EXPECT_EQ(panel().model()->cellText(1, 0), QStringLiteral("A Title 0"));
    EXPECT_EQ(detail(0), QStringLiteral("A Title 0"));
    EXPECT_EQ(win().statusText(), kGridHelp);
    EXPECT_TRUE(menus().mnuFileClose->isEnabled());

    // Moving down the grid moves the detail panel with it.
    panel().grid()->setFocus();
    QTest::keyClick(panel().grid(), Qt::Key_Down);
    // The shared state must follow the key press too, not only the grid's own selection.
    EXPECT_EQ(win().state().currentGridRow, 2);
    EXPECT_EQ(detail(0), QStringLiteral("B Title 1"));
    EXPECT_EQ(detail(4), QStringLiteral("1"));
}

TEST_F(WindowFlows, NewCatalogueOpensEmpty)
{
    // The name is given without an extension; the command adds ".mdb".
    fakes.files.answer(program.file(QStringLiteral("fresh")));
    menus().mnuFileNew->trigger();
    const QString created = program.file(QStringLiteral("fresh.mdb"));
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: ") + created);
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: (none)"));
    // An empty catalogue still shows one blank row below row 0, so the count is 2 and not 1.
    EXPECT_EQ(panel().gridRows(), 2);
    EXPECT_TRUE(panel().model()->cellText(1, 0).isEmpty());
    EXPECT_TRUE(detail(0).isEmpty());
    EXPECT_EQ(fakes.files.requests.last().title, QStringLiteral("Create New File"));
}

TEST_F(WindowFlows, CloseFillsTheRecentFilesMenu)
{
    const QString path = catalogue(QStringLiteral("movies.mdb"), 2);
    open(path);
    menus().mnuFileClose->trigger();

    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: (none)"));
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: (none)"));
    EXPECT_TRUE(detail(0).isEmpty());
    EXPECT_TRUE(panel().model()->cellText(1, 0).isEmpty());
    EXPECT_FALSE(menus().mnuFileClose->isEnabled());
    // Closing also writes the path to the settings file, under a key that starts with the entry's
    // number.
    EXPECT_EQ(ini(QStringLiteral("Files"), QStringLiteral("1recf")), path);
    QAction* entry = menus().mnuFileMRU[1];
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("&1 ") + ShortenRecentPath(path));
    EXPECT_FALSE(menus().mnuFileMRU[2]->isVisible());
    // With one recent file entry 2 stays hidden, yet entry 5 shows, so its visibility does not
    // stand for a fifth file.
    EXPECT_TRUE(menus().mnuFileMRU[5]->isVisible());

    // The entry opens the file again.
    entry->trigger();
    EXPECT_EQ(win().state().currentFile, path);
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 2"));
    EXPECT_EQ(win().statusText(), kGridHelp);

    // Chosen again while open: a note only.
    menus().mnuFileMRU[1]->trigger();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Information..."));
    EXPECT_EQ(fakes.prompt.messages[0].text, QStringLiteral("That file is currently open."));
    EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::Information);
}

TEST_F(WindowFlows, ABadFileLeavesAUsableWindowWithNoFile)
{
    const QString good = catalogue(QStringLiteral("good.mdb"), 3);
    // A good file is open first, so the checks below show that a failed open also clears the old
    // file's caption, count, rows and detail.
    open(good);
    const QByteArray text("Not a catalogue at all.\n");
    const QString bad = program.write(QStringLiteral("renamed.mdb"), text);
    open(bad);

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Error During Open"));
    EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: (none)"));
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: (none)"));
    EXPECT_TRUE(panel().model()->cellText(1, 0).isEmpty());
    EXPECT_TRUE(detail(0).isEmpty());
    EXPECT_FALSE(menus().mnuFileClose->isEnabled());
    EXPECT_TRUE(menus().mnuFileOpen->isEnabled());
    // A refused file must come out byte for byte as it went in.
    EXPECT_EQ(test::readFileBytes(bad), text);

    // An empty file: "cannot find", and the window stays as it was.
    const QString empty = program.write(QStringLiteral("empty.mdb"), QByteArray());
    open(empty);
    // Messages add up over the test, so the second failure is entry 1.
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_EQ(fakes.prompt.messages[1].title, QStringLiteral("UNABLE TO OPEN FILE"));
    // The message shows the path in capitals, while the captions keep it as given.
    EXPECT_EQ(fakes.prompt.messages[1].text, QStringLiteral("Cannot find '") + empty.toUpper() + QStringLiteral("'"));

    // Neither failure may block a later open.
    open(good);
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: ") + good);
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 3"));
}

TEST_F(WindowFlows, WideningTheWindowWidensTheColumns)
{
    open(catalogue(QStringLiteral("movies.mdb"), 3));
    QTableView* grid = panel().grid();
    win().resize(1000, 600);
    QApplication::processEvents();
    // Read after the events are processed, when the layout has settled; the second size is derived
    // from it.
    const int before = grid->width();
    win().resize(1000 + before / 2, 600);
    QApplication::processEvents();
    // The columns grow with the grid's width measured against 10035 twips, and never shrink below
    // their base widths. A grid of 20070 twips gives a factor of 2, so the first column goes from
    // 3630 to 7260 twips.
    const double factor = std::max(1.0, panel().pixelsToTwips(grid->width()) / 10035.0);
    EXPECT_GT(grid->width(), before);
    // The expected width is rounded to whole twips first and converted to pixels second; another
    // order could be a pixel off.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid->columnWidth(c),
                  panel().twipsToPixels(static_cast<int>(std::lround(BrowseGridModel::kBaseWidths[c] * factor))))
            << c;
}

TEST_F(WindowFlows, AFileOpenedInAWideWindowFillsTheGridWidth)
{
    // Here the window is widened before any file is open, so the widths must come out right from
    // the load itself and not from a later resize.
    win().resize(1000, 600);
    QApplication::processEvents();
    QTableView* grid = panel().grid();
    win().resize(1000 + grid->width() / 2, 600);
    QApplication::processEvents();
    const double factor = panel().pixelsToTwips(grid->width()) / 10035.0;
    // At a factor of 1 the columns would simply have their base widths and the test would prove
    // nothing.
    ASSERT_GT(factor, 1.0);

    open(catalogue(QStringLiteral("movies.mdb"), 40));
    QApplication::processEvents();
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid->columnWidth(c),
                  panel().twipsToPixels(static_cast<int>(std::lround(BrowseGridModel::kBaseWidths[c] * factor))))
            << c;
    EXPECT_TRUE(grid->isColumnHidden(6));
    // Fitting the columns must not move the selection: the first title stays current in the grid,
    // in the state and in the detail panel, and the skip flag is down again.
    EXPECT_EQ(panel().gridCurrentRow(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    EXPECT_EQ(win().state().currentGridRow, 1);
    EXPECT_FALSE(win().state().skipRowChange);
    EXPECT_EQ(detail(0), QStringLiteral("A Title 0"));

    // A title-letter view refits the rows the same way.
    win().sortSearch()->cboViewRecs()->setCurrentIndex(3); // "B"
    // The handler is called by hand after the index is set, so it works on the new choice.
    win().browseCommands().cboViewRecs_Click();
    QApplication::processEvents();
    // 3630 is the first column's base width, scaled by the factor measured before the file was
    // opened.
    EXPECT_EQ(grid->columnWidth(0), panel().twipsToPixels(static_cast<int>(std::lround(3630 * factor))));
    EXPECT_EQ(detail(0), QStringLiteral("B Title 1"));
}
