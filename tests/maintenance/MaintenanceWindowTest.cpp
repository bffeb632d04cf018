// Tools → Database utilities through the real main window, offscreen.

#include "AppFixture.h"
#include "app/MainMenus.h"
#include "browse/ui/BrowsePanel.h"
#include "engine/Schema.h"
#include "maintenance/ui/frmDBUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;

namespace {

// The working directory belongs to the whole process and a compaction leaves it at the program
// folder, so each test saves it and puts it back for the next.
class MaintenanceWindow : public test::AppTest {
protected:
    void SetUp() override
    {
        m_savedCwd = QDir::currentPath();
        // Has to be in the program folder before start() brings the program up.
        createCatalogueFile(program.file(QStringLiteral("RSstruc.rsd")));
        ASSERT_TRUE(start());
        win().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win()));
        // Drops messages from the start, so that tests compare only their own.
        fakes.prompt.messages.clear();
    }
    // GoogleTest calls this even when an assertion in SetUp fails, which is why the directory is
    // saved there first.
    void TearDown() override { QDir::setCurrent(m_savedCwd); }

    // The user picks name in the dialog's folder and starts.
    void pick(const QString& folder, const QString& name)
    {
        // Runs only when the menu command opens its dialog, after pick has returned, so both
        // strings are captured by value.
        onModal = [folder, name](QDialog& d) {
            auto& dialog = static_cast<frmDBUtil&>(d);
            dialog.show();
            dialog.setFolder(folder);
            dialog.selectFile(name);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdDBUtil_0"))->click();
        };
    }

private:
    QString m_savedCwd;
};

TEST_F(MaintenanceWindow, CompactingTheOpenFileReopensItWithItsTitles)
{
    const QString path = catalogue(QStringLiteral("Movies.mdb"), 40);
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // Leaves 30 of the 40 titles, the number the label must show after the reopening.
        sqlite3_exec(db, "DELETE FROM Recordings WHERE RecID > 30", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The answer is queued first because trigger() runs the whole command, file choice included,
    // before it returns.
    fakes.files.answer(path);
    win().menus().mnuFileOpen->trigger();
    // Without an open file the command would have nothing to close, and the checks below would
    // prove nothing.
    ASSERT_EQ(state.currentFile, path);
    fakes.prompt.messages.clear();

    pick(QFileInfo(path).absolutePath(), QStringLiteral("Movies.mdb"));
    win().menus().mnuToolsUtilCompact->trigger();
    EXPECT_EQ(modalRuns.last(), QStringLiteral("frmDBUtil"));
    EXPECT_EQ(messageTitles(),
              (QStringList{QStringLiteral("File must be closed..."), QStringLiteral("COMPACT complete!")}));
    EXPECT_EQ(state.currentFile, path);
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: ") + path);
    EXPECT_EQ(win().browse()->recordCountLabel(), QStringLiteral("Records in file: 30"));
    EXPECT_EQ(win().utilitiesTag(), QString());
    EXPECT_EQ(QDir::currentPath(), QFileInfo(state.programFolder).absoluteFilePath());
    // The compaction's working copy must be gone once it has taken the catalogue's place.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath() + QStringLiteral("/~tmpdata.mdb")));
}

TEST_F(MaintenanceWindow, AFailedRepairLeavesNoFileOpen)
{
    const QString path = catalogue(QStringLiteral("Movies.mdb"), 10);
    fakes.files.answer(path);
    win().menus().mnuFileOpen->trigger();
    ASSERT_EQ(state.currentFile, path);
    fakes.prompt.messages.clear();
    // Another program is in the middle of a change to the file.
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    // BEGIN IMMEDIATE takes the write lock at once and keeps it until the ROLLBACK, so the repair
    // meets a file it cannot have to itself.
    sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM Recordings WHERE RecID = 1;", nullptr, nullptr, nullptr);

    pick(QFileInfo(path).absolutePath(), QStringLiteral("Movies.mdb"));
    win().menus().mnuToolsUtilRepair->trigger();
    // Undone only after the repair has returned, so the lock covers the whole attempt.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The program's own close succeeds here; it is the repair that fails, and no completion
    // message follows.
    EXPECT_EQ(messageTitles(),
              (QStringList{QStringLiteral("File must be closed..."), QStringLiteral("File Repair Failed")}));
    // The file was closed for the repair and is not reopened after the failure, so the caption
    // falls back to none.
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(win().fileLoadedCaption(), QStringLiteral("File loaded: (none)"));
}

} // namespace
