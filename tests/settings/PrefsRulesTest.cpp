/*
 * Checks the preference rules without opening a dialog: writing a choice to the settings file,
 * putting it into effect, deciding whether Cancel restores the font, and handling margin text and
 * paper codes. One sample choice feeds both the save and the assign tests, which shows where the
 * two treat the same entry differently. Save tests compare file bytes, so key order, line ends and
 * number format all count. Failures are observed through a prompt that records messages.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "settings/PaperSizeNames.h"
#include "settings/PrefsRules.h"

#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// Holds just two of the keys a save writes, and has [Files] between two other sections. A save
// must therefore update dsize where it stands and insert new lines in the middle of the file, not
// only at its end.
const QByteArray kBefore = "[Prefs]\r\n"
                           "dstod=0\r\n"
                           "dsize=11\r\n"
                           "[Files]\r\n"
                           "1recf=C:\\Videos\\Mine.mdb\r\n"
                           "[Sorts]\r\n"
                           "nbr=0\r\n"
                           "0=Video Title01\r\n";

// Several entries are deliberately untidy: spaces around the printer and the user name, and an
// inch mark on the margin. The tests rely on these to show what gets trimmed and when.
PrefsChoice sampleChoice()
{
    PrefsChoice c;
    c.showToolTips = false;
    c.autoload = true;
    c.zoom = 4;
    c.sortField = QStringLiteral("Star(s)");
    c.searchField = QStringLiteral("Notes");
    c.criterion = QStringLiteral("Starts with");
    c.drive = QStringLiteral("/t");
    c.folder = QStringLiteral("/tmp/videos");
    c.font = ReportFont{QStringLiteral("DejaVu Serif"), 10.5, QStringLiteral("Bold")};
    c.printer = QStringLiteral("  Laser,lpd,/dev/lp0  ");
    c.paperSize = 9;
    c.margin = QStringLiteral("1.5\"");
    c.style = 2;
    c.userName = QStringLiteral(" Pat's Videos ");
    c.printUserName = true;
    return c;
}

} // namespace

// Every key in its order, in the sections the settings file already has; other keys stay put.
TEST(PrefsSaveTest, WritesEveryKeyInOrderByteForByte)
{
    TempFolder folder;
    const QString ini = folder.write(QStringLiteral("Reelshlf.ini"), kBefore);
    ScriptedPrompt prompt;
    ASSERT_TRUE(SavePrefsChoice(sampleChoice(), ini, prompt));

    // dsize keeps its place near the top and only its value changes, while missing keys are added
    // at the end of their section in writing order. The printer loses its outer spaces and the
    // margin its inch mark, but the user name is written with its spaces.
    const QByteArray expected = "[Prefs]\r\n"
                                "dstod=0\r\n"
                                "dsize=10.5\r\n"
                                "dver="
                                + QByteArray::number(RS_VERSION_MAJOR) + "." + QByteArray::number(RS_VERSION_MINOR)
                                + "\r\n"
                                  "dtips=False\r\n"
                                  "dzoom=4\r\n"
                                  "dsort=Star(s)\r\n"
                                  "dsrch=Notes\r\n"
                                  "dcrit=Starts with\r\n"
                                  "ddrv=/t\r\n"
                                  "ddir=/tmp/videos\r\n"
                                  "dfont=DejaVu Serif\r\n"
                                  "dbold=Bold\r\n"
                                  "dprtr=Laser,lpd,/dev/lp0\r\n"
                                  "dpgsz=9\r\n"
                                  "dmrg1=1.5\r\n"
                                  "dstyl=2\r\n"
                                  "dnam1= Pat's Videos \r\n"
                                  "dftr=True\r\n"
                                  "[Files]\r\n"
                                  "1recf=C:\\Videos\\Mine.mdb\r\n"
                                  "autol=True\r\n"
                                  "[Sorts]\r\n"
                                  "nbr=0\r\n"
                                  "0=Video Title01\r\n";
    EXPECT_EQ(folder.read(QStringLiteral("Reelshlf.ini")), expected);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// Into a file without the sections: each section is made where its first key is written.
TEST(PrefsSaveTest, EmptyFileGetsSectionsInWritingOrder)
{
    TempFolder folder;
    const QString ini = folder.write(QStringLiteral("Reelshlf.ini"), QByteArray());
    ScriptedPrompt prompt;
    PrefsChoice c = sampleChoice();
    // Style 7 is out of range and must be written as 0. The margin has no inch mark this time and
    // has to save just as well, and a whole font size must come out as 12 with no decimals.
    c.style = 7;
    c.margin = QStringLiteral("2");
    c.font.size = 12;
    ASSERT_TRUE(SavePrefsChoice(c, ini, prompt));
    const QByteArray bytes = folder.read(QStringLiteral("Reelshlf.ini"));
    const QByteArray head = "[Prefs]\r\ndver=";
    EXPECT_TRUE(bytes.startsWith(head)) << bytes.constData();
    EXPECT_TRUE(bytes.contains("dtips=False\r\ndzoom=4\r\n")) << bytes.constData();
    // With no dsize line to update, the key lands at its own place in the writing order, between
    // dbold and dprtr. In the test above it stayed where the file already had it.
    EXPECT_TRUE(bytes.contains("dbold=Bold\r\ndsize=12\r\ndprtr=")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("dmrg1=2\r\ndstyl=0\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("dftr=True\r\n[Files]\r\nautol=True\r\n")) << bytes.constData();
}

TEST(PrefsSaveTest, FailedWriteStopsAndReports)
{
    TempFolder folder;
    // None of these folders is created, so the file cannot be written. One message, although a
    // save writes many keys, shows that it gives up at the first failure.
    const QString ini = folder.file(QStringLiteral("no/such/folder/Reelshlf.ini"));
    ScriptedPrompt prompt;
    EXPECT_FALSE(SavePrefsChoice(sampleChoice(), ini, prompt));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].title, "DATA NOT SAVED");
}

TEST(AssignNewPrefsTest, PutsTheChoiceIntoEffect)
{
    struct Case {
        const char* margin;
        int effect;
    } cases[] = {{"1.5\"", 2}, {"2.5", 2}, {"3", 3}, {"0.4", 0}, {"1.51", 2}};
    // The effective margin is a whole number with halves going to the even neighbour: 1.5 and 2.5
    // both give 2, while 1.51 rounds up to 2 and 0.4 down to 0. Ordinary rounding up of halves
    // would turn 2.5 into 3 and fail here.
    for (const Case& k : cases) {
        Prefs p;
        // Autoload is returned through its own argument because it is not part of Prefs. It starts
        // false so that the true in the sample has to be copied.
        bool autoload = false;
        PrefsChoice c = sampleChoice();
        c.margin = QString::fromLatin1(k.margin);
        AssignNewPrefs(c, p, autoload);
        EXPECT_EQ(p.firstPageTopMargin, k.effect) << k.margin;
        EXPECT_TRUE(autoload);
        EXPECT_FALSE(p.showToolTips);
        EXPECT_EQ(p.zoom, 4);
        EXPECT_EQ(p.sortField, "Star(s)");
        EXPECT_EQ(p.searchField, "Notes");
        EXPECT_EQ(p.criterion, "Starts with");
        EXPECT_EQ(p.defaultDrive, "/t");
        EXPECT_EQ(p.defaultDir, "/tmp/videos");
        EXPECT_EQ(p.printer, "Laser,lpd,/dev/lp0");
        EXPECT_EQ(p.fontName, "DejaVu Serif");
        EXPECT_EQ(p.fontSize, 10.5);
        EXPECT_EQ(p.fontWeight, "Bold");
        EXPECT_EQ(p.paperSize, 9);
        EXPECT_EQ(p.reportStyle, 2);
        // The user name is trimmed for the running program, although saving the same choice keeps
        // its outer spaces in the file.
        EXPECT_EQ(p.userName, "Pat's Videos");
        EXPECT_TRUE(p.printUserName);
    }
}

// Cancel puts the font at opening back when any of name, size or weight changed.
TEST(PrefsCancelTest, ComparesNameSizeAndWeight)
{
    // Each case after the first differs from this font in exactly one part, so leaving any part
    // out of the comparison fails a case. The 12.5 entry also fails if sizes are compared as whole
    // numbers.
    const ReportFont opening{QStringLiteral("Times New Roman"), 12, QStringLiteral("Normal")};
    struct Case {
        ReportFont running;
        bool restores;
    } cases[] = {
        {opening, false},
        {{QStringLiteral("Arial"), 12, QStringLiteral("Normal")}, true},
        {{QStringLiteral("Times New Roman"), 14, QStringLiteral("Normal")}, true},
        {{QStringLiteral("Times New Roman"), 12, QStringLiteral("Bold")}, true},
        {{QStringLiteral("Times New Roman"), 12.5, QStringLiteral("Normal")}, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(cancelRestoresFont(opening, k.running), k.restores) << k.running.name.toStdString() << k.running.size;
}

TEST(PrefsMarginTest, KeysAndText)
{
    // The first argument is the text already in the box. A point is accepted only if that text has
    // none yet, digits are accepted and letters refused. Character 8 is backspace, which must pass
    // or the user could not delete.
    EXPECT_TRUE(marginKeyAccepted(QStringLiteral("1"), QLatin1Char('.')));
    EXPECT_FALSE(marginKeyAccepted(QStringLiteral("1.5"), QLatin1Char('.')));
    EXPECT_FALSE(marginKeyAccepted(QStringLiteral("1"), QLatin1Char('a')));
    EXPECT_TRUE(marginKeyAccepted(QStringLiteral("1.5"), QLatin1Char('7')));
    EXPECT_TRUE(marginKeyAccepted(QStringLiteral("1.5"), QChar(8)));
    // The text is read as a number and written back with an inch mark, so the trailing zero of
    // 1.50 disappears and text without a number becomes 0.
    EXPECT_EQ(marginText(QStringLiteral("1.50\"")), "1.5\"");
    EXPECT_EQ(marginText(QStringLiteral("abc")), "0\"");
    EXPECT_EQ(marginText(2), "2\"");
}

TEST(PaperSizeTest, TableAndUsableCodes)
{
    const auto& table = GetPaperSizes();
    // The count follows from the codes: 1 to 68 without the unnamed 48 and 49 makes 66, and 256
    // makes 67. Because of these gaps, a code cannot serve as a position in the table.
    ASSERT_EQ(table.size(), 67);
    EXPECT_EQ(table.first().name, "Letter 8 1/2 x 11 in");
    EXPECT_EQ(paperSizeName(9), "A4 210 x 297 mm");
    // The doubled backslash puts a real backslash followed by digits into the name. The table
    // keeps it as plain text, so it must match character for character.
    EXPECT_EQ(paperSizeName(22), "Envelope #12 4 \\276 x 11");
    EXPECT_EQ(paperSizeName(56), "Letter Extra Transverse 9\\275 x 12 in");
    EXPECT_EQ(paperSizeName(68), "A3 Extra Transverse 322 x 445 mm");
    EXPECT_EQ(paperSizeName(256), "Custom");
    EXPECT_TRUE(paperSizeName(48).isEmpty());
    EXPECT_TRUE(paperSizeName(49).isEmpty());
    // Codes below 1, or above 68 other than 256, fall back to 1, the Letter size. The pairs 68 and
    // 69, and 255 and 256, pin both edges of the gap.
    struct {
        int code, usable;
    } cases[] = {{0, 1}, {-3, 1}, {69, 1}, {255, 1}, {256, 256}, {68, 68}, {9, 9}};
    for (const auto& k : cases)
        EXPECT_EQ(usablePaperCode(k.code), k.usable) << k.code;
}
