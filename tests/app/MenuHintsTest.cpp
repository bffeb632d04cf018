/*
 * Covers the status bar hints for highlighted menu items and the commands of the Help menu, then
 * the closing of secondary windows on exit. menuHint() is tested alone as a lookup from caption to
 * text, and then through the window by emitting the menus' hovered signals. Browser calls and
 * message boxes end up in fakes, and modal dialogs are handed to onModal, so each test can trigger
 * an action and read the result straight afterwards.
 */
#include "AppFixture.h"
#include "PrintQt.h"

#include "app/HelpCommands.h"
#include "app/MenuHints.h"
#include "common/ui/frmHelp.h"

#include "app/MainToolbar.h"
#include "browse/ui/BrowsePanel.h"
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace rs;
using namespace rs::test;

namespace {
const QString kGridHelp = QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid");
}

TEST(MenuHints, ItemsWithAndWithoutShortcuts)
{
    // The lookup key is the full item text, including the tab and the shortcut. "&Open
    // file...\tCtrl+O" is found, while the same caption without its shortcut is not.
    EXPECT_EQ(menuHint("&Open file...\tCtrl+O"), "Open an existing Reelshelf data file");
    EXPECT_EQ(menuHint("E&xit\tCtrl+X"), "Close and exit this program");
    EXPECT_EQ(menuHint("Tip &of the Day..."), "Display the \"Tip of the Day\" window");
    EXPECT_EQ(menuHint("&Repair a corrupt data file..."),
              "Attempt to repair any problems present in a Reelshelf data file");
    // Unknown items, including a caption without its shortcut part, show the grid's help text.
    EXPECT_EQ(menuHint("&Open file..."), kGridHelp);
    EXPECT_EQ(menuHint("&1 /home/me/movies.mdb"), kGridHelp);
}

TEST_F(AppTest, HighlightingMenuItemsShowsTheirHints)
{
    ASSERT_TRUE(start());
    MainMenus& m = win().menus();
    // Emitting hovered() stands in for moving the highlight, so no menu has to be opened.
    emit m.mnuFile->hovered(m.mnuFileOpen);
    EXPECT_EQ(win().statusText(), "Open an existing Reelshelf data file");
    emit m.mnuFile->hovered(m.mnuFileNew);
    EXPECT_EQ(win().statusText(), "Close any open file and create a new Reelshelf data file");
    // An entry that only opens a menu clears the text, whether it stands on the menu bar or is a
    // submenu such as Winpos. A recent-file entry has no hint of its own and falls back to the
    // grid help.
    emit win().menuBar()->hovered(m.mnuFile->menuAction());
    EXPECT_EQ(win().statusText(), "");
    emit m.mnuFile->hovered(m.mnuFileMRU[1]);
    EXPECT_EQ(win().statusText(), kGridHelp);
    emit m.mnuFile->hovered(m.mnuFileWinpos->menuAction());
    EXPECT_EQ(win().statusText(), "");
    emit m.mnuToolsUtil->hovered(m.mnuToolsUtilCompact);
    EXPECT_EQ(win().statusText(), "Pack the data file, reducing fragmentation and regaining wasted space");
}

TEST_F(AppTest, NoHintsBeforeStartupHasFinished)
{
    // build() is used without start(), so startup has not finished and the hover must leave the
    // status text exactly as it was.
    build();
    const QString before = win().statusText();
    emit win().menus().mnuFile->hovered(win().menus().mnuFileOpen);
    EXPECT_EQ(win().statusText(), before);
}

TEST_F(AppTest, UpdatePageOpensInTheBrowserOrSaysWhereToGo)
{
    ASSERT_TRUE(start());
    win().menus().mnuHelpUpdates->trigger();
    EXPECT_EQ(fakes.shell.urls, QStringList({HelpCommands::updatePage()}));
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());

    // Makes the fake shell report failure, so the second trigger takes the other path: one message
    // that gives the address to the user.
    fakes.shell.result = false;
    win().menus().mnuHelpUpdates->trigger();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Please note...");
    EXPECT_EQ(fakes.prompt.messages[0].text, "Unable to open browser or find web page...\r\n\r\nPlease point your "
                                             "browser to: "
                                                 + HelpCommands::updatePage());
}

TEST_F(AppTest, HelpOpensOnTheTopicsOfTheHelpMenuAndF1)
{
    ASSERT_TRUE(start());
    QTest::keyClick(win().browse()->grid(), Qt::Key_F1);
    // The pointer is fetched once and used to the end, so the later topics and tabs must appear in
    // this same window and not in a new one.
    frmHelp* help = win().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Reelshelf Help");
    EXPECT_EQ(help->currentTopic(), 20);
    EXPECT_TRUE(help->page()->toPlainText().contains("Main Data Form"));

    const std::pair<QAction*, int> items[] = {{win().menus().mnuHelpOverview, 10},
                                              {win().menus().mnuHelpMainMenu, 15},
                                              {win().menus().mnuHelpDataForm, 20}};
    for (const auto& [item, topic] : items) {
        item->trigger();
        EXPECT_EQ(help->currentTopic(), topic);
        EXPECT_TRUE(help->page()->toPlainText().contains(frmHelp::topicTitle(topic)));
    }
    // Index and Contents choose a tab rather than a topic: 1 for the index, 0 for the contents.
    win().menus().mnuHelpIndex->trigger();
    EXPECT_EQ(help->tabs()->currentIndex(), 1);
    win().menus().mnuHelpContents->trigger();
    EXPECT_EQ(help->tabs()->currentIndex(), 0);
    win().toolbar()->button(5)->click();
    EXPECT_EQ(help->currentTopic(), 20);
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
}

TEST_F(AppTest, AboutBoxShowsTheVersion)
{
    ASSERT_TRUE(start());
    // Must be set before the action is triggered, because the checks have to run while the dialog
    // is open; its widgets are looked up there and not after it has closed.
    onModal = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "About Reelshelf...");
        EXPECT_EQ(d.findChild<QLabel*>("lblVersion")->text(), "Version 1.4.0");
        auto* okay = d.findChild<QPushButton*>("cmdOK");
        auto* info = d.findChild<QPushButton*>("cmdSysInfo");
        EXPECT_EQ(okay->text(), "&Okay");
        EXPECT_EQ(okay->toolTip(), "Close this window and return to main data form");
        EXPECT_EQ(info->text(), "&System Info...");
        EXPECT_EQ(info->toolTip(), "Display information about your system");
        // The click happens inside the dialog, and its message is checked once the dialog has
        // returned.
        info->click();
    };
    win().menus().mnuHelpAbout->trigger();
    EXPECT_EQ(modalRuns, QStringList({"frmAbout"}));
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].text, "System Information Is Unavailable At This Time");
}

TEST_F(AppTest, ExitClosesTheOtherWindows)
{
    ASSERT_TRUE(start());
    win().menus().mnuHelpOverview->trigger();
    ASSERT_TRUE(win().helpWindow()->isVisible());
    // Both the help window and the wait box are up before exitProgram(), so finding them hidden
    // afterwards shows that exiting closes them along with the main window.
    win().showHoldIt("\r\n\r\nbusy", false);
    exitProgram();
    EXPECT_FALSE(win().helpWindow()->isVisible());
    EXPECT_FALSE(win().holdIt().isVisible());
    EXPECT_FALSE(win().isVisible());
}
