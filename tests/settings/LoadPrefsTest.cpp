/*
 * Checks how start-up preferences and the recent file list get from the INI file into
 * ProcessState, and which repaired values go back to disk. The fixture points the state at a
 * temporary program folder, which also fixes the settings path, so that must happen before
 * loading. A test then writes an INI file, runs LoadPrefs with fake services, and inspects the
 * state, the file's bytes and the prompt's messages. The last tests call ReadRecentFiles directly,
 * without any services.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "common/ProcessState.h"
#include "settings/IniFile.h"
#include "settings/LoadPrefs.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace rs;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A new fixture object is made for each test, so folder, fakes and state start fresh there. Loops
// inside one test share them and must reset what matters.
class LoadPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { state.setProgramFolder(dir.path()); }

    QString writeIni(const QByteArray& bytes) { return dir.write(S("Reelshlf.ini"), bytes); }
    void load() { LoadPrefs(state, fakes.services()); }
    // Reads from disk instead of from the state, so it shows whether a repaired value was really
    // written back.
    QString iniValue(const char* section, const char* key)
    {
        return ReadIniKey(S(section), S(key), state.settingsPath);
    }

    test::TempFolder dir;
    test::FakeServices fakes;
    ProcessState state;
};

} // namespace

TEST_F(LoadPrefsTest, WithoutASettingsFileEverythingIsDefault)
{
    // Old values are planted first, so the checks below prove that loading clears them and does
    // not merely leave them alone.
    state.autoload = true;
    state.recentFiles[0] = S("/old/file.mdb");
    load();
    const Prefs& p = state.prefs;
    EXPECT_EQ(p.version, QString());
    EXPECT_TRUE(p.showToolTips);
    EXPECT_EQ(p.zoom, 0);
    EXPECT_EQ(p.sortField, QString());
    EXPECT_EQ(p.searchField, QString());
    EXPECT_EQ(p.criterion, QString());
    EXPECT_EQ(p.fontName, S("Times New Roman"));
    EXPECT_EQ(p.fontSize, 12.0);
    EXPECT_EQ(p.fontWeight, S("Normal"));
    // The saved font fields mirror the current ones after loading, here and when a font is read
    // from the file.
    EXPECT_EQ(p.savedFontName, S("Times New Roman"));
    EXPECT_EQ(p.savedFontSize, 12.0);
    EXPECT_EQ(p.savedFontWeight, S("Normal"));
    // The drive is the first two characters of the program folder, whatever they are: C: for a
    // path on drive C, but /t for one under /tmp.
    EXPECT_EQ(p.defaultDrive, dir.path().left(2));
    EXPECT_EQ(p.defaultDir, dir.path());
    // The printer is three parts joined by commas, so two bare commas mean that all three are
    // empty.
    EXPECT_EQ(p.printer, S(",,"));
    EXPECT_EQ(p.paperSize, 0);
    EXPECT_EQ(p.firstPageTopMargin, 1);
    EXPECT_EQ(p.reportStyle, 0);
    EXPECT_EQ(p.userName, QString());
    EXPECT_FALSE(p.printUserName);
    EXPECT_FALSE(state.autoload);
    for (const QString& entry : state.recentFiles)
        EXPECT_EQ(entry, QString());
    // Start-up runs on defaults and neither creates the file nor complains.
    EXPECT_FALSE(QFile::exists(state.settingsPath));
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
}

TEST_F(LoadPrefsTest, EachKeyFallsBackOnBadValues)
{
    // The check is a function because each row looks at different fields. An empty prefs text
    // stands for a missing key, which may differ from a bad value: paper size is 0 when missing
    // but 1 when negative.
    struct Case {
        const char* what;
        QByteArray prefs; // lines of section "Prefs"
        std::function<void(const ProcessState&)> check;
    };
    // Numbers are read from the start of the text, so "2 pages" gives zoom 2 and "abc" gives 0,
    // while a number too large for 16 bits gives 3. The top margin rounds halves to the even
    // neighbour and is then raised to at least 1: 1.5 and 2.5 both give 2, and 0.5 rounds to 0 and
    // ends as 1. Report styles other than 0, 1 and 2 become 0. A truth value is a word such as
    // True or a number such as -1; other text gives the key's own default.
    const Case cases[] = {
        {"dver kept", "dver=1.4", [](const ProcessState& s) { EXPECT_EQ(s.prefs.version, S("1.4")); }},
        {"dtips False", "dtips=False", [](const ProcessState& s) { EXPECT_FALSE(s.prefs.showToolTips); }},
        {"dtips 0", "dtips=0", [](const ProcessState& s) { EXPECT_FALSE(s.prefs.showToolTips); }},
        {"dtips not a truth value", "dtips=maybe", [](const ProcessState& s) { EXPECT_TRUE(s.prefs.showToolTips); }},
        {"dzoom 4", "dzoom=4", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 4); }},
        {"dzoom empty", "dzoom=", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 0); }},
        {"dzoom text", "dzoom=abc", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 0); }},
        {"dzoom leading number", "dzoom=2 pages", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 2); }},
        {"dzoom beyond 16 bits", "dzoom=99999", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 3); }},
        {"dzoom below 16 bits", "dzoom=-40000", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 3); }},
        {"dzoom beyond a double", "dzoom=1e400", [](const ProcessState& s) { EXPECT_EQ(s.prefs.zoom, 3); }},
        {"dsort trimmed", "dsort='  Star(s)  '",
         [](const ProcessState& s) { EXPECT_EQ(s.prefs.sortField, S("Star(s)")); }},
        {"dsrch trimmed", "dsrch=\" Notes \"",
         [](const ProcessState& s) { EXPECT_EQ(s.prefs.searchField, S("Notes")); }},
        {"dcrit", "dcrit=Starts with", [](const ProcessState& s) { EXPECT_EQ(s.prefs.criterion, S("Starts with")); }},
        {"report font read", "dfont=Arial\r\ndsize=10.5\r\ndbold=Bold",
         [](const ProcessState& s) {
             EXPECT_EQ(s.prefs.fontName, S("Arial"));
             EXPECT_EQ(s.prefs.fontSize, 10.5);
             EXPECT_EQ(s.prefs.fontWeight, S("Bold"));
             EXPECT_EQ(s.prefs.savedFontName, S("Arial"));
             EXPECT_EQ(s.prefs.savedFontSize, 10.5);
             EXPECT_EQ(s.prefs.savedFontWeight, S("Bold"));
         }},
        {"empty dfont resets size and weight", "dfont=\r\ndsize=20\r\ndbold=Bold",
         [](const ProcessState& s) {
             // An empty font name discards the whole font setting: the stored size 20 and Bold are
             // ignored, although both are valid.
             EXPECT_EQ(s.prefs.fontName, S("Times New Roman"));
             EXPECT_EQ(s.prefs.fontSize, 12.0);
             EXPECT_EQ(s.prefs.fontWeight, S("Normal"));
             EXPECT_EQ(s.prefs.savedFontWeight, S("Normal"));
         }},
        // Sizes under 8 points are the report frame's to raise; the settings keep what was written.
        {"dsize not a size", "dfont=Arial\r\ndsize=big",
         [](const ProcessState& s) {
             // Once a font name is given, an unusable size becomes 0, not the default 12. Text, a
             // blank and an overflowing 1e400 all end this way, while -4 and 6.5 pass through
             // unchanged.
             EXPECT_EQ(s.prefs.fontSize, 0.0);
             EXPECT_EQ(s.prefs.savedFontSize, 0.0);
             EXPECT_EQ(s.prefs.fontWeight, S("Normal"));
         }},
        {"dsize blank", "dfont=Arial\r\ndsize=", [](const ProcessState& s) { EXPECT_EQ(s.prefs.fontSize, 0.0); }},
        {"dsize negative", "dfont=Arial\r\ndsize=-4", [](const ProcessState& s) { EXPECT_EQ(s.prefs.fontSize, -4.0); }},
        {"dsize small", "dfont=Arial\r\ndsize=6.5", [](const ProcessState& s) { EXPECT_EQ(s.prefs.fontSize, 6.5); }},
        {"dsize beyond a double", "dfont=Arial\r\ndsize=1e400",
         [](const ProcessState& s) { EXPECT_EQ(s.prefs.fontSize, 0.0); }},
        {"dpgsz 9", "dpgsz=9", [](const ProcessState& s) { EXPECT_EQ(s.prefs.paperSize, 9); }},
        {"dpgsz negative", "dpgsz=-5", [](const ProcessState& s) { EXPECT_EQ(s.prefs.paperSize, 1); }},
        {"dpgsz missing", "", [](const ProcessState& s) { EXPECT_EQ(s.prefs.paperSize, 0); }},
        {"dmrg1 1.5", "dmrg1=1.5", [](const ProcessState& s) { EXPECT_EQ(s.prefs.firstPageTopMargin, 2); }},
        {"dmrg1 2.5", "dmrg1=2.5", [](const ProcessState& s) { EXPECT_EQ(s.prefs.firstPageTopMargin, 2); }},
        {"dmrg1 3", "dmrg1=3", [](const ProcessState& s) { EXPECT_EQ(s.prefs.firstPageTopMargin, 3); }},
        {"dmrg1 0", "dmrg1=0", [](const ProcessState& s) { EXPECT_EQ(s.prefs.firstPageTopMargin, 1); }},
        {"dmrg1 0.5", "dmrg1=0.5", [](const ProcessState& s) { EXPECT_EQ(s.prefs.firstPageTopMargin, 1); }},
        {"dmrg1 negative", "dmrg1=-3", [](const ProcessState& s) { EXPECT_EQ(s.prefs.firstPageTopMargin, 1); }},
        {"dstyl 1", "dstyl=1", [](const ProcessState& s) { EXPECT_EQ(s.prefs.reportStyle, 1); }},
        {"dstyl 2", "dstyl=2", [](const ProcessState& s) { EXPECT_EQ(s.prefs.reportStyle, 2); }},
        {"dstyl 5", "dstyl=5", [](const ProcessState& s) { EXPECT_EQ(s.prefs.reportStyle, 0); }},
        {"dstyl -1", "dstyl=-1", [](const ProcessState& s) { EXPECT_EQ(s.prefs.reportStyle, 0); }},
        {"dnam1", "dnam1=Pat Doe", [](const ProcessState& s) { EXPECT_EQ(s.prefs.userName, S("Pat Doe")); }},
        {"dftr True", "dftr=True", [](const ProcessState& s) { EXPECT_TRUE(s.prefs.printUserName); }},
        {"dftr -1", "dftr=-1", [](const ProcessState& s) { EXPECT_TRUE(s.prefs.printUserName); }},
        {"dftr not a truth value", "dftr=yes", [](const ProcessState& s) { EXPECT_FALSE(s.prefs.printUserName); }},
    };
    for (const Case& c : cases) {
        // The check functions do not know which row they belong to, so the trace adds its name to
        // any failure.
        SCOPED_TRACE(c.what);
        writeIni("[Prefs]\r\n" + c.prefs + "\r\n[Files]\r\nautol=False\r\n");
        // SetUp runs once for the whole table. A new state drops the previous row's values, and
        // with them the program folder, which must be set again before loading.
        state = ProcessState();
        state.setProgramFolder(dir.path());
        load();
        c.check(state);
    }
}

TEST_F(LoadPrefsTest, AutoloadFollowsFilesSection)
{
    struct Case {
        const char* value;
        bool expected;
    };
    // The number -1 counts as true. Unknown words and a blank turn autoload off.
    const Case cases[] = {{"True", true}, {"-1", true}, {"False", false}, {"nope", false}, {"", false}};
    for (const Case& c : cases) {
        writeIni(QByteArray("[Files]\r\nautol=") + c.value + "\r\n1recf=/m/a.mdb\r\n");
        // Starting from the opposite value proves that loading assigned the flag.
        state.autoload = !c.expected;
        load();
        EXPECT_EQ(state.autoload, c.expected) << c.value;
        EXPECT_EQ(state.recentFiles[0], S("/m/a.mdb"));
    }
}

TEST_F(LoadPrefsTest, LongDriveIsCutAndWrittenBack)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("data")));
    const QString data = dir.file(S("data"));
    // The drive keeps its first two characters, so C:\Movies becomes C:. The data folder has to
    // exist, or the fallback to the program folder would hide what is tested here.
    writeIni("[Prefs]\r\nddrv=C:\\Movies\r\nddir=" + data.toLocal8Bit() + "\r\n");
    load();
    EXPECT_EQ(state.prefs.defaultDrive, S("C:"));
    EXPECT_EQ(state.prefs.defaultDir, data);
    EXPECT_EQ(iniValue("Prefs", "ddrv"), S("C:"));
    // The repair rewrites the ddrv line where it stands and leaves ddir behind it.
    EXPECT_TRUE(dir.read(S("Reelshlf.ini")).startsWith("[Prefs]\r\nddrv=C:\r\nddir="));
}

TEST_F(LoadPrefsTest, DefaultDataFolderFallsBackToTheProgramFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("gone")));
    // Creating the folder and removing it again gives a well-formed path that is known not to
    // exist.
    const QByteArray gone = dir.file(S("gone")).toLocal8Bit();
    ASSERT_TRUE(QDir(dir.path()).rmdir(S("gone")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("data")));
    const QByteArray data = dir.file(S("data")).toLocal8Bit();
    const QString program = dir.path();
    struct Case {
        const char* what;
        QByteArray lines;
        QString drive;
        QString folder;
    };
    // A blank in either setting resets both drive and folder to the program folder's. A folder
    // that is named but does not exist resets the folder alone, and D: is kept. The quoted blank
    // survives the INI reader, so the loader itself has to recognise it as empty. The last row
    // names the settings file just written, so a test for mere existence would wrongly accept it.
    const Case cases[] = {
        {"both set", "ddrv=D:\r\nddir=" + data, S("D:"), QString::fromLocal8Bit(data)},
        {"folder deleted since", "ddrv=D:\r\nddir=" + gone, S("D:"), program},
        {"blank folder", "ddrv=D:\r\nddir=", program.left(2), program},
        {"blank drive ignores the folder", "ddrv=\r\nddir=" + data, program.left(2), program},
        {"drive of blanks", "ddrv=' '\r\nddir=" + data, program.left(2), program},
        {"a file is not a folder", "ddrv=D:\r\nddir=" + program.toLocal8Bit() + "/Reelshlf.ini", S("D:"), program},
    };
    for (const Case& c : cases) {
        writeIni("[Prefs]\r\n" + c.lines + "\r\n");
        // The state carries over from row to row, so each load has to overwrite both fields.
        load();
        EXPECT_EQ(state.prefs.defaultDrive, c.drive) << c.what;
        EXPECT_EQ(state.prefs.defaultDir, c.folder) << c.what;
    }
}

TEST_F(LoadPrefsTest, MissingPrinterIsTakenFromThePlatformAndWrittenBack)
{
    struct Case {
        const char* what;
        const char* stored;
        QString defaultDevice;
        const char* expected;
    };
    // 0, a blank and two bare commas all count as no printer chosen, and the platform's default is
    // looked up instead.
    const Case cases[] = {
        {"0 without a printer", "0", QString(), ",,"},
        {"blank without a printer", "", QString(), ",,"},
        {"none with a printer", ",,", S("Office Laser"), "Office Laser,winspool,LPT1:"},
        {"0 with a printer", "0", S("Office Laser"), "Office Laser,winspool,LPT1:"},
        {"a printer the platform cannot describe", "", S("Ghost"), ",,"},
    };
    for (const Case& c : cases) {
        writeIni(QByteArray("[Prefs]\r\ndprtr=") + c.stored + "\r\n");
        // For Ghost the list stays empty although it is named as the default, so there is a name
        // but no description to go with it.
        fakes.printers.list =
            c.defaultDevice.isEmpty() || c.defaultDevice == S("Ghost") ? QStringList() : QStringList{c.defaultDevice};
        fakes.printers.defaultName = c.defaultDevice;
        load();
        EXPECT_EQ(state.prefs.printer, S(c.expected)) << c.what;
        // The result is stored even when no printer was found, so 0 in the file turns into two
        // bare commas.
        EXPECT_EQ(iniValue("Prefs", "dprtr"), S(c.expected)) << c.what;
    }
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
}

TEST_F(LoadPrefsTest, PrinterDescriptionIsJoinedAndTrimmed)
{
    fakes.printers.list = QStringList{S("PDF")};
    fakes.printers.defaultName = S("PDF");
    // The blanks sit at the outer ends of the joined text, before PDF and after the last slash, so
    // trimming once after joining removes both.
    fakes.printers.ids.insert(S("PDF"), PrinterId{S(" PDF"), S("cups"), S("cups-pdf:/ ")});
    writeIni("[Prefs]\r\ndprtr=\r\n");
    load();
    EXPECT_EQ(state.prefs.printer, S("PDF,cups,cups-pdf:/"));
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), QByteArray("[Prefs]\r\ndprtr=PDF,cups,cups-pdf:/\r\n"));
}

TEST_F(LoadPrefsTest, ChosenPrinterIsKeptAndFileLeftAlone)
{
    // Nothing here needs a repair on disk: the printer is set and the drive already has two
    // characters. The missing ddir falls back in memory without being added to the file.
    const QByteArray ini = "[Prefs]\r\ndprtr=  Epson,drv,USB1  \r\nddrv=D:\r\n[Files]\r\nautol=True\r\n";
    writeIni(ini);
    fakes.printers.list = QStringList{S("Office Laser")};
    fakes.printers.defaultName = S("Office Laser");
    load();
    EXPECT_EQ(state.prefs.printer, S("Epson,drv,USB1"));
    // Identical bytes show that the blanks around the printer were trimmed in memory only.
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), ini);
}

TEST_F(LoadPrefsTest, FailedWriteBackIsReportedAndStartUpGoesOn)
{
    // Each repair that cannot be written back shows the message once; the repaired value applies.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    // Two values need repair, the long drive and the printer 0, so two failed writes and two
    // messages are expected.
    const QString ini = writeIni("[Prefs]\r\nddrv=C:\\Movies\r\ndprtr=0\r\n");
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
    load();
    // With no ddir in the file, the drive ends as the program folder's and not as C:, even though
    // cutting it was tried first.
    EXPECT_EQ(state.prefs.defaultDrive, dir.path().left(2));
    EXPECT_EQ(state.prefs.printer, S(",,"));
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_EQ(fakes.prompt.messages[0].title, S("DATA NOT SAVED"));
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ReadRecentFiles, ClosesGapsInStoredOrder)
{
    test::TempFolder dir;
    ProcessState state;
    state.setProgramFolder(dir.path());
    // The first and third entries are empty or blank. The quotes carry blanks past the INI reader,
    // so the list code has to trim the second path itself.
    dir.write(S("Reelshlf.ini"), "[Files]\r\nautol=True\r\n1recf=\r\n2recf=\"  /m/second.mdb \"\r\n3recf=  \r\n"
                                 "4recf=/m/fourth.mdb\r\n");
    // All four slots are filled beforehand, so the two unused ones must be cleared and not just
    // skipped.
    state.recentFiles = {S("x"), S("y"), S("z"), S("w")};
    state.autoload = true;
    // The result is the number of paths kept: the second and fourth entries move up to slots 0 and
    // 1 in their stored order.
    EXPECT_EQ(ReadRecentFiles(state), 2);
    EXPECT_EQ(state.recentFiles[0], S("/m/second.mdb"));
    EXPECT_EQ(state.recentFiles[1], S("/m/fourth.mdb"));
    EXPECT_EQ(state.recentFiles[2], QString());
    EXPECT_EQ(state.recentFiles[3], QString());
    EXPECT_TRUE(state.autoload);
}

TEST(ReadRecentFiles, NoSettingsFileMeansNoListAndNoAutoload)
{
    test::TempFolder dir;
    ProcessState state;
    state.setProgramFolder(dir.path());
    // The round without a file has to come first, because the empty file written in the second
    // round stays in the folder. Both are treated as having no settings.
    for (const bool zeroLength : {false, true}) {
        if (zeroLength)
            dir.write(S("Reelshlf.ini"), "");
        // The first round cleared these values, so they are planted again; otherwise the second
        // round would pass without doing anything.
        state.recentFiles = {S("x"), S("y"), S("z"), S("w")};
        state.autoload = true;
        EXPECT_EQ(ReadRecentFiles(state), 0);
        // With no settings to read, the flag is forced off, whereas the test above keeps it on
        // when a list exists.
        EXPECT_FALSE(state.autoload);
        for (const QString& entry : state.recentFiles)
            EXPECT_EQ(entry, QString());
    }
}
