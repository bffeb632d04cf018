/*
 * Runs placeSettingsFile over a fake program folder and a fake home to pin down which settings
 * file a start uses. A writable, unmarked program folder keeps its own file. A shared folder,
 * marked as such or not writable, gives the user a copy of the settings and of the sample
 * catalogue, made once and then left alone. Layout builds the folders afresh in each test; the
 * checks then read the returned placement and the files on disk.
 */
#include "TempFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace rs {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The copy is expected to change autol and 1recf, while dzoom shows that the other settings come
// across unchanged.
const QByteArray kShipped = "[Prefs]\r\ndzoom=3\r\n[Files]\r\nautol=False\r\n1recf=\r\n2recf=\r\n";

struct Layout {
    test::TempFolder program;
    test::TempFolder home;
    // Declared after home because its initialiser calls home.file(). The folders are only named
    // here, so a test can tell from their existence whether placement created anything.
    UserFolders user{home.file(S("config/Reelshelf")), home.file(S("data/Reelshelf"))};
    Layout()
    {
        program.write(S("Reelshlf.ini"), kShipped);
        program.write(S("Sample.mdb"), "sample catalogue bytes");
    }
    // The marker makes the folder count as shared although the test user can write to it.
    void markShared() const { program.write(S(kSharedFolderMarker), "shared\n"); }
};

TEST(SettingsPlacement, WritableProgramFolderKeepsItsOwnFile)
{
    Layout l;
    const SettingsPlacement p = placeSettingsFile(l.program.path(), l.user, true);
    EXPECT_EQ(p.settingsPath, l.program.file(S("Reelshlf.ini")));
    EXPECT_FALSE(p.perUser);
    EXPECT_FALSE(QFileInfo::exists(l.user.config));
    EXPECT_FALSE(QFileInfo::exists(l.user.data));
}

TEST(SettingsPlacement, SharedFolderGivesTheUserACopyWithTheSampleToOpen)
{
    Layout l;
    l.markShared();
    const SettingsPlacement p = placeSettingsFile(l.program.path(), l.user, true);
    const QString own = l.user.config + S("/Reelshlf.ini");
    const QString sample = l.user.data + S("/Sample.mdb");
    EXPECT_EQ(p.settingsPath, own);
    EXPECT_TRUE(p.perUser);
    EXPECT_TRUE(p.createdNow);
    EXPECT_EQ(ReadIniKey(S("Files"), S("1recf"), own), sample);
    EXPECT_EQ(ReadIniKey(S("Files"), S("autol"), own), S("True"));
    EXPECT_EQ(ReadIniKey(S("Prefs"), S("dzoom"), own), S("3"));
    QFile copy(sample);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("sample catalogue bytes"));
    EXPECT_TRUE(QFileInfo(sample).isWritable());
    // The shipped file is left as it was.
    EXPECT_EQ(l.program.read(S("Reelshlf.ini")), kShipped);
}

TEST(SettingsPlacement, LaterStartsUseTheUsersCopyAsItIs)
{
    Layout l;
    l.markShared();
    placeSettingsFile(l.program.path(), l.user, true);
    const QString own = l.user.config + S("/Reelshlf.ini");
    // With the sample gone and the settings replaced, a second round of copying would show: the
    // sample would be back or 1recf would point to it.
    QFile::remove(l.user.data + S("/Sample.mdb"));
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Files]\r\n1recf=/srv/mine.mdb\r\n");
    f.close();

    const SettingsPlacement p = placeSettingsFile(l.program.path(), l.user, true);
    EXPECT_EQ(p.settingsPath, own);
    EXPECT_FALSE(p.createdNow);
    EXPECT_EQ(ReadIniKey(S("Files"), S("1recf"), own), S("/srv/mine.mdb"));
    EXPECT_FALSE(QFileInfo::exists(l.user.data + S("/Sample.mdb"))); // not copied again
}

TEST(SettingsPlacement, AReadingProgramCreatesNothing)
{
    Layout l;
    l.markShared();
    const SettingsPlacement p = placeSettingsFile(l.program.path(), l.user, false);
    EXPECT_EQ(p.settingsPath, l.program.file(S("Reelshlf.ini")));
    EXPECT_FALSE(p.perUser);
    EXPECT_FALSE(QFileInfo::exists(l.user.config));
    EXPECT_FALSE(QFileInfo::exists(l.user.data));
}

TEST(SettingsPlacement, WithoutASampleTheCopyIsThePlainShippedFile)
{
    Layout l;
    l.markShared();
    QFile::remove(l.program.file(S("Sample.mdb")));
    const SettingsPlacement p = placeSettingsFile(l.program.path(), l.user, true);
    EXPECT_TRUE(p.createdNow);
    EXPECT_EQ(ReadIniKey(S("Files"), S("autol"), p.settingsPath), S("False"));
    // Qt compares a null string equal to an empty one, so this accepts either.
    EXPECT_EQ(ReadIniKey(S("Files"), S("1recf"), p.settingsPath), QString());
}

// Run again as an unprivileged user: a program folder the user cannot write is shared too.
TEST(SettingsPlacement, ReadOnlyProgramFolderIsShared)
{
    Layout l;
    QFile::setPermissions(l.program.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Asked while the permissions are reduced: an administrator can still write there, and then
    // the case cannot be tested.
    const bool writable = QFileInfo(l.program.path()).isWritable();
    const SettingsPlacement p = placeSettingsFile(l.program.path(), l.user, true);
    // Restored before GTEST_SKIP, which returns from the test at once and would leave the folder
    // locked.
    QFile::setPermissions(l.program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        GTEST_SKIP() << "this user writes any folder; the unprivileged run covers it";
    EXPECT_TRUE(p.perUser);
    EXPECT_EQ(p.settingsPath, l.user.config + S("/Reelshlf.ini"));
}

} // namespace
} // namespace rs
