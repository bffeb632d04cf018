// Tools → Database utilities in the catalogue program: closing and reopening the current file,
// the messages, and the finish, with a recording main window.

#include "EngineTestSupport.h"
#include "Fakes.h"
#include "MaintenanceSupport.h"
#include "RecordingHost.h"
#include "commands/DataFileCommands.h"
#include "commands/ui/MaintenanceCommands.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"
#include "maintenance/UtilitiesMenuHost.h"
#include "maintenance/ui/frmDBUtil.h"

#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// Passes on the host's tag until a test sets forcedTag, so a test can play out a failed close
// without making a real one fail. It holds the host by reference, so the host has to outlive it.
class RecordingMenu final : public UtilitiesMenuHost {
public:
    explicit RecordingMenu(RecordingHost& host) : m_host(host) {}
    QString utilitiesTag() const override { return forcedTag.isEmpty() ? m_host.utilitiesTag : forcedTag; }
    QString forcedTag; // a close that failed with this error number
    void bringToFront() override {}

private:
    RecordingHost& m_host;
};

// Members are built in the order they are declared and later ones keep or take references to
// earlier ones: host uses state, menu uses host, files uses nearly all of them. Moving a member up
// can hand out a reference to something not yet built.
struct Fixture {
    FakeServices fakes;
    TempFolder dir;
    TempFolder program;
    Engine engine;
    ProcessState state;
    RecordingHost host{state};
    RecordingMenu menu{host};
    DataSource data1{engine};
    DataSource dcCats{engine};
    DataSource dcMedia{engine};
    DataFileCommands files{state, fakes.services(), engine, data1, dcCats, dcMedia, host, host, host};
    QString path;

    Fixture()
    {
        state.setProgramFolder(program.path());
        state.prefs.defaultDir = dir.path();
        path = makeCatalogue(dir, QStringLiteral("Movies.mdb"), generatedRows(2000));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // Cuts 2000 titles down to RecIDs 1 to 5. Unless auto-vacuum is on, SQLite keeps the
        // emptied pages in the file, which gives a compaction something to remove.
        sqlite3_exec(db, "DELETE FROM Recordings WHERE RecID > 5", nullptr, nullptr, nullptr);
        // Closed before the engine opens the file, so that this plain connection cannot hold it
        // when a command needs it alone.
        sqlite3_close(db);
        files.OpenFile(path);
        state.currentFile = path;
        // Opening the file may already have recorded calls and messages; clearing them leaves the
        // tests with only what the command under test causes.
        host.calls.clear();
        host.holdItMessages.clear();
    }

    // One host fills three of the four roles, so calls made through different roles land in the
    // same list and their order can be checked.
    MaintenanceCommands commands()
    {
        return MaintenanceCommands(state, fakes.services(), engine, files,
                                   MaintenanceCommands::Roles{host, host, host, menu});
    }

    // The user picks name in the dialog, confirming the close of the open file.
    void pick(const QString& name)
    {
        // The script runs later, when the command shows its dialog, so name is captured by value
        // and pick must come before the command.
        fakes.dialogs.script([this, name](QDialog& d) {
            // The cast is unchecked: the script only fits a command whose next dialog is a
            // frmDBUtil.
            auto& dialog = static_cast<frmDBUtil&>(d);
            dialog.show();
            dialog.selectFile(name);
            // The button is found by its object name, and findChild gives null if that name
            // changes. click() runs directly connected slots before it returns, so result() below
            // sees their effect.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdDBUtil_0"))->click();
            return dialog.result();
        });
    }
};

TEST(MaintenanceCommands, CompactsTheOpenFileAndOpensItAgain)
{
    Fixture f;
    // Measured before the command, because the file at this path is replaced by a smaller one. %L1
    // groups digits by locale, so 1234 reads 1,234 in an English one, while the compacted size
    // below is expected without grouping.
    const QString oldKb = QStringLiteral("%L1").arg(qRound(QFileInfo(f.path).size() / 1024.0));
    f.pick(QStringLiteral("Movies.mdb"));
    f.commands().mnuToolsUtilCompact();
    EXPECT_EQ(f.fakes.dialogs.shown, QStringList{QStringLiteral("frmDBUtil")});
    ASSERT_EQ(f.fakes.prompt.messages.size(), 2);
    EXPECT_EQ(f.fakes.prompt.messages[0].title, QStringLiteral("File must be closed..."));
    const Message& done = f.fakes.prompt.messages[1];
    EXPECT_EQ(done.title, QStringLiteral("COMPACT complete!"));
    EXPECT_EQ(done.icon, MsgIcon::Information);
    EXPECT_EQ(done.text, QStringLiteral("The file --- ") + f.path
                             + QStringLiteral("\r\nhas been successfully processed.\r\n\r\n\tOriginal size  =  ")
                             + oldKb + QStringLiteral("KB\r\n\tCompacted size  =  ")
                             + QString::number(qRound(QFileInfo(f.path).size() / 1024.0))
                             + QStringLiteral("KB\r\n\r\nThe file will now be reopened for your use."));
    EXPECT_EQ(f.host.holdItMessages, QStringList{QStringLiteral("\r\nCompacting the data file:\r\n") + f.path
                                                 + QStringLiteral("\r\n\r\nDO NOT INTERRUPT!")});
    // Only the last four calls are compared, so whatever the close recorded earlier does not
    // matter, but the order of these four does.
    EXPECT_EQ(f.host.calls.mid(f.host.calls.size() - 4),
              (QStringList{QStringLiteral("ProgInit(1)"), QStringLiteral("applyPreferredSort"),
                           QStringLiteral("focusGrid"), QStringLiteral("EnableMenus")}));
    EXPECT_EQ(f.host.fileAtProgInit, f.path);
    EXPECT_EQ(f.state.currentFile, f.path);
    // The five titles the fixture kept, read through the data source after the reopening.
    EXPECT_EQ(f.data1.recordset()->recordCount(), 5);
    EXPECT_EQ(f.host.statusText, QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid"));
    EXPECT_TRUE(f.host.utilitiesTag.isEmpty());
    EXPECT_FALSE(f.host.busyCursor);
    // filesIn lists hidden files too, so a working file left in the folder would fail this.
    EXPECT_EQ(filesIn(f.dir.path()), QStringList{QStringLiteral("Movies.mdb")});
}

TEST(MaintenanceCommands, AFailedCloseAbortsBeforeAnyWork)
{
    Fixture f;
    // The close itself is not made to fail; the command only sees this error number, which must
    // come back in the message text.
    f.menu.forcedTag = QStringLiteral("3045");
    // The lambda keeps the QFile local, so it is closed again before the command runs.
    const QByteArray before = [&] {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    f.pick(QStringLiteral("Movies.mdb"));
    f.commands().mnuToolsUtilRepair();
    ASSERT_EQ(f.fakes.prompt.messages.size(), 2);
    const Message& m = f.fakes.prompt.messages[1];
    EXPECT_EQ(m.title, QStringLiteral("Aborting procedure..."));
    // Only the beginning is compared, which leaves the wording of the error description after the
    // number open.
    EXPECT_TRUE(
        m.text.startsWith(QStringLiteral("Unable to close the currently opened file:\r\n") + f.path
                          + QStringLiteral("\r\n\r\nThis procedure requires EXCLUSIVE use of the file ... please "
                                           "investigate the error shown and try again.\r\nError #3045 - ")));
    // The runs that get to work post such a message; none here shows that the work did not start.
    EXPECT_TRUE(f.host.holdItMessages.isEmpty());
    EXPECT_TRUE(f.state.currentFile.isEmpty());
    EXPECT_EQ(f.host.calls.last(), QStringLiteral("EnableMenus"));
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), before);
}

// Another file than the open one: the open file stays as it is; a repair answered No ends there.
TEST(MaintenanceCommands, RepairsAnotherFileWithoutTouchingTheOpenOne)
{
    Fixture f;
    // Forty titles against the five of the open file, so the count at the end tells which of the
    // two is open.
    makeCatalogue(f.dir, QStringLiteral("Other.mdb"), generatedRows(40));
    f.pick(QStringLiteral("Other.mdb"));
    // No file has to be closed, so this answer goes to the first prompt, File Repaired, and turns
    // down the compaction.
    f.fakes.prompt.answer(MsgAnswer::No);
    f.commands().mnuToolsUtilRepair();
    ASSERT_EQ(f.fakes.prompt.messages.size(), 2);
    EXPECT_EQ(f.fakes.prompt.messages[0].title, QStringLiteral("File Repaired"));
    EXPECT_EQ(f.fakes.prompt.messages[1].title, QStringLiteral("REPAIR complete!"));
    // The full text is compared: unlike after a compaction, there are no sizes and no word of
    // reopening.
    EXPECT_EQ(f.fakes.prompt.messages[1].text, QStringLiteral("The file --- ") + f.dir.file(QStringLiteral("Other.mdb"))
                                                   + QStringLiteral("\r\nhas been successfully processed."));
    EXPECT_EQ(f.state.currentFile, f.path);
    EXPECT_EQ(f.data1.recordset()->recordCount(), 5);
}

// A repair whose compaction then fails: the warning, and the file is not reopened.
TEST(MaintenanceCommands, ARepairWhoseCompactionFailsWarnsAndDoesNotReopen)
{
    Fixture f;
    f.pick(QStringLiteral("Movies.mdb"));
    // The compaction's working copy is a folder: it cannot be made.
    QDir(f.dir.path()).mkdir(QStringLiteral("~tmpdata.mdb"));
    // Answers are used up in the order they are queued, so these two must match the order of the
    // prompts.
    f.fakes.prompt.answer(MsgAnswer::Ok);  // close the open file
    f.fakes.prompt.answer(MsgAnswer::Yes); // compact after the repair
    f.commands().mnuToolsUtilRepair();
    QStringList titles;
    for (const Message& m : f.fakes.prompt.messages)
        titles << m.title;
    // The compaction's own File error comes first, then the closing warning takes the place of
    // REPAIR complete!.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("File must be closed..."), QStringLiteral("File Repaired"),
                                   QStringLiteral("File error"), QStringLiteral("Errors were reported...")}));
    EXPECT_EQ(f.fakes.prompt.messages.last().text,
              QStringLiteral("The file --- ") + f.path
                  + QStringLiteral(
                      "\r\nwas successfully repaired but the subsequent 'Compact file' procedure failed."
                      "\r\n\r\nYou may need to run this procedure again if the file fails to open properly "
                      "within the Reelshelf application."));
    // The last message is taken because the repair step may have posted its own before it.
    EXPECT_EQ(f.host.holdItMessages.last(), QStringLiteral("Compacting the REPAIRed data file:\r\n") + f.path
                                                + QStringLiteral("\r\n\r\nDO NOT INTERRUPT!"));
    EXPECT_TRUE(f.state.currentFile.isEmpty());
    // A null and an empty QString compare equal, so this holds for either.
    EXPECT_EQ(f.host.fileAtProgInit, QString());
    // Read from the file itself: the failed compaction cost none of the repaired titles.
    EXPECT_EQ(titleRows(f.path).size(), 5);
}

} // namespace
