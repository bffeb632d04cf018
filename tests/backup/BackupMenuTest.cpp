// The catalogue program's "&Backup/Restore data files..." command.
#include "AppFixture.h"

#include <QFileInfo>

using namespace rs;
using namespace rs::test;

TEST_F(AppTest, BackupCommandAbortsWhenTheUtilityIsMissing)
{
    const QString path = catalogue("movies.mdb", 2);
    // These settings make start() open the catalogue itself, which the currentFile check at the
    // end relies on.
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    // Removed after start() and before the command, so the utility is missing when the menu item
    // is triggered, yet the item stays enabled.
    QFile::remove(state.programFolder + QStringLiteral("/RsBackup"));
    // Drops anything said during start-up, so that message 0 comes from the command.
    fakes.prompt.messages.clear();
    ASSERT_TRUE(win().menus().mnuToolsBkup->isEnabled());
    EXPECT_EQ(win().menus().mnuToolsBkup->objectName(), QStringLiteral("mnuToolsBkup"));
    win().menus().mnuToolsBkup->trigger();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Aborting procedure..."));
    EXPECT_EQ(fakes.prompt.messages[0].text, QStringLiteral("The Backup/Restore utility program - ")
                                                 + state.programFolder + QStringLiteral("/RsBackup - was not found."));
    // Refusing means nothing was launched and the catalogue stays open on the same file.
    EXPECT_TRUE(fakes.shell.programs.isEmpty());
    EXPECT_EQ(state.currentFile, path);
}

TEST_F(AppTest, BackupCommandStartsTheUtilityThenClosesTheCatalogueProgram)
{
    const QString path = catalogue("movies.mdb", 2);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    // A stub is enough, because the launch goes to fakes.shell, which records the path.
    program.write(QStringLiteral("RsBackup"), "#!/bin/sh\n");
    fakes.prompt.messages.clear();
    win().menus().mnuToolsBkup->trigger();
    // No answer is queued, and the launch below shows that the fake's reply lets the command go
    // on.
    ASSERT_FALSE(fakes.prompt.messages.isEmpty());
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Important notice..."));
    EXPECT_EQ(fakes.shell.programs, QStringList({state.programFolder + QStringLiteral("/RsBackup")}));
    // Closed the ordinary way: the open file went into the recent-files list.
    EXPECT_FALSE(win().isVisible());
    EXPECT_TRUE(ini("Files", "1recf").endsWith(QStringLiteral("movies.mdb")));
}
