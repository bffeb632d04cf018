#include "AppFixture.h"
#include "PrintQt.h"

#include "app/MenuHints.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace rs;
using namespace rs::test;

namespace {
const QString kGridHelp = QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid");
}

TEST(MenuHints, ItemsWithAndWithoutShortcuts)
{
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
    emit m.mnuFile->hovered(m.mnuFileOpen);
    EXPECT_EQ(win().statusText(), "Open an existing Reelshelf data file");
    emit m.mnuFile->hovered(m.mnuFileNew);
    EXPECT_EQ(win().statusText(), "Close any open file and create a new Reelshelf data file");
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
    build();
    const QString before = win().statusText();
    emit win().menus().mnuFile->hovered(win().menus().mnuFileOpen);
    EXPECT_EQ(win().statusText(), before);
}
