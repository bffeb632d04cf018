/*
 * Runs the program's start-up through the AppTest fixture and checks what it may show on the way:
 * the tip window and the messages about colour depth. Each test sets its inputs first (ini values,
 * TIPOFDAY.TXT, depth.bits, queued answers) and then calls start(), since both checks happen
 * inside that call. Tip windows reach the test through the onModal callback, and modalRuns keeps
 * the names of the dialogs that ran. Message boxes go to fakes.prompt instead, which replies from
 * the queued answers and keeps each message for the checks that follow.
 */
#include "AppFixture.h"
#include "PrintQt.h"

#include "app/frmTip.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace rs;
using namespace rs::test;

namespace {

QString tipText(QDialog& d) { return d.findChild<QLabel*>("lblTipText")->text(); }

} // namespace

TEST_F(AppTest, TipOfTheDayShowsAtStartupWhenAsked)
{
    setIni("Prefs", "dstod", "1");
    program.write("TIPOFDAY.TXT", "The only tip.\r\n");
    QStringList seen;
    onModal = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Tip of the Day");
        EXPECT_EQ(d.findChild<QLabel*>("lblHeading")->text(), "Did you know...");
        EXPECT_TRUE(d.findChild<QCheckBox*>("chkLoadTipsAtStartup")->isChecked());
        EXPECT_EQ(d.findChild<QPushButton*>("cmdNextTip")->text(), "&Next Tip");
        EXPECT_EQ(d.findChild<QCheckBox*>("chkLoadTipsAtStartup")->text(), "&Show Tips at Startup");
        seen << tipText(d);
        // With one line in the file, Next Tip wraps round to that same line, so the text is read
        // twice and must be equal both times.
        d.findChild<QPushButton*>("cmdNextTip")->click();
        seen << tipText(d);
    };
    ASSERT_TRUE(start());
    EXPECT_EQ(modalRuns, QStringList({"frmTip"}));
    EXPECT_EQ(seen, QStringList({"The only tip.", "The only tip."}));
}

TEST_F(AppTest, BlankTipsLineShowsAnEmptyTip)
{
    setIni("Prefs", "dstod", "1");
    program.write("TIPOFDAY.TXT", "first\n\nthird\n");
    ctx.random = [] { return 0.5; }; // 3 * 0.5 -> tip 2, the blank line
    // A starting value that no tip has, so a callback that never ran can't pass for an empty tip.
    QString shown = "unset";
    onModal = [&](QDialog& d) { shown = tipText(d); };
    ASSERT_TRUE(start());
    EXPECT_EQ(shown, "");
}

TEST_F(AppTest, BlankChoiceIsWrittenAsOneAndShowsTheTip)
{
    // A blank value counts as yes, and start-up writes the "1" back to the ini.
    setIni("Prefs", "dstod", "");
    program.write("TIPOFDAY.TXT", "tip\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(ini("Prefs", "dstod"), "1");
    EXPECT_EQ(modalRuns, QStringList({"frmTip"}));
}

TEST_F(AppTest, UntickingShowTipsStoresZeroAndTheNextStartShowsNone)
{
    setIni("Prefs", "dstod", "1");
    program.write("TIPOFDAY.TXT", "tip\n");
    // The box starts ticked, so one click unticks it; "0" must be in the ini by the time start()
    // returns.
    onModal = [&](QDialog& d) { d.findChild<QCheckBox*>("chkLoadTipsAtStartup")->click(); };
    ASSERT_TRUE(start());
    EXPECT_EQ(ini("Prefs", "dstod"), "0");
    // The second start needs a fresh window and an empty modalRuns, or the first run's "frmTip"
    // would still be in the list. The ini keeps its "0" across the restart.
    exitProgram();
    window.reset();
    modalRuns.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(modalRuns.isEmpty());
}

TEST_F(AppTest, NoTipsFileMeansNoTipWindow)
{
    setIni("Prefs", "dstod", "1");
    ASSERT_TRUE(start());
    EXPECT_TRUE(modalRuns.isEmpty());
    // The menu command must hold back the window too, not just the start-up check.
    win().menus().mnuHelpTip->trigger();
    EXPECT_TRUE(modalRuns.isEmpty());
}

TEST_F(AppTest, HelpMenuTipGoesOnFromTheLastTipShown)
{
    program.write("TIPOFDAY.TXT", "one\ntwo\nthree\n");
    QStringList seen;
    onModal = [&](QDialog& d) {
        seen << tipText(d);
        d.findChild<QPushButton*>("cmdNextTip")->click();
        seen << tipText(d);
    };
    ASSERT_TRUE(start());
    win().menus().mnuHelpTip->trigger();
    win().menus().mnuHelpTip->trigger();
    // Four entries make two visits of two readings each, both from the menu, so start() itself
    // shows no tip here. The first visit reads "one" and steps to "two"; the second opens at
    // "two", where the first stopped, and steps to "three".
    EXPECT_EQ(seen, QStringList({"one", "two", "two", "three"}));
}

// The colour check at the end of start-up, by bits per pixel, high-colour tick and "dloclr".
struct ColorCase {
    int bits;
    bool highColor;
    const char* dloclr;
    // Replies in the order the messages appear; an empty list goes with cases that ask no
    // question.
    std::vector<MsgAnswer> answers;
    std::vector<const char*> titles;
    const char* dloclrAfter;
    bool highColorAfter;
};

class ColorCheck : public AppTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorCheck, AsksAndRemembers)
{
    const ColorCase c = GetParam();
    depth.bits = c.bits;
    store("HighColor", c.highColor ? "1" : "0");
    setIni("Prefs", "dloclr", QString::fromLatin1(c.dloclr));
    // The questions come up inside start(), so their answers must be queued before it.
    for (MsgAnswer a : c.answers)
        fakes.prompt.answer(a);
    ASSERT_TRUE(start());
    QStringList expected;
    for (const char* t : c.titles)
        expected << QString::fromLatin1(t);
    EXPECT_EQ(messageTitles(), expected);
    EXPECT_EQ(ini("Prefs", "dloclr"), QString::fromLatin1(c.dloclrAfter));
    EXPECT_EQ(win().menus().mnuFileHiColor->isChecked(), c.highColorAfter);
}

// At 4 bits the warning appears even with "dloclr" at "0", and the value becomes "1". At 8 bits a
// blank value still asks; Yes unticks high colour, while No brings a second question whose answer
// is stored as "1" or "0". 15 bits asks as 8 does, but 16 and 24 stay silent, as does 8 bits with
// "dloclr" at "0" or the tick off.
INSTANTIATE_TEST_SUITE_P(
    Depths, ColorCheck,
    ::testing::Values(
        ColorCase{4, true, "0", {}, {"Color settings too low..."}, "1", true},
        ColorCase{8, true, "", {MsgAnswer::Yes}, {"Please note..."}, "1", false},
        ColorCase{8, true, "1", {MsgAnswer::No, MsgAnswer::No}, {"Please note...", "Remind you later?"}, "0", true},
        ColorCase{15, true, "1", {MsgAnswer::No, MsgAnswer::Yes}, {"Please note...", "Remind you later?"}, "1", true},
        ColorCase{8, true, "0", {}, {}, "0", true}, ColorCase{8, false, "1", {}, {}, "1", false},
        ColorCase{16, true, "1", {}, {}, "1", true}, ColorCase{24, true, "1", {}, {}, "1", true}));

TEST_F(AppTest, ColorMessagesAreExact)
{
    depth.bits = 4;
    ASSERT_TRUE(start());
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(fakes.prompt.messages[0].text,
              "Your system is currently set to display only 16 colors...\r\n\r\nReelshelf requires a color "
              "setting of AT LEAST 256 colors for satisfactory display of text and graphics.  It is strongly "
              "recommended that you exit the program and increase the Windows 'Display Colors' setting (high "
              "[16 bit] - or better is suggested.)");

    // Restart with no old messages, so index 0 is again the first one shown. The 4-bit start
    // leaves "dloclr" at "1", as the first ColorCase shows, so the 8-bit start asks.
    exitProgram();
    window.reset();
    fakes.prompt.messages.clear();
    depth.bits = 8;
    // No to the first question is what brings up the reminder question checked below.
    fakes.prompt.answer(MsgAnswer::No);
    ASSERT_TRUE(start());
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    const Message ask = fakes.prompt.messages[0];
    EXPECT_EQ(ask.icon, MsgIcon::Information);
    EXPECT_EQ(ask.buttons, MsgButtons::YesNo);
    EXPECT_EQ(ask.text,
              "Your system is currently set to display 256 colors...\r\n\r\nIf you find parts of the program's "
              "screens hard to read you can improve their quality by UN-MARKING the 'File | Use high-color "
              "display settings' menu option. (You can also increase your Windows color depth setting, if you "
              "prefer.)\r\n\r\nWould you like me to lower the program's color display setting for you?");
    const Message remind = fakes.prompt.messages[1];
    EXPECT_EQ(remind.icon, MsgIcon::Question);
    EXPECT_EQ(remind.buttons, MsgButtons::YesNo);
    EXPECT_EQ(remind.text, "If you don't plan to change the 'high-color' setting at this time would you like me to "
                           "remind you of this at your next program startup?");
}
