/*
 * Checks the settings file in the source tree that ships with the program. The list sections and
 * line endings are read straight from that file, through ReadIniKey or as raw bytes. The defaults
 * are checked by running LoadPrefs on a temporary copy and comparing the resulting Prefs, so the
 * file in the source tree is not written to.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "common/ProcessState.h"
#include "common/VbConvert.h"
#include "settings/IniFile.h"
#include "settings/LoadPrefs.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rs;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString shippedIni() { return test::sourceDir() + S("/resources/Reelshlf.ini"); }

QByteArray shippedBytes() { return test::readFileBytes(shippedIni()); }

// Entries "0".."nbr" of a list section, as the main window reads them.
QStringList listSection(const QString& section)
{
    // The stored number is the last index, not the count, so the loop includes it: nbr=5 reads
    // entries 0 to 5, which makes six.
    const int n = static_cast<int>(Val(ReadIniKey(section, S("nbr"), shippedIni())));
    QStringList entries;
    for (int i = 0; i <= n; ++i)
        entries << ReadIniKey(section, QString::number(i), shippedIni());
    return entries;
}

} // namespace

TEST(ShippedIni, SortsListsTheSixSortFields)
{
    // Stops here with the path in the message if the file could not be read, instead of failing on
    // each key.
    ASSERT_FALSE(shippedBytes().isEmpty()) << shippedIni().toStdString();
    EXPECT_EQ(ReadIniKey(S("Sorts"), S("nbr"), shippedIni()), S("5"));
    // The two closing digits belong to the entry. They run from 01 here but from 00 in Srch0, so
    // the two lists cannot share one expectation.
    const QStringList expected{S("Video Title01"), S("Star(s)02"),  S("Category Type03"),
                               S("Media Type04"),  S("Volume #05"), S("Location06")};
    EXPECT_EQ(listSection(S("Sorts")), expected);
}

TEST(ShippedIni, Srch0ListsTheSevenSearchFields)
{
    EXPECT_EQ(ReadIniKey(S("Srch0"), S("nbr"), shippedIni()), S("6"));
    const QStringList expected{S("Video Title00"), S("Star(s)01"),  S("Category Type02"), S("Media Type03"),
                               S("Volume #04"),    S("Location05"), S("Notes06")};
    EXPECT_EQ(listSection(S("Srch0")), expected);
}

TEST(ShippedIni, EveryLineEndsWithCrLf)
{
    const QByteArray bytes = shippedBytes();
    // Also fails for an empty file, which the loop below would pass without a single check.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n') {
            // The test on i comes first because a line feed at byte 0 has no byte before it to
            // look at.
            ASSERT_TRUE(i > 0 && bytes.at(i - 1) == '\r') << "byte " << i;
        }
    }
}

TEST(ShippedIni, StartsTheProgramWithSensibleDefaults)
{
    test::TempFolder dir;
    dir.write(S("Reelshlf.ini"), shippedBytes());
    ProcessState state;
    state.setProgramFolder(dir.path());
    test::FakeServices fakes;
    LoadPrefs(state, fakes.services());
    const Prefs& p = state.prefs;
    EXPECT_EQ(p.version, S("1.4"));
    EXPECT_TRUE(p.showToolTips);
    EXPECT_EQ(p.zoom, 3);
    EXPECT_EQ(p.sortField, S("Video Title"));
    EXPECT_EQ(p.searchField, S("Video Title"));
    EXPECT_EQ(p.criterion, S("Contains"));
    EXPECT_EQ(p.fontName, S("Times New Roman"));
    EXPECT_EQ(p.fontSize, 12.0);
    EXPECT_EQ(p.fontWeight, S("Normal"));
    // The expected path is this run's temporary folder, which the shipped file cannot contain, so
    // the value has to come from the program folder.
    EXPECT_EQ(p.defaultDir, dir.path());
    EXPECT_EQ(p.printer, S(",,"));
    EXPECT_EQ(p.paperSize, 1);
    EXPECT_EQ(p.firstPageTopMargin, 1);
    EXPECT_EQ(p.reportStyle, 2);
    EXPECT_FALSE(p.printUserName);
    EXPECT_FALSE(state.autoload);
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dstod"), state.settingsPath), S("1"));
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dloclr"), state.settingsPath), S("1"));
    for (const QString& entry : state.recentFiles)
        EXPECT_EQ(entry, QString());
    // Without a printer the stored ",," is written back as it was: the file is unchanged.
    EXPECT_EQ(dir.read(S("Reelshlf.ini")), shippedBytes());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
}
