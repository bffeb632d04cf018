/*
 * Drives the backup and restore window without a user, over temporary folders and fake dialogs.
 * The settings file names the data folder, which fills the list of default files; a backup writes
 * them to a zip and records its path in that settings file, and the restore tab lists the zip and
 * unpacks it below a separate root. Dialog answers have to be queued in the fakes before the call
 * that asks, and what the window said is read back from the recorded messages afterwards. Archives
 * are checked with the external zip and unzip tools, so the window's own reader is not the only
 * judge of what it wrote.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "ZipFixtures.h"
#include "backup/ui/frmBakup.h"
#include "common/ui/frmHelp.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// A program folder with a settings file naming a data folder of two catalogues, and a restore root.
class BackupWindow : public ::testing::Test {
protected:
    // Runs before each test, so no test sees the archive, settings or restored files of another.
    // Nothing is opened here, which lets a test first remove the settings file or plant an old
    // archive.
    void SetUp() override
    {
        QDir(prog.path()).mkpath(QStringLiteral("Data"));
        dataA = prog.write(QStringLiteral("Data/Films.mdb"), sampleText(400));
        // The extension is in capitals here and in small letters for the other catalogue, so the
        // default list has to match *.mdb without regard to case to show both.
        dataB = prog.write(QStringLiteral("Data/Anime.MDB"), sampleText(100, 2));
        // The ddir entry leads the window to the data folder. LstBkup starts empty, meaning no
        // last backup, so the restore tab has nothing to list until a backup succeeds.
        settings =
            prog.write(QStringLiteral("Reelshlf.ini"), "[Prefs]\r\nddir=" + prog.file(QStringLiteral("Data")).toUtf8()
                                                           + "\r\n[System]\r\nLstBkup=\r\n");
    }
    // Call it after the files are arranged: Load reads the settings and may already raise a
    // notice. The services lead back to the fixture's fakes, which outlive the returned window
    // because a test's locals go first. A second call in one test works as a restart of the
    // utility over the same files and the same recorded messages.
    std::unique_ptr<frmBakup> open()
    {
        BackupContext ctx;
        ctx.programFolder = prog.path();
        ctx.settingsFile = prog.file(QStringLiteral("Reelshlf.ini"));
        ctx.restoreRoot = root.path();
        ctx.services = fake.services();
        auto w = std::make_unique<frmBakup>(ctx);
        w->Load();
        return w;
    }
    // The name the window proposes by default: RS1Bkup.zip inside the folder that ddir names, not
    // beside the settings file.
    QString archive() const { return prog.file(QStringLiteral("Data/RS1Bkup.zip")); }
    // Takes an absolute path and joins it without adding a separator, since the path brings its
    // own leading slash. With root /tmp/r, the file /tmp/p/Data/Films.mdb is expected at
    // /tmp/r/tmp/p/Data/Films.mdb.
    QString restored(const QString& path) const { return root.path() + path; }

    TempFolder prog;
    TempFolder root;
    FakeServices fake;
    QString dataA, dataB, settings;
};

// Puts an entry's text and its check mark into one string, so a single list comparison covers
// content, order and marks. A marked Films.mdb reads "Films.mdb [x]", an unmarked one just
// "Films.mdb".
QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text()
                   + (list->item(i)->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString());
    return out;
}

} // namespace

TEST_F(BackupWindow, StartsOnTheBackupTabWithTheDefaultFilesMarked)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reelshelf Backup/Restore Utility"));
    EXPECT_EQ(w->vsTab->tabText(0), QStringLiteral("Backup Data Files"));
    EXPECT_EQ(w->vsTab->tabText(1), QStringLiteral("Restore Data Files"));
    EXPECT_EQ(w->vsTab->currentIndex(), 0);
    // Looks the controls up by object name, which a rename of the C++ member alone would not
    // disturb. A missing one prints its name and the loop goes on to the rest.
    for (const char* name :
         {"txtBkupPath", "cmdBrowse_0", "cmdBrowse_1", "lstDefaultFiles", "lstAddlFiles", "txtNbrOfFiles_0",
          "cmdBkup_0", "cmdBkup_1", "cmdBkup_2", "cmdBkup_3", "pnlStatus_0", "pnlStatus_1", "ZipFName",
          "cmdSearchZfile", "MsgOut", "cmdRstor_0", "cmdRstor_1", "cmdRstor_2"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(w->txtBkupPath->text(), archive());
    // Films.mdb was written first, yet Anime.MDB comes first: the list is in name order. Other
    // tests rely on this when they address item 0 as Anime.MDB.
    EXPECT_EQ(texts(w->lstDefaultFiles),
              QStringList({QStringLiteral("Anime.MDB [x]"), QStringLiteral("Films.mdb [x]")}));
    // The two marked catalogues plus the settings file, which goes along with a backup without
    // being listed: 2 + 1 = 3.
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->cmdBkup[0]->isEnabled());
    EXPECT_EQ(w->pnlStatus[0]->text(), QStringLiteral("Select files to back up and click 'Go' to start"));
    EXPECT_EQ(w->pnlStatus[1]->text(), QStringLiteral("Select files to restore and click 'Go' to start"));
    // LstBkup is empty, so no archive is listed and there is nothing to restore.
    EXPECT_FALSE(w->cmdRstor[0]->isEnabled());
    EXPECT_TRUE(fake.prompt.messages.isEmpty());

    // Nothing marked shows 0; one data file and the settings file show 2.
    w->lstDefaultFiles->item(0)->setCheckState(Qt::Unchecked);
    // With the last mark gone the count falls from 2 to 0, not to 1: the settings file does not
    // count as a backup by itself.
    w->lstDefaultFiles->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->cmdBkup[0]->isEnabled());
    EXPECT_FALSE(w->cmdBkup[1]->isEnabled());
    w->lstDefaultFiles->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("2"));
}

TEST_F(BackupWindow, WithoutASettingsFileTheDefaultListStaysEmptyAndANoticeFollows)
{
    // Has to happen before the window opens, because loading is when the settings file is looked
    // for and the notice is raised.
    QFile::remove(settings);
    auto w = open();
    EXPECT_FALSE(w->lstDefaultFiles->isEnabled());
    EXPECT_EQ(w->lstDefaultFiles->count(), 0);
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("0"));
    // Asserted, not just expected: the next lines index the first message and must not run on an
    // empty list.
    ASSERT_EQ(fake.prompt.messages.size(), 1);
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Please note..."));
    EXPECT_EQ(fake.prompt.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(fake.prompt.messages[0].text,
              QStringLiteral("Unable to locate file:") + settings
                  + QStringLiteral("\r\n\r\nPlease use the 'Browse for Additional Files' button to manually select the "
                                   "files you want to back up, or Restore the missing file from a previous backup."));
    // One file alone is no backup without the settings file; two are.
    fake.files.multiAnswers.push_back(QStringList({dataA}));
    w->BrowseAdditional();
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("0"));
    fake.files.multiAnswers.push_back(QStringList({dataB}));
    w->BrowseAdditional();
    // Two files give 2 here, not 3, because there is no settings file to add to the count.
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("2"));
}

TEST_F(BackupWindow, BackupWritesTheArchiveRecordsItAndListsItOnTheRestoreTab)
{
    // Lies outside the data folder, so it can only enter the backup as an additional file. Its
    // five bytes are the 5 in the size sum further down.
    const QString extra = prog.write(QStringLiteral("Notes/extra.txt"), "extra");
    auto w = open();
    fake.files.multiAnswers.push_back(QStringList({extra}));
    w->BrowseAdditional();
    EXPECT_EQ(texts(w->lstAddlFiles), QStringList({extra + QStringLiteral(" [x]")}));
    // Two catalogues, the additional file and the settings file: 2 + 1 + 1 = 4.
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("4"));
    EXPECT_EQ(fake.files.requests.last().title, QStringLiteral("Select Additional Files To Backup"));

    // Taken before the click, because a successful backup writes its path into the settings file
    // and so changes that file's size. The report is expected to give the sizes as they were when
    // the files were packed.
    const qint64 original = QFileInfo(dataA).size() + QFileInfo(dataB).size() + 5 + QFileInfo(settings).size();
    w->cmdBkup[0]->click();
    ASSERT_EQ(fake.prompt.messages.size(), 1);
    const Message done = fake.prompt.messages[0];
    EXPECT_EQ(done.title, QStringLiteral("Operation successful!"));
    const QStringList lines = done.text.split(QStringLiteral("\r\n"));
    // value() gives an empty string for an index past the end, so a report with too few lines
    // fails its comparison instead of stopping the program.
    EXPECT_EQ(lines.value(0),
              QStringLiteral("Backup file '") + archive() + QStringLiteral("' has been sucessfully created."));
    EXPECT_EQ(lines.value(1), QString(40, QLatin1Char('-')));
    EXPECT_EQ(lines.value(2), QStringLiteral("Number Of Files  :  4"));
    EXPECT_EQ(lines.value(3), QStringLiteral("Orig Size of Files :  ") + QString::number(original));
    EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("Compressed Size:  ")));
    EXPECT_TRUE(lines.value(5).startsWith(QStringLiteral("Compression Factor:  "))
                && lines.value(5).endsWith(QLatin1Char('%')));

    QString out;
    // unzip -t unpacks every member in memory and checks its CRC; exit code 0 means that no error
    // was found.
    EXPECT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}, &out), 0) << out.toStdString();
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive()}, &out), 0);
    // unzip -Z1 prints one member name per line in archive order: default files, then additional
    // ones, the settings file last. mid(1) drops the leading slash, as members are stored under
    // relative names, such as tmp/p/Data/Films.mdb for /tmp/p/Data/Films.mdb.
    EXPECT_EQ(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({dataB.mid(1), dataA.mid(1), extra.mid(1), settings.mid(1)}));
    EXPECT_TRUE(readAll(settings).contains(QByteArray(QByteArray("LstBkup=") + archive().toUtf8())));
    EXPECT_EQ(w->pnlStatus[0]->text(), QStringLiteral("Successfully created: ") + archive());
    // A successful run empties the selection, additional files included, so another Go does not
    // repeat the backup by accident. A failed run keeps it, as the replacement test shows.
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lstAddlFiles->count(), 0);
    EXPECT_EQ(w->vsTab->currentIndex(), 0);

    // The restore tab shows the new archive, marked as the last backup.
    EXPECT_EQ(w->ZipFName->text(), archive());
    const QString info = w->MsgOut->toPlainText();
    EXPECT_TRUE(info.startsWith(QStringLiteral("------------------   ----")));
    EXPECT_TRUE(info.contains(QStringLiteral("Number Of Files    : 4\n")));
    EXPECT_TRUE(info.contains(QStringLiteral("FILENAME")));
    // The date is read from the archive itself, so the expectation also holds when the test runs
    // across midnight.
    EXPECT_TRUE(info.endsWith(QStringLiteral("\u00B7 THIS IS THE LAST BACKUP FILE CREATED (")
                              + QFileInfo(archive()).lastModified().date().toString(QStringLiteral("M/d/yyyy"))
                              + QStringLiteral(") \u00B7\n")));
    EXPECT_TRUE(w->cmdRstor[0]->isEnabled());

    // The next start opens on the backup tab with the last backup listed on the restore tab.
    w.reset();
    // The first window is destroyed by now, so what this one knows of the last backup can only
    // have come through LstBkup in the settings file.
    auto again = open();
    EXPECT_EQ(again->ZipFName->text(), archive());
    EXPECT_TRUE(again->MsgOut->toPlainText().contains(QStringLiteral("THIS IS THE LAST BACKUP FILE CREATED")));
    EXPECT_EQ(again->vsTab->currentIndex(), 0);
}

TEST_F(BackupWindow, AnExistingArchiveIsReplacedOnlyAfterYesAndOnlyByAFinishedOne)
{
    // Any bytes will do for the old archive. It need not be a valid zip, since the test only asks
    // whether these exact bytes survive.
    writeAll(archive(), "old archive");
    auto w = open();
    fake.prompt.answer(MsgAnswer::No);
    // Answered with No, Go ends after the question: one message in all, no report, and the file
    // untouched.
    w->BackupGo();
    ASSERT_EQ(fake.prompt.messages.size(), 1);
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Replace file?"));
    EXPECT_EQ(fake.prompt.messages[0].text,
              QStringLiteral("The backup file name you selected (") + archive()
                  + QStringLiteral(") already exists.\r\n\r\nDo you want to overwrite/replace this file?"));
    EXPECT_EQ(readAll(archive()), "old archive");

    // Yes, but a file vanished: the run fails and the old archive is still there.
    fake.prompt.messages.clear();
    // Moved away only after the window has listed and marked it, so the selection names a file
    // that cannot be read. The failure therefore comes in the middle of the run, after the
    // overwrite has been agreed to.
    QFile::rename(dataA, dataA + QStringLiteral(".moved"));
    fake.prompt.answer(MsgAnswer::Yes);
    w->BackupGo();
    EXPECT_EQ(w->pnlStatus[0]->text(), QStringLiteral("Backup error: Zip could not open a specified file to read"));
    EXPECT_EQ(readAll(archive()), "old archive");
    // A failed run must not be recorded as the last backup, or the next start would offer an
    // archive this run never made.
    EXPECT_TRUE(readAll(settings).contains("LstBkup=\r\n"));
    // The selection outlives the failure, two catalogues and the settings file, so the user can
    // press Go again without marking anything anew. The next step does just that.
    EXPECT_EQ(w->txtNbrOfFiles->text(), QStringLiteral("3"));

    // Yes again with the file back: the new archive takes the old one's place.
    QFile::rename(dataA + QStringLiteral(".moved"), dataA);
    fake.prompt.answer(MsgAnswer::Yes);
    w->BackupGo();
    EXPECT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}), 0);
    // The agreement to replace holds for one successful backup. Were the flag still set, a later
    // Go could overwrite an archive without asking.
    EXPECT_FALSE(w->replaceFlag());
}

TEST_F(BackupWindow, GoChecksItsArchiveNameAndSelection)
{
    auto w = open();
    // Blanks alone count as no name. The name lacks .zip as well, yet only the first complaint
    // appears: each Go stops at the first check that fails.
    w->txtBkupPath->setText(QStringLiteral("  "));
    w->BackupGo();
    w->txtBkupPath->setText(QStringLiteral("/tmp/x.rar"));
    w->BackupGo();
    w->txtBkupPath->setText(archive());
    // The archive name is valid again by now, so the empty selection is the one thing left for Go
    // to refuse.
    w->ClearAll();
    w->BackupGo();
    ASSERT_EQ(fake.prompt.messages.size(), 3);
    EXPECT_EQ(fake.prompt.messages[0].text,
              QStringLiteral("You must furnish a path & filename for the Backup file to be created."));
    EXPECT_EQ(fake.prompt.messages[1].text,
              QStringLiteral("The backup file's name must end with the '.zip' extension"));
    EXPECT_EQ(fake.prompt.messages[2].text, QStringLiteral("There are no files currently selected for backup."));
    for (const Message& m : fake.prompt.messages) {
        EXPECT_EQ(m.title, QStringLiteral("Unable to proceed..."));
        EXPECT_EQ(m.icon, MsgIcon::Warning);
    }
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

TEST_F(BackupWindow, AdditionalFilesAlreadyInTheBackupAreExplained)
{
    auto w = open();
    // A default file blocks the same additional file only while it is marked. Unmarking Anime.MDB
    // leaves Films.mdb as the catalogue that still collides.
    w->lstDefaultFiles->item(0)->setCheckState(Qt::Unchecked); // Anime.MDB
    // One dialog returns three files, each judged by itself: Films.mdb is a marked default, the
    // settings file goes along anyway, and Anime.MDB is free. That makes two messages, in the
    // order picked, and a refusal does not drop the files after it.
    fake.files.multiAnswers.push_back(QStringList({dataA, settings, dataB}));
    w->BrowseAdditional();
    ASSERT_EQ(fake.prompt.messages.size(), 2);
    const QString tail = QStringLiteral("\r\n\r\nIt will not be included more than once in the backup list.");
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("For your information..."));
    EXPECT_EQ(fake.prompt.messages[0].text,
              QStringLiteral("The file '") + dataA
                  + QStringLiteral("' has already been selected in your 'default' data files list...") + tail);
    EXPECT_EQ(fake.prompt.messages[1].text,
              QStringLiteral("The file 'Reelshlf.ini' will AUTOMATICALLY be included in all Reelshelf backups...")
                  + tail);
    // The unmarked default file can be added as an additional one.
    EXPECT_EQ(texts(w->lstAddlFiles), QStringList({dataB + QStringLiteral(" [x]")}));
    fake.files.multiAnswers.push_back(QStringList({dataB}));
    w->BrowseAdditional();
    // The same file is refused the second time with other words, because it now sits in the
    // additional list and not among the marked defaults.
    EXPECT_EQ(fake.prompt.messages.last().text, QStringLiteral("The file '") + dataB
                                                    + QStringLiteral("' has already been selected for backup...")
                                                    + tail);
}

TEST_F(BackupWindow, BrowsingForTheArchiveCompletesAndChecksTheExtension)
{
    auto w = open();
    // Two answers for a single browse: the wrong extension is refused and the dialog opens again,
    // while the name without an extension is accepted and completed to Weekly.zip.
    fake.files.answer(prog.file(QStringLiteral("Data/Weekly.txt")));
    fake.files.answer(prog.file(QStringLiteral("Data/Weekly")));
    w->BrowseArchive();
    ASSERT_EQ(fake.files.requests.size(), 2);
    EXPECT_EQ(fake.files.requests[0].title, QStringLiteral("Backup File - Path and Filename"));
    EXPECT_EQ(fake.files.requests[0].filters,
              QStringList({QStringLiteral("Zip Files (*.zip)"), QStringLiteral("All Files (*.*)")}));
    // The first dialog starts from the current archive name and its folder. After the refusal the
    // second one starts with an empty name, so the rejected one is not offered again.
    EXPECT_EQ(fake.files.requests[0].fileName, archive());
    EXPECT_EQ(fake.files.requests[0].startFolder, prog.file(QStringLiteral("Data")));
    EXPECT_EQ(fake.files.requests[1].fileName, QString());
    ASSERT_EQ(fake.prompt.messages.size(), 1);
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Invalid File Extension"));
    EXPECT_EQ(fake.prompt.messages[0].text,
              QStringLiteral("The Backup file name - Weekly.txt - MUST use the '.zip' extension."));
    EXPECT_EQ(w->txtBkupPath->text(), prog.file(QStringLiteral("Data/Weekly.zip")));

    // An existing archive: the yes sets the replace flag and keeps the file until Go succeeds.
    writeAll(archive(), "old archive");
    // No reply is queued for the overwrite question that follows, so the fake's own reply to an
    // empty queue counts, and the test depends on that being a yes.
    fake.files.answer(archive());
    w->BrowseArchive();
    EXPECT_EQ(fake.prompt.messages.last().text,
              QStringLiteral("The file name you selected (") + archive()
                  + QStringLiteral(") already exists.\r\n\r\nDo you want to overwrite/replace this file?"));
    EXPECT_TRUE(w->replaceFlag());
    EXPECT_EQ(readAll(archive()), "old archive");
}

TEST_F(BackupWindow, RestoreListsThenRestoresAndCountsOnlyWrittenFiles)
{
    auto w = open();
    w->BackupGo();
    fake.prompt.messages.clear();
    // Planted where Films.mdb would be restored, so one of the three members meets an existing
    // file and the other two do not.
    writeAll(restored(dataA), "older copy");
    w->vsTab->setCurrentIndex(1);
    // The backup has already put this archive name into the field, and setting a line edit to the
    // text it holds signals no change. Emptying it first makes the second call a real change that
    // lists the archive anew.
    w->ZipFName->setText(QString());
    w->ZipFName->setText(archive());
    EXPECT_TRUE(w->MsgOut->toPlainText().contains(
        QStringLiteral("The following files will be restored when you click the 'Go' button...")));
    EXPECT_TRUE(w->cmdRstor[0]->isEnabled());

    // No to the one existing file: two written, the third left as it was.
    fake.prompt.answer(MsgAnswer::No);
    w->cmdRstor[0]->click();
    // One overwrite question and one report. The two members without an existing target are
    // written without a question.
    ASSERT_EQ(fake.prompt.messages.size(), 2);
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("File Already Exists!"));
    EXPECT_EQ(fake.prompt.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(fake.prompt.messages[0].text, QStringLiteral("Overwrite ") + restored(dataA) + QStringLiteral("?"));
    EXPECT_EQ(fake.prompt.messages[1].title, QStringLiteral("Restore complete!"));
    // Three members less the one skipped gives 2. The count is of files written, not of files in
    // the archive.
    EXPECT_EQ(fake.prompt.messages[1].text, QStringLiteral("Number of files restored:  2\r\n\r\n(See the 'Backup File "
                                                           "Information' box for details)\r\n"));
    EXPECT_EQ(readAll(restored(dataA)), "older copy");
    EXPECT_EQ(readAll(restored(dataB)), readAll(dataB));
    const QString info = w->MsgOut->toPlainText();
    EXPECT_TRUE(info.contains(QStringLiteral("Restore results:\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Target file exists...Skipping ") + restored(dataA) + QLatin1Char('\n')));
    EXPECT_TRUE(info.endsWith(QStringLiteral("\u00B7 Number Of Files Restored:  2\n")));
    // After a restore the box holds results instead of a listing, and Go stays off until an
    // archive is listed again.
    EXPECT_FALSE(w->cmdRstor[0]->isEnabled());

    // Every file there, No to each: nothing restored.
    fake.prompt.messages.clear();
    w->ZipFName->setText(QString());
    w->ZipFName->setText(archive());
    // Anime.MDB and the settings file came with the first restore and Films.mdb was there before
    // it, so all three members now raise the question and need an answer each.
    fake.prompt.answer(MsgAnswer::No);
    fake.prompt.answer(MsgAnswer::No);
    fake.prompt.answer(MsgAnswer::No);
    w->RestoreGo();
    // With nothing written the title is the neutral one; "Restore complete!" would mislead here.
    EXPECT_EQ(fake.prompt.messages.last().title, QStringLiteral("Results of Restore procedure..."));
    EXPECT_TRUE(fake.prompt.messages.last().text.startsWith(QStringLiteral("Number of files restored:  0\r\n")));
}

TEST_F(BackupWindow, AFailedRestoreIsNeverReportedComplete)
{
    auto w = open();
    const QString bad = prog.file(QStringLiteral("bad.zip"));
    // The flag on the second member keeps its data uncompressed, so that the text 2222 stands in
    // the archive as it is and the patch below can find it.
    ASSERT_TRUE(writeZip(bad, {{"r/one.txt", "one"}, {"r/two.txt", "2222", true}}));
    // Exactly one place may change. A second hit would mean that something other than the member's
    // data was altered as well.
    ASSERT_EQ(patchFile(bad, "2222", "2223"), 1); // the stored data no longer fits its CRC
    fake.prompt.messages.clear();
    w->vsTab->setCurrentIndex(1);
    w->ZipFName->setText(bad);
    w->RestoreGo();
    // The error comes first, then the count. The good member ahead of the damaged one was already
    // written and still counts, so the report says 1.
    ASSERT_EQ(fake.prompt.messages.size(), 2);
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Restore failed..."));
    EXPECT_EQ(fake.prompt.messages[0].text,
              QStringLiteral("Error #5: A severe error in  the zipfile format was detected"));
    EXPECT_EQ(fake.prompt.messages[1].title, QStringLiteral("Results of Restore procedure..."));
    EXPECT_TRUE(fake.prompt.messages[1].text.startsWith(QStringLiteral("Number of files restored:  1\r\n")));
    EXPECT_TRUE(w->MsgOut->toPlainText().startsWith(
        QStringLiteral("Error encountered during Restore procedure...\nError #5: ")));
    EXPECT_EQ(w->pnlStatus[1]->text(), QStringLiteral("Error encountered!"));
    // The damaged member leaves nothing behind, neither a partial r/two.txt nor a working file.
    EXPECT_EQ(filesBelow(root.path()), QStringList({QStringLiteral("r/one.txt")}));
}

TEST_F(BackupWindow, RestoreGoChecksTheName)
{
    auto w = open();
    w->vsTab->setCurrentIndex(1);
    const QString missing = prog.file(QStringLiteral("missing.zip"));
    w->ZipFName->setText(missing);
    // A name that cannot be found is reported in the box with a beep, without a message to click
    // away, since the check runs whenever the field changes.
    EXPECT_EQ(w->MsgOut->toPlainText(), QStringLiteral("*** Unable to locate the file: ") + missing);
    EXPECT_EQ(fake.prompt.beeps, 1);
    EXPECT_FALSE(w->cmdRstor[0]->isEnabled());

    const struct {
        QString name;
        const char* title;
        QString text;
    } cases[] = {
        {QString(), "Missing backup file name...",
         QStringLiteral("You must furnish a valid Reelshelf backup file name before clicking 'Go'\r\n")},
        {QStringLiteral("/tmp/x.rar"), "Invalid backup file name...",
         QStringLiteral("A Reelshelf backup filename MUST contain the '.ZIP' extension to be processed.\r\n")},
        {QStringLiteral("RS1Bkup.zip"), "Missing file path...",
         QStringLiteral("You must furnish a FULL path and filename for the backup file to be processed. "
                        "(e.g.: c:\\Reelshlf\\Data\\RS1Bkup.zip)\r\n")},
    };
    // Calls RestoreGo directly, because the button is disabled for names like these and a click
    // would do nothing. Clearing the messages first lets the size check prove that each name
    // brings exactly one refusal.
    for (const auto& c : cases) {
        fake.prompt.messages.clear();
        w->ZipFName->setText(c.name);
        w->RestoreGo();
        ASSERT_EQ(fake.prompt.messages.size(), 1);
        EXPECT_EQ(fake.prompt.messages[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(fake.prompt.messages[0].text, c.text);
    }
    // Restore runs only on a second Go, after the listing was on screen.
    const QString zip = prog.file(QStringLiteral("ok.zip"));
    ASSERT_TRUE(writeZip(zip, {{"r/one.txt", "one"}}));
    w->ZipFName->setText(zip);
    // Setting the name has already listed the archive. Emptying the box brings back the state in
    // which the user has seen no listing.
    w->MsgOut->clear();
    fake.prompt.messages.clear();
    w->RestoreGo();
    ASSERT_EQ(fake.prompt.messages.size(), 1);
    // This Go only lists the archive and asks the user to look it over; no file is written. The
    // listing it leaves on screen is what allows the next Go to restore.
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Review file info..."));
    EXPECT_TRUE(filesBelow(root.path()).isEmpty());
    w->RestoreGo();
    EXPECT_EQ(filesBelow(root.path()), QStringList({QStringLiteral("r/one.txt")}));
}

TEST_F(BackupWindow, ThePasswordIsAskedMaskedAndAnEmptyOneIsRemembered)
{
    prog.write(QStringLiteral("Sec/secret.mdb"), "secret");
    const QString zip = prog.file(QStringLiteral("p.zip"));
    // zip runs inside the program folder, so the member is stored as Sec/secret.mdb and is later
    // expected directly below the restore root under that name.
    ASSERT_EQ(runTool(QStringLiteral("zip"),
                      {QStringLiteral("-qr"), QStringLiteral("-P"), QStringLiteral("sesame"), zip,
                       QStringLiteral("Sec")},
                      nullptr, prog.path()),
              0);
    {
        // The inner scope destroys this window before the next one opens, and the remembered
        // refusal has to go with it.
        auto w = open();
        w->vsTab->setCurrentIndex(1);
        w->ZipFName->setText(zip);
        // An empty password stands for a refusal. It is queued once, since the second Go in this
        // scope is not expected to ask.
        fake.prompt.passwords.push_back(QString());
        w->RestoreGo();
        EXPECT_EQ(fake.prompt.passwordLabels, QStringList({QStringLiteral("Please Enter The Password!")}));
        // The fake records masked and plain input apart. An empty list here shows that the
        // password was not asked for in a field that displays it.
        EXPECT_TRUE(fake.prompt.inputTitles.isEmpty());
        EXPECT_TRUE(w->reading().passwordRefused());
        EXPECT_EQ(fake.prompt.messages.last().title, QStringLiteral("Results of Restore procedure..."));
        // Refused once, refused without asking until the utility starts again.
        w->ZipFName->setText(QString());
        w->ZipFName->setText(zip);
        w->RestoreGo();
        // Still 1 after two runs: the second Go used the remembered refusal.
        EXPECT_EQ(fake.prompt.passwordLabels.size(), 1);
        EXPECT_TRUE(filesBelow(root.path()).isEmpty());
    }
    auto w = open();
    w->vsTab->setCurrentIndex(1);
    w->ZipFName->setText(zip);
    // The new window asks again. The same archive now restores, so the earlier failure was down to
    // the refused password and not to the archive.
    fake.prompt.passwords.push_back(QStringLiteral("sesame"));
    w->RestoreGo();
    EXPECT_EQ(fake.prompt.messages.last().title, QStringLiteral("Restore complete!"));
    EXPECT_EQ(readAll(root.file(QStringLiteral("Sec/secret.mdb"))), "secret");
}

// "Help" on both tabs and F1 on any control open the utility's topic in the catalogue program's
// viewer, over the same help pages; the viewer closes with the window.
TEST_F(BackupWindow, HelpOpensItsTopicAndClosesWithTheWindow)
{
    // The viewer reads its pages from the program folder, so they must be there before help is
    // asked for. The fixture leaves them out, which the test without help pages depends on.
    copyHelpPages(prog.path());
    auto w = open();
    // The viewer is created on first use, not together with the window.
    EXPECT_EQ(w->helpWindow(), nullptr);
    w->cmdBkup[2]->click();
    ASSERT_NE(w->helpWindow(), nullptr);
    frmHelp* viewer = w->helpWindow();
    EXPECT_EQ(viewer->currentTopic(), 302);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->page()->toPlainText().contains(QStringLiteral("Backup and Restore")));
    EXPECT_EQ(viewer->tabs()->tabText(0), QStringLiteral("&Contents"));
    viewer->close();
    w->vsTab->setCurrentIndex(1);
    w->cmdRstor[1]->click();
    // The same pointer as before: closing the viewer only hides it, and the next request shows it
    // again instead of building a second one.
    EXPECT_EQ(w->helpWindow(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    viewer->close();
    // Sent to an ordinary field, not to a Help button, to show that the key works from where the
    // user is typing.
    QTest::keyClick(w->ZipFName, Qt::Key_F1);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentTopic(), 302);
    EXPECT_TRUE(fake.prompt.messages.isEmpty());
    w->cmdBkup[3]->click();
    EXPECT_FALSE(w->isVisible());
    // Both outcomes are accepted, a viewer already destroyed or one merely hidden. What matters is
    // that none stays on screen after its owner has closed.
    EXPECT_TRUE(w->helpWindow() == nullptr || !w->helpWindow()->isVisible());
}

// Without the help pages, F1 and both Help buttons say so and no viewer appears.
TEST_F(BackupWindow, WithoutHelpPagesHelpSaysThereIsNone)
{
    auto w = open();
    w->cmdBkup[2]->click();
    QTest::keyClick(w->lstDefaultFiles, Qt::Key_F1);
    w->cmdRstor[1]->click();
    // One message for each of the three requests. A failed attempt neither silences the next one
    // nor leaves a viewer behind.
    ASSERT_EQ(fake.prompt.messages.size(), 3);
    for (const auto& m : fake.prompt.messages) {
        EXPECT_EQ(m.title, QStringLiteral("Reelshelf Backup/Restore Utility"));
        EXPECT_EQ(m.text,
                  QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
    }
    EXPECT_TRUE(w->helpWindow() == nullptr || !w->helpWindow()->isVisible());
}

// Every control takes its What's This text from its tag, the one the status line shows.
TEST_F(BackupWindow, ControlsGiveTheirTagsAsWhatsThis)
{
    auto w = open();
    // Pairs each control with its text by pointer, so two controls that share a text, such as the
    // two Help buttons, are still checked one by one.
    const std::pair<QWidget*, const char*> cases[] = {
        {w->txtBkupPath, "Click the 'Browse' button to change the backup file's location or filename"},
        {w->cmdBrowse[0], "Choose another location or filename for your backup file"},
        {w->lstDefaultFiles, "Use mouse or spacebar to mark the *.MDB files in current path for backup"},
        {w->lstAddlFiles, "Use mouse or spacebar to mark additional files to include in this backup procedure"},
        {w->cmdBrowse[1], "Select additional files not included with the current *.MDB files (left listing)"},
        {w->cmdBkup[1], "Remove all currently selected files from the backup queue"},
        {w->cmdBkup[0], "Backup the currently selected files"},
        {w->cmdBkup[2], "View the Help topic pertaining to this form"},
        {w->cmdBkup[3], "Close and exit the Backup/Restore Utility"},
        {w->ZipFName, "Click the 'Browse' button to select the backup file's location or filename"},
        {w->cmdSearchZfile, "Choose the Backup file to restore"},
        {w->cmdRstor[0], "Restore the currently selected files"},
        {w->cmdRstor[1], "View the Help topic pertaining to this form"},
        {w->cmdRstor[2], "Close and exit the Backup/Restore Utility"},
        {w->MsgOut, "What the backup file holds, and the results of the last restore"},
    };
    // A mismatch prints the control's object name, as the texts alone would not tell the Help or
    // Exit buttons of the two tabs apart.
    for (const auto& [control, text] : cases)
        EXPECT_EQ(control->whatsThis(), QString::fromLatin1(text)) << control->objectName().toStdString();
}
