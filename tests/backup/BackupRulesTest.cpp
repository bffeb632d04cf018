/*
 * Checks the rules behind backup and restore without making or unpacking an archive. The first
 * group covers choosing files: counting them, finding duplicates, naming the archive and laying
 * out the list for the writer. The next covers names stored in an archive and the folders they may
 * lead to, then the text shown for listings, summaries and error codes. The launcher tests come
 * last and use FakeServices, so questions and program starts are recorded and a callback stands
 * for closing the catalogue.
 */
#include "Fakes.h"
#include "TempFolder.h"
#include "ZipFixtures.h"
#include "backup/ArchivePaths.h"
#include "backup/BackupLauncher.h"
#include "backup/BackupRules.h"
#include "backup/RestoreText.h"
#include "backup/ZipCodes.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

TEST(BackupRules, SelectedCountShowsOneOrLessAsZero)
{
    struct Case {
        int defaults, additional;
        bool settings;
        int shown;
    };
    // The count is defaults plus additional, plus one when the settings file is included, and a
    // total of 1 is shown as 0. So {1, 0, true} gives 2, while {1, 0, false} and {0, 0, true} both
    // give 0.
    const Case cases[] = {
        {0, 0, true, 0},  {1, 0, true, 2},  {0, 1, true, 2},  {2, 1, true, 4},
        {1, 0, false, 0}, {2, 0, false, 2}, {0, 0, false, 0}, {1, 1, false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backuprules::selectedCount(c.defaults, c.additional, c.settings), c.shown)
            << c.defaults << " " << c.additional << " " << c.settings;
}

TEST(BackupRules, FileInListNamesWhereAFileAlreadyIs)
{
    const QString data = QStringLiteral("/prog/Data");
    // Default files are held as bare names that belong to the data folder, additional files as
    // full paths. The flag tells whether the file is ticked.
    const QList<ListedFile> defaults{{QStringLiteral("Films.mdb"), true}, {QStringLiteral("Old.mdb"), false}};
    const QList<ListedFile> additional{{QStringLiteral("/home/ann/notes.txt"), true}};
    const QString ini = QStringLiteral("/prog/Reelshlf.ini");
    using L = bkmsg::Listed;
    // Names match whatever their case: FILMS.MDB finds Films.mdb.
    EXPECT_EQ(backuprules::fileInList(QStringLiteral("/prog/Data/FILMS.MDB"), data, defaults, additional, ini),
              L::Default);
    // Old.mdb is in the list but unticked, so it counts as new.
    EXPECT_EQ(backuprules::fileInList(QStringLiteral("/prog/Data/Old.mdb"), data, defaults, additional, ini), L::New);
    EXPECT_EQ(backuprules::fileInList(QStringLiteral("/home/ann/Notes.TXT"), data, defaults, additional, ini),
              L::Additional);
    EXPECT_EQ(backuprules::fileInList(QStringLiteral("/prog/reelshlf.ini"), data, defaults, additional, ini),
              L::Settings);
    // An empty settings path means the ini isn't part of the backup, so the same file now counts
    // as new.
    EXPECT_EQ(backuprules::fileInList(QStringLiteral("/prog/Reelshlf.ini"), data, defaults, additional, QString()),
              L::New);
}

TEST(BackupRules, ArchivePathGoesToTheDataFolderWhenThereIsOne)
{
    TempFolder prog;
    EXPECT_EQ(backuprules::defaultArchivePath(prog.path()), prog.path() + QStringLiteral("/RS1Bkup.zip"));
    EXPECT_EQ(backuprules::resolveArchivePath(QStringLiteral("Mine.zip"), prog.path()),
              prog.path() + QStringLiteral("/Mine.zip"));
    // The same calls give another answer once Data exists, so the folder is looked up on each call
    // and not remembered.
    QDir(prog.path()).mkdir(QStringLiteral("Data"));
    EXPECT_EQ(backuprules::defaultArchivePath(prog.path()), prog.path() + QStringLiteral("/Data/RS1Bkup.zip"));
    EXPECT_EQ(backuprules::resolveArchivePath(QStringLiteral("Mine.zip"), prog.path()),
              prog.path() + QStringLiteral("/Data/Mine.zip"));
    // A name that already has a full path is left alone, even with a Data folder present.
    EXPECT_EQ(backuprules::resolveArchivePath(QStringLiteral("/elsewhere/Mine.zip"), prog.path()),
              QStringLiteral("/elsewhere/Mine.zip"));
}

TEST(BackupRules, ChosenNamesGetTheirExtension)
{
    // ".zip" is added only when the file name has no extension, and a lone dot at the end is used
    // up in doing so. An extension of another kind is kept, a dot in a folder name doesn't count
    // (/a.b/backup), and "x.y." stays as it is because of its earlier dot.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/backup", "/a/backup.zip"},     {"/a/backup.", "/a/backup.zip"},    {"/a/backup.zip", "/a/backup.zip"},
        {"/a/backup.txt", "/a/backup.txt"}, {"/a.b/backup", "/a.b/backup.zip"}, {"/a/x.y.", "/a/x.y."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backuprules::completeExtension(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_TRUE(backuprules::hasZipExtension(QStringLiteral("/a/B.ZiP")));
    EXPECT_FALSE(backuprules::hasZipExtension(QStringLiteral("/a/B.zipx")));
}

TEST(BackupRules, DefaultFilesAreTheFoldersMdbFilesSorted)
{
    TempFolder dir;
    // The extension matches in any case but must be exactly mdb, so d.mdbx is left out. The result
    // holds bare names, without the folder.
    for (const char* name : {"b.mdb", "A.MDB", "c.Mdb", "notes.txt", "d.mdbx"})
        dir.write(QString::fromUtf8(name), "x");
    EXPECT_EQ(backuprules::defaultFiles(dir.path()),
              QStringList({QStringLiteral("A.MDB"), QStringLiteral("b.mdb"), QStringLiteral("c.Mdb")}));
}

TEST(BackupRules, ArchiveOrderAndWriterEntries)
{
    const QList<ListedFile> defaults{{QStringLiteral("A.mdb"), true},
                                     {QStringLiteral("B.mdb"), false},
                                     {QStringLiteral("C.mdb"), true}};
    const QList<ListedFile> additional{{QStringLiteral("/x/y/extra.txt"), true}};
    const QStringList files =
        backuprules::archiveOrder(QStringLiteral("/p/Data"), defaults, additional, QStringLiteral("/p/Reelshlf.ini"));
    // Ticked defaults come first, then additional files, then the settings file; the unticked
    // B.mdb is skipped.
    EXPECT_EQ(files, QStringList({QStringLiteral("/p/Data/A.mdb"), QStringLiteral("/p/Data/C.mdb"),
                                  QStringLiteral("/x/y/extra.txt"), QStringLiteral("/p/Reelshlf.ini")}));
    // A string of one NUL character, which is not the same as the empty string that ends the list.
    const QString sep(QChar(0));
    // The two files from /p/Data stand together with no separator between them. One follows that
    // pair and each of the other two files, which lie in folders of their own, and an empty string
    // closes the list.
    EXPECT_EQ(backuprules::writerEntries(files),
              QStringList({QStringLiteral("/p/Data/A.mdb"), QStringLiteral("/p/Data/C.mdb"), sep,
                           QStringLiteral("/x/y/extra.txt"), sep, QStringLiteral("/p/Reelshlf.ini"), sep, QString()}));
    // The settings file alone makes no backup.
    EXPECT_TRUE(
        backuprules::archiveOrder(QStringLiteral("/p/Data"), {}, {}, QStringLiteral("/p/Reelshlf.ini")).isEmpty());
}

TEST(ArchivePaths, EntryNamesLoseTheDriveAndUseForwardSlashes)
{
    // The leading slash goes as well, so the stored name is relative on either kind of path.
    EXPECT_EQ(entryNameFor(QStringLiteral("/home/ann/Data/Films.mdb")), QStringLiteral("home/ann/Data/Films.mdb"));
    EXPECT_EQ(entryNameFor(QStringLiteral("C:\\Reelshlf\\Data\\RS1.mdb")), QStringLiteral("Reelshlf/Data/RS1.mdb"));
}

TEST(ArchivePaths, MemberNamesAreMadeSafe)
{
    // A ".." is dropped and not resolved: "d/../../up2.txt" keeps its "d" and gives d/up2.txt. A
    // leading slash or a drive sets the absolute flag, "." parts vanish without setting any flag,
    // and a trailing slash marks a directory.
    const struct {
        const char* name;
        const char* parts;
        bool absolute;
        bool parent;
        bool dir;
    } cases[] = {
        {"home/ann/a.mdb", "home/ann/a.mdb", false, false, false},
        {"/etc/passwd", "etc/passwd", true, false, false},
        {"../../evil.txt", "evil.txt", false, true, false},
        {"d/../../up2.txt", "d/up2.txt", false, true, false},
        {"Reelshlf\\Data\\RS1.mdb", "Reelshlf/Data/RS1.mdb", false, false, false},
        {"C:\\Windows\\x.ini", "Windows/x.ini", true, false, false},
        {"./a/./b/", "a/b", false, false, true},
        {"..", "", false, true, false},
    };
    for (const auto& c : cases) {
        const MemberPath p = safeMemberPath(QString::fromUtf8(c.name));
        // For ".." alone no parts are left, so a caller has to expect an empty list.
        EXPECT_EQ(p.parts.join(QLatin1Char('/')), QString::fromUtf8(c.parts)) << c.name;
        EXPECT_EQ(p.strippedAbsolute, c.absolute) << c.name;
        EXPECT_EQ(p.droppedParent, c.parent) << c.name;
        EXPECT_EQ(p.directory, c.dir) << c.name;
    }
}

TEST(RestoreText, ListingLinesKeepTheirColumns)
{
    // The heading comes to 8 + 45 + 21 + 6 characters plus the line end, 82 in all, the same
    // length as the member line checked below.
    EXPECT_EQ(restoretext::heading(), QStringLiteral("FILENAME") + QString(45, QLatin1Char(' '))
                                          + QStringLiteral("SIZE    DATE     TIME") + QString(6, QLatin1Char(' '))
                                          + QStringLiteral("\r\n"));
    ZipMember m;
    m.name = QStringLiteral("home/ann/Reelshelf/Data/Films.mdb");
    m.size = 123456;
    m.month = 3;
    m.day = 7;
    m.year = 2004;
    m.hour = 9;
    m.minute = 5;
    const QString line = restoretext::memberLine(m);
    EXPECT_EQ(line.size(), 82);
    // Fixed columns: the name fills 0 to 49, the size is right-aligned up to 56, the date starts
    // at 59 and the time at 69.
    EXPECT_EQ(line.left(50).trimmed(), m.name);
    EXPECT_EQ(line.mid(50, 7), QStringLiteral(" 123456"));
    EXPECT_EQ(line.mid(59, 8), QStringLiteral("03/07/04"));
    // The hour is padded with a space and the minute with a zero, so 9:05 and 14:05 end in the
    // same column.
    EXPECT_EQ(line.mid(69, 5), QStringLiteral(" 9:05"));
    // A 60-character name is cut to 50, which keeps the later columns in place.
    m.name = QString(60, QLatin1Char('n'));
    m.hour = 14;
    EXPECT_EQ(restoretext::memberLine(m).left(51), QString(50, QLatin1Char('n')) + QLatin1Char(' '));
    EXPECT_EQ(restoretext::memberLine(m).mid(69, 5), QStringLiteral("14:05"));
}

TEST(RestoreText, SummaryAndPrintedMessages)
{
    ZipTotals t;
    t.compressed = 100;
    t.original = 400;
    // The saving in percent: 100 bytes left of 400 is a quarter, so 75. It is set by hand here,
    // and the summary prints it with a % sign.
    t.factor = 75;
    t.members = 3;
    const QString dash = QStringLiteral("------------------   -------------------------------------------------\r\n");
    EXPECT_EQ(restoretext::summary(QStringLiteral("/p/RS1Bkup.zip"), t, true),
              dash
                  + QStringLiteral("File Path & Name   : /p/RS1Bkup.zip\r\nCompressed Size    : 100\r\n"
                                   "Orig Size of Files : 400\r\nCompression Factor : 75%\r\n"
                                   "Number Of Files    : 3\r\n")
                  + dash + QStringLiteral("The following files will be restored when you click the 'Go' button...\r\n")
                  + QString(70, QLatin1Char('=')) + QStringLiteral("\r\n"));
    int skipped = 0;
    // "Target file exists." is joined to the line after it with three dots, and that pair counts
    // as one skipped file. Each remaining line break becomes "\r\n", and the indent before
    // "inflating" is kept.
    EXPECT_EQ(restoretext::printed(QStringLiteral("Target file exists.\nSkipping /a/b.mdb\n  inflating: /a/c\n"),
                                   &skipped),
              QStringLiteral("Target file exists...Skipping /a/b.mdb\r\n  inflating: /a/c\r\n"));
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(restoretext::failure(2), QStringLiteral("Error encountered during Restore procedure...\r\nError #2: "
                                                      "Unexpected end of zip file\r\n"));
    // Day and month have no leading zeros and the year has four digits, unlike the 03/07/04 form
    // of the listing.
    EXPECT_EQ(restoretext::lastBackup(QDate(2004, 3, 7)),
              QStringLiteral("\u00B7 THIS IS THE LAST BACKUP FILE CREATED (3/7/2004) \u00B7\r\n"));
}

TEST(ZipCodes, EveryCodeHasItsText)
{
    EXPECT_EQ(zipErrorText(4), QStringLiteral("Zip was unable to allocate memory for one or more buffers during "
                                              "program initialization"));
    // The double space is part of the expected text, so the comparison fails if it is tidied away
    // on one side only.
    EXPECT_EQ(zipErrorText(5), QStringLiteral("A severe error in  the zipfile format was detected"));
    EXPECT_EQ(zipErrorText(18), QStringLiteral("Zip could not open a specified file to read"));
    // Codes without a text of their own, 17 and 1 here, share one fallback.
    EXPECT_EQ(zipErrorText(17), QStringLiteral("Unknown error"));
    EXPECT_EQ(zipErrorText(1), QStringLiteral("Unknown error"));
}

TEST(BackupLauncher, MissingProgramAborts)
{
    TempFolder prog;
    FakeServices fake;
    bool closed = false;
    BackupLauncher launcher(fake.services(), prog.path());
    // With no RsBackup in the program folder, run() gives one critical message and returns false.
    // It doesn't ask its question first, and it never calls the close callback.
    EXPECT_FALSE(launcher.run([&] { closed = true; }));
    ASSERT_EQ(fake.prompt.messages.size(), 1);
    EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Aborting procedure..."));
    EXPECT_EQ(fake.prompt.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(fake.prompt.messages[0].text, QStringLiteral("The Backup/Restore utility program - ") + prog.path()
                                                + QStringLiteral("/RsBackup - was not found."));
    EXPECT_TRUE(fake.shell.programs.isEmpty());
    EXPECT_FALSE(closed);
}

TEST(BackupLauncher, AsksThenStartsAndClosesOrKeepsTheCatalogueOpen)
{
    TempFolder prog;
    // The launcher only has to find this file; the start itself goes to the fake shell.
    prog.write(QStringLiteral("RsBackup"), "#!/bin/sh\n");
    const QString question = QStringLiteral(
        "To insure the availability and integrity of any data files to be backed up (or restored) "
        "Reelshelf and any open *.MDB files should be closed before running the Backup/Restore "
        "utility program.\r\n\r\nDo you want to close Reelshelf and start the Backup/Restore utility now?");
    { // No: nothing starts.
        // Each block has its own FakeServices, so message indexes and the list of started programs
        // begin empty.
        FakeServices fake;
        fake.prompt.answer(MsgAnswer::No);
        bool closed = false;
        EXPECT_FALSE(BackupLauncher(fake.services(), prog.path()).run([&] { closed = true; }));
        ASSERT_EQ(fake.prompt.messages.size(), 1);
        EXPECT_EQ(fake.prompt.messages[0].title, QStringLiteral("Important notice..."));
        EXPECT_EQ(fake.prompt.messages[0].text, question);
        EXPECT_EQ(fake.prompt.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(fake.shell.programs.isEmpty());
        EXPECT_FALSE(closed);
    }
    { // Yes, but the start fails: the catalogue stays open.
        FakeServices fake;
        // No answer is queued here or in the last block, and in both run() goes on past the
        // question as after Yes. Here the shell then reports failure.
        fake.shell.result = false;
        bool closed = false;
        EXPECT_FALSE(BackupLauncher(fake.services(), prog.path()).run([&] { closed = true; }));
        // Message 0 is the question and message 1 the error. The callback runs only after a
        // successful start, so a failed one leaves the catalogue open.
        ASSERT_EQ(fake.prompt.messages.size(), 2);
        EXPECT_EQ(fake.prompt.messages[1].title, QStringLiteral("Error encountered..."));
        EXPECT_EQ(fake.prompt.messages[1].text,
                  QStringLiteral("There was a problem starting the Backup/Restore utility program."));
        EXPECT_FALSE(closed);
    }
    { // Yes: the utility starts from the program folder and the catalogue closes.
        FakeServices fake;
        bool closed = false;
        EXPECT_TRUE(BackupLauncher(fake.services(), prog.path()).run([&] { closed = true; }));
        EXPECT_EQ(fake.shell.programs, QStringList({prog.path() + QStringLiteral("/RsBackup")}));
        EXPECT_TRUE(closed);
    }
}
