/*
 * Checks how the main window's place, size and colour setting are read at start, changed by the
 * File menu commands and written back at exit. A test seeds values with store() before start(),
 * because the window is placed there, then works the window or its menu actions and reads the
 * outcome with stored(). Stored geometry is in twips, 15 to the pixel here, while pos(), move()
 * and resize() work in pixels, so the expected numbers are converted between the two.
 */
#include "AppFixture.h"
#include "PrintQt.h"

#include "app/MainToolbar.h"
#include "app/ScreenUnits.h"

#include <QAction>
#include <QFile>

using namespace rs;
using namespace rs::test;

// The test work area is 1000 x 700 pixels at (0, 0).

TEST_F(AppTest, FirstStartIsTheStandardSizeCentredOnTheWorkArea)
{
    ASSERT_TRUE(start());
    const QRect r = win().geometryTwips();
    EXPECT_EQ(r.size(), QSize(12000, 7425));
    // The work area is 15000 x 10500 twips. That leaves (15000 - 12000) / 2 = 1500 on the left and
    // (10500 - 7425 + 1) / 2 = 1538 at the top, the added 1 rounding the odd half up.
    const QPoint expected(twipsToPixels((1000 * 15 - 12000) / 2), twipsToPixels((700 * 15 - 7425 + 1) / 2));
    // One pixel of slack, because 1538 twips is about 102.5 pixels and cannot be met exactly.
    EXPECT_LE(std::abs(win().pos().x() - expected.x()), 1);
    EXPECT_LE(std::abs(win().pos().y() - expected.y()), 1);
    EXPECT_FALSE(win().menus().mnuFileWinposMain->isChecked());
    EXPECT_FALSE(win().menus().mnuFileWinposPrvu->isChecked());
    EXPECT_TRUE(win().menus().mnuFileHiColor->isChecked());
    EXPECT_TRUE(win().toolbar()->highColor());
}

TEST_F(AppTest, RememberedSizeBelowTheStandardOpensStandardAtTheStoredPlace)
{
    store("WinposMain", "1");
    store("MainLeft", "300");
    store("MainTop", "450");
    // Only the width is below the standard 12000; the height of 8000 is above 7425. Both are still
    // replaced, so width and height are judged as a pair while the stored corner is kept.
    store("MainWidth", "9000");
    store("MainHeight", "8000");
    ASSERT_TRUE(start());
    EXPECT_EQ(win().geometryTwips(), QRect(300, 450, 12000, 7425));
    EXPECT_TRUE(win().menus().mnuFileWinposMain->isChecked());
}

TEST_F(AppTest, RememberedPlacementIsRestoredAndSavedAgain)
{
    store("WinposMain", "1");
    store("MainLeft", "600");
    store("MainTop", "900");
    store("MainWidth", "13500");
    store("MainHeight", "9000");
    ASSERT_TRUE(start());
    EXPECT_EQ(win().geometryTwips(), QRect(600, 900, 13500, 9000));
    // 10 and 20 pixels are 150 and 300 twips, so the stored corner must go from (600, 900) to
    // (750, 1200).
    win().move(win().pos() + QPoint(10, 20));
    exitProgram();
    EXPECT_EQ(stored("WinposMain"), "1");
    EXPECT_EQ(stored("MainLeft"), "750");
    EXPECT_EQ(stored("MainTop"), "1200");
    EXPECT_EQ(stored("MainWidth"), "13500");
    EXPECT_EQ(stored("HighColor"), "1");
}

TEST_F(AppTest, ExitWithoutRememberingStoresTheStandardSize)
{
    ASSERT_TRUE(start());
    // 900 x 600 pixels is 13500 x 9000 twips. With the remember tick off, this size must not reach
    // the store.
    win().resize(900, 600);
    exitProgram();
    EXPECT_EQ(stored("WinposMain"), "0");
    EXPECT_EQ(stored("MainWidth"), "12000");
    EXPECT_EQ(stored("MainHeight"), "7425");
    EXPECT_EQ(stored("HighColor"), "1");
}

TEST_F(AppTest, ExitWhileMinimisedKeepsTheStoredPlacement)
{
    store("WinposMain", "1");
    store("MainLeft", "600");
    store("MainTop", "900");
    store("MainWidth", "13500");
    store("MainHeight", "9000");
    ASSERT_TRUE(start());
    // Changing the colour setting gives exit something new to write. The final "0" proves that
    // saving ran and left out only the placement.
    win().menus().mnuFileHiColor->trigger();
    win().showMinimized();
    // Had the window stayed at its normal size, exit could save the same numbers and the test
    // would prove nothing.
    ASSERT_TRUE(win().isMinimized());
    exitProgram();
    EXPECT_EQ(stored("MainLeft"), "600");
    EXPECT_EQ(stored("MainTop"), "900");
    EXPECT_EQ(stored("MainWidth"), "13500");
    EXPECT_EQ(stored("MainHeight"), "9000");
    EXPECT_EQ(stored("HighColor"), "0");
}

TEST_F(AppTest, MainWindowCommandTicksWithItsMessageAndStoresNothing)
{
    ASSERT_TRUE(start());
    win().menus().mnuFileWinposMain->trigger();
    EXPECT_TRUE(win().menus().mnuFileWinposMain->isChecked());
    // ASSERT guards the index on the next line, which needs one message to be there.
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    const Message m = fakes.prompt.messages[0];
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_EQ(m.title, "For your information...");
    EXPECT_EQ(m.text, "Your main window postition and size settings will be saved when you exit the program and "
                      "restored at next startup.\r\n\r\nTo revert to the program's default window size (centered "
                      "on your screen) click this menu option again to remove the checkmark.\r\n\r\n(Note: A "
                      "'minimized' window's settings will not be saved when you exit the program.)");
    // Ticking the command changes only the menu; the store is still empty until exit.
    EXPECT_TRUE(stored("WinposMain").isEmpty());
}

TEST_F(AppTest, MainWindowCommandAsksBeforeRestoringTheDefault)
{
    store("WinposMain", "1");
    store("MainLeft", "600");
    store("MainTop", "900");
    store("MainWidth", "13500");
    store("MainHeight", "9000");
    ASSERT_TRUE(start());

    // Triggering a checkable QAction flips its tick before the handler runs, so after Cancel the
    // tick has to be put back. The stored placement must also be untouched.
    fakes.prompt.answer(MsgAnswer::Cancel);
    win().menus().mnuFileWinposMain->trigger();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    const Message m = fakes.prompt.messages[0];
    EXPECT_EQ(m.icon, MsgIcon::Question);
    EXPECT_EQ(m.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(m.title, "Please confirm action...");
    EXPECT_EQ(m.text, "The 'default' window position and size will be restored ...\r\n\r\nPlease click the OK "
                      "button if you want to proceed with this action.");
    EXPECT_TRUE(win().menus().mnuFileWinposMain->isChecked());
    EXPECT_EQ(stored("MainWidth"), "13500");

    // OK writes the defaults at once, without waiting for exit. Left 1500 and top 1538 are the
    // centred position for the 1000 x 700 work area.
    fakes.prompt.answer(MsgAnswer::Ok);
    win().menus().mnuFileWinposMain->trigger();
    EXPECT_FALSE(win().menus().mnuFileWinposMain->isChecked());
    EXPECT_EQ(stored("WinposMain"), "0");
    EXPECT_EQ(stored("MainWidth"), "12000");
    EXPECT_EQ(stored("MainHeight"), "7425");
    EXPECT_EQ(stored("MainLeft"), "1500");
    EXPECT_EQ(stored("MainTop"), "1538");
    EXPECT_EQ(win().geometryTwips().size(), QSize(12000, 7425));
}

TEST_F(AppTest, PreviewWindowCommandMessages)
{
    ASSERT_TRUE(start());
    win().menus().mnuFileWinposPrvu->trigger();
    EXPECT_TRUE(win().menus().mnuFileWinposPrvu->isChecked());
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "For your information...");
    EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(fakes.prompt.messages[0].text,
              "Your Print Preview window postition and size settings will be saved the next time you display "
              "and re-size that window.\r\n\r\nTo revert to the Print Preview's default window size (maximized "
              "on your screen) click this menu option again to remove the checkmark.\r\n\r\n(Note: A "
              "'minimized' Print Preview window's settings will not be saved.)");
    EXPECT_TRUE(stored("WinposPrvu").isEmpty());

    win().menus().mnuFileWinposPrvu->trigger(); // the fake answers OK
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_EQ(fakes.prompt.messages[1].title, "Please confirm action...");
    EXPECT_EQ(fakes.prompt.messages[1].icon, MsgIcon::Question);
    EXPECT_EQ(fakes.prompt.messages[1].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(fakes.prompt.messages[1].text,
              "The 'default' Print Preview window position and size will be restored then next time it is "
              "displayed...\r\n\r\nPlease click the OK button if you want to confirm this action.");
    EXPECT_FALSE(win().menus().mnuFileWinposPrvu->isChecked());
    EXPECT_EQ(stored("WinposPrvu"), "0");
    EXPECT_EQ(stored("PrvuLeft"), "0");
    EXPECT_EQ(stored("PrvuTop"), "0");
    // The width is only checked for being present, while the tick, left and top are all expected
    // to be "0".
    EXPECT_FALSE(stored("PrvuWidth").isEmpty());
}

TEST_F(AppTest, HighColorCommandSwitchesTheGradientsAtOnce)
{
    ASSERT_TRUE(start());
    win().menus().mnuFileHiColor->trigger();
    EXPECT_FALSE(win().menus().mnuFileHiColor->isChecked());
    EXPECT_FALSE(state.highColor);
    EXPECT_FALSE(win().toolbar()->highColor());
    // The switch reaches the shared state and the toolbar immediately, but the store is not
    // written by the command itself.
    EXPECT_TRUE(stored("HighColor").isEmpty());
    win().menus().mnuFileHiColor->trigger();
    EXPECT_TRUE(win().toolbar()->highColor());
}

TEST_F(AppTest, StoredLowColorStartsUnticked)
{
    // A stored "0" must win over the default, which is on when nothing is stored.
    store("HighColor", "0");
    ASSERT_TRUE(start());
    EXPECT_FALSE(win().menus().mnuFileHiColor->isChecked());
    EXPECT_FALSE(win().toolbar()->highColor());
}

TEST_F(AppTest, PreviewTickIsForgottenUnlessThePreviewStoresIt)
{
    ASSERT_TRUE(start());
    win().menus().mnuFileWinposPrvu->trigger();
    ASSERT_TRUE(win().menus().mnuFileWinposPrvu->isChecked());
    exitProgram();
    // The first window has to go before the second start(), so that the new tick can come only
    // from stored values. The preview was not opened in between, so nothing kept the tick.
    window.reset();
    ASSERT_TRUE(start());
    EXPECT_FALSE(win().menus().mnuFileWinposPrvu->isChecked());
}

TEST_F(AppTest, SmallWorkAreaKeepsTheTopAtZero)
{
    // The replacement must be in place before start(), which asks for the work area when it
    // centres the window.
    ctx.workArea = [] { return QRect(0, 0, 600, 400); };
    ASSERT_TRUE(start());
    // Centring would give a negative top, as 400 * 15 - 7425 = -1425 twips, so it is held at 0.
    // The left edge is not held: (9000 - 12000) / 2 = -1500 twips puts it at -100 pixels.
    EXPECT_EQ(win().pos().y(), 0);
    EXPECT_EQ(win().pos().x(), twipsToPixels((600 * 15 - 12000) / 2));
}
