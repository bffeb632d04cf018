/*
 * Runs the Open, New, Close and recent-file commands against real files in a temporary folder. A
 * test queues answers for the fake dialogs and prompts, calls a command, and then reads the
 * outcome from the process state, the data sources, the recorded window calls, the messages and
 * the settings file. Answers have to be queued before the command that asks for them. Close and
 * the recent-file menu record the file that was open, while Open and New drop it unrecorded. The
 * failure tests also check that no file is left open and that existing files keep their bytes.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "catalogue/RecentFiles.h"
#include "commands/DataFileCommands.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"
#include "engine/Schema.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rs;

// GoogleTest finds this printer through the namespace of QString, which is the global one, so it
// can't move into the unnamed namespace below.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kGridHelp = QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid");

// The titles are out of alphabetical order, so finding "Alien" first shows that the title query
// was used and not the order of insertion. "Alien" has no notes, and "Brazil" has neither notes
// nor a location.
QList<test::TitleRow> threeTitles()
{
    return {{QStringLiteral("Casablanca"), QStringLiteral("Humphrey Bogart"), QStringLiteral("Drama"),
             QStringLiteral("DVD"), QStringLiteral("12"), QStringLiteral("Shelf A"), QStringLiteral("Classic")},
            {QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver"), QStringLiteral("Sci-Fi"),
             QStringLiteral("VHS"), QStringLiteral("3"), QStringLiteral("Box 2"), QString()},
            {QStringLiteral("Brazil"), QStringLiteral("Jonathan Pryce"), QStringLiteral("Comedy"),
             QStringLiteral("DVD"), QStringLiteral("7"), QString(), QString()}};
}

// The bytes of a SQLite database of some other program.
QByteArray foreignDatabase()
{
    // The scratch folder goes away when the function returns, so the contents are handed back as
    // bytes for the test to write under a name of its own.
    test::TempFolder scratch;
    const QString path = scratch.file(QStringLiteral("other.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK)
        sqlite3_exec(db, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('Ann');", nullptr, nullptr,
                     nullptr);
    // Closing comes before reading, so the bytes are those of a finished database.
    sqlite3_close(db);
    return test::readFileBytes(path);
}

// Compares a whole message with checks that don't stop the test, so one run reports each part that
// differs. Questions have to pass YesNo, since the default is a lone OK button.
void expectMessage(const Message& m, MsgIcon icon, const QString& title, const QString& text,
                   MsgButtons buttons = MsgButtons::Ok)
{
    EXPECT_EQ(m.icon, icon) << title.toStdString();
    EXPECT_EQ(m.title, title);
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.buttons, buttons) << title.toStdString();
}

// Gives each test its own program folder, settings file and template, and connects the real
// commands and engine to a fake window and fake dialogs. The order of the members matters: the
// sources are built from the engine and the host from the state, and the commands, declared after
// them, are destroyed before them.
class DataFileFlows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The commands change the current folder of the whole process, so the old one is kept for
        // TearDown.
        m_savedCwd = QDir::currentPath();
        state.setProgramFolder(QDir::toNativeSeparators(dir.path()));
        // The first recent entry starts blank, so a path found there later was put there by the
        // test or by a command.
        dir.write(QStringLiteral("Reelshlf.ini"), "[Files]\r\nautol=False\r\n1recf=\r\n");
        // New copies this empty catalogue to make a data file, and without it ends in error 53.
        createCatalogueFile(dir.file(QStringLiteral("RSstruc.rsd")));
        services = fakes.services();
        // One host fills three constructor arguments, so calls made through any of them end up in
        // the same list.
        commands =
            std::make_unique<DataFileCommands>(state, services, engine, data1, dcCats, dcMedia, host, host, host);
    }
    // This runs before the members are destroyed, so the process has left the temporary folder by
    // the time it is removed.
    void TearDown() override { QDir::setCurrent(m_savedCwd); }

    // Without rows it holds the three titles above; passing {} gives a valid catalogue with no
    // records.
    QString catalogue(const QString& name, const QList<test::TitleRow>& rows = threeTitles())
    {
        return test::makeCatalogue(dir, name, rows);
    }
    void openThroughDialog(const QString& path)
    {
        // The answer goes in first, because the command asks the fake dialog while it runs.
        fakes.files.answer(path);
        commands->OpenFileCommand();
    }
    // Reads the settings file itself and not the list in memory, so it shows what was really
    // saved.
    QString ini(const QString& key) { return ReadIniKey(QStringLiteral("Files"), key, state.settingsPath); }

    test::TempFolder dir;
    ProcessState state;
    test::FakeServices fakes;
    Services services;
    Engine engine;
    DataSource data1{engine};
    DataSource dcCats{engine};
    DataSource dcMedia{engine};
    test::RecordingHost host{state};
    std::unique_ptr<DataFileCommands> commands;

private:
    QString m_savedCwd;
};

} // namespace

TEST_F(DataFileFlows, OpenShowsTheFileAndGivesTheGridTheFocus)
{
    const QString path = catalogue(QStringLiteral("movies.mdb"));
    openThroughDialog(path);

    // This has to be fatal, since the next line takes element 0.
    ASSERT_EQ(fakes.files.requests.size(), 1);
    const FileDialogRequest& req = fakes.files.requests[0];
    EXPECT_TRUE(req.title.isEmpty());
    EXPECT_EQ(req.fileName, QStringLiteral("*.mdb"));
    EXPECT_EQ(req.filters, (QStringList{QStringLiteral("Reelshelf Files (*.mdb)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_TRUE(req.mustExist);

    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    EXPECT_EQ(state.currentFile, path);
    EXPECT_EQ(state.recordCount, 3);
    // Busy is raised during the work and has to be down again at the end, here as well as after a
    // failed open.
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(host.fileAtProgInit, path);
    EXPECT_EQ(host.recordLabel, QStringLiteral("Records in file: 3"));
    EXPECT_EQ(host.holdItMessages, QStringList{QStringLiteral("\r\n\r\n...Loading Data...")});
    EXPECT_FALSE(host.holdItMeter);
    EXPECT_FALSE(host.holdItOpen);
    EXPECT_EQ(host.statusText, kGridHelp);
    // The count shows that the first row is selected exactly once, which a plain contains would
    // not.
    EXPECT_EQ(host.calls.filter(QStringLiteral("selectFirstRow")).size(), 1);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("focusGrid")));
    // Both sides are made canonical, since the temporary folder may be reached through a link.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());

    // All three sources on the file, the browse source in title order.
    EXPECT_EQ(data1.recordSource(), QStringLiteral("TitleSort"));
    EXPECT_EQ(dcCats.recordSource(), QStringLiteral("Categories"));
    EXPECT_EQ(dcMedia.recordSource(), QStringLiteral("Media"));
    ASSERT_NE(data1.recordset(), nullptr);
    // "Casablanca" was inserted first, so "Alien" in this place comes from the title order.
    EXPECT_EQ(data1.recordset()->field(0).toString(), QStringLiteral("Alien"));
}

TEST_F(DataFileFlows, OpenAnotherFileDoesNotRecordThePreviousOne)
{
    const QString first = catalogue(QStringLiteral("first.mdb"));
    // The second file has no rows, which also covers the label: a count of 0 is shown as "(none)".
    const QString second = catalogue(QStringLiteral("second.mdb"), {});
    openThroughDialog(first);
    openThroughDialog(second);
    EXPECT_EQ(state.currentFile, second);
    EXPECT_EQ(state.recordCount, 0);
    EXPECT_EQ(host.recordLabel, QStringLiteral("Records in file: (none)"));
    // Both the list in memory and the settings file are checked, as either could have picked up
    // the first file.
    EXPECT_TRUE(state.recentFiles[0].isEmpty());
    EXPECT_TRUE(ini(QStringLiteral("1recf")).isEmpty());
    // An empty file still has its grid fitted by the finish.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("FixGridCols")));
}

TEST_F(DataFileFlows, OpenRefusesOtherExtensionsAndAsksAgain)
{
    const QString text = dir.write(QStringLiteral("notes.txt"), "hello");
    fakes.files.answer(text);
    // After the refusal the dialog opens again, so a second answer is needed; nullopt cancels it
    // and ends the command.
    fakes.files.answer(std::nullopt);
    commands->OpenFileCommand();

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Warning, QStringLiteral("Invalid File Type"),
                  QStringLiteral("The selected file - notes.txt - is not a Reelshelf (.mdb) file.  Please try again."));
    EXPECT_EQ(fakes.files.requests.size(), 2);
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(host.fileAtProgInit, QString());
    EXPECT_EQ(test::readFileBytes(text), QByteArray("hello"));
}

TEST_F(DataFileFlows, OpenCancelledKeepsTheOpenFile)
{
    const QString path = catalogue(QStringLiteral("movies.mdb"));
    openThroughDialog(path);
    fakes.files.answer(std::nullopt);
    // Open asks before it closes anything, so a cancel leaves the file, its count and the window
    // as they were.
    commands->OpenFileCommand();
    EXPECT_EQ(state.currentFile, path);
    EXPECT_EQ(state.recordCount, 3);
    EXPECT_EQ(host.fileAtProgInit, path);
}

TEST_F(DataFileFlows, BadFilesLeaveNoFileOpenAndTheirBytesUntouched)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // These names end in .mdb and the files are not empty, so they get past the checks on
    // extension and size and fail in the engine.
    const Case cases[] = {
        {"renamed.mdb", QByteArray("This is a plain text file,\nnot a catalogue.\n")},
        {"garbage.mdb", QByteArray(4096, '\x5a')},
        {"sqlite-header-only.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0')},
        {"foreign.mdb", foreignDatabase()},
    };
    const QString good = catalogue(QStringLiteral("good.mdb"));
    for (const Case& c : cases) {
        // Catches a foreign database that could not be built, since an empty file takes another
        // path with another message.
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        // A good file is opened first in each round, so the case also shows that the earlier
        // catalogue is let go when the new one fails.
        openThroughDialog(good);
        ASSERT_EQ(state.currentFile, good);
        const QString path = dir.write(QString::fromUtf8(c.name), c.bytes);
        // Messages add up over the rounds, so they are cleared to let the count below cover this
        // open alone.
        fakes.prompt.messages.clear();
        openThroughDialog(path);

        ASSERT_EQ(fakes.prompt.messages.size(), 1) << c.name;
        const Message& m = fakes.prompt.messages[0];
        EXPECT_EQ(m.icon, MsgIcon::None) << c.name;
        EXPECT_EQ(m.title, QStringLiteral("Error During Open")) << c.name;
        // The engine's description, ": " and its number.
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Unrecognized database format '") + path)) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(QStringLiteral(": 3343"))) << m.text.toStdString();
        EXPECT_TRUE(state.currentFile.isEmpty()) << c.name;
        EXPECT_EQ(state.recordCount, 0);
        EXPECT_FALSE(state.busy);
        EXPECT_EQ(data1.recordset(), nullptr);
        EXPECT_EQ(host.fileAtProgInit, QString());
        EXPECT_FALSE(host.holdItOpen);
        EXPECT_EQ(test::readFileBytes(path), c.bytes) << c.name;
        // The previous file was dropped, not recorded.
        EXPECT_TRUE(state.recentFiles[0].isEmpty());
    }
    // Still usable: a good file opens afterwards.
    openThroughDialog(good);
    EXPECT_EQ(state.currentFile, good);
    EXPECT_EQ(state.recordCount, 3);
}

TEST_F(DataFileFlows, EmptyFileCannotBeFound)
{
    const QString good = catalogue(QStringLiteral("good.mdb"));
    openThroughDialog(good);
    // A file of zero bytes is treated as missing before the engine sees it. The engine itself
    // would answer 3343, as BadFileTest shows, but here the message is "Cannot find" with the path
    // in capitals.
    const QString empty = dir.write(QStringLiteral("empty.mdb"), "");
    fakes.prompt.messages.clear();
    openThroughDialog(empty);

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Warning, QStringLiteral("UNABLE TO OPEN FILE"),
                  QStringLiteral("Cannot find '") + empty.toUpper() + QStringLiteral("'"));
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(data1.recordset(), nullptr);
    EXPECT_EQ(host.fileLoaded, QStringLiteral("File loaded: (none)"));
    EXPECT_EQ(host.recordLabel, QStringLiteral("Records in file: (none)"));
    EXPECT_EQ(test::readFileBytes(empty), QByteArray());
    // The loading notice was not shown a second time, so the command stopped before it began to
    // load.
    EXPECT_TRUE(host.holdItMessages.size() == 1); // only the good file's
}

TEST_F(DataFileFlows, UnreadableCatalogueIsRefusedUnchanged)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: every file is readable";
    const QString path = catalogue(QStringLiteral("locked.mdb"));
    // The bytes have to be read now, as the next line takes the read permission away.
    const QByteArray before = test::readFileBytes(path);
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    openThroughDialog(path);
    // Permissions come back before the first check, so a fatal failure can't leave the file
    // locked, and the last check can read it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Error During Open"));
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(test::readFileBytes(path), before);
}

TEST_F(DataFileFlows, NewFileNamesGetTheMdbExtension)
{
    QDir(dir.path()).mkdir(QStringLiteral("a.b"));
    struct Case {
        const char* chosen;
        const char* created;
    };
    // A trailing dot is completed and not doubled, so "dotted." becomes "dotted.mdb". The test for
    // the extension ignores case and keeps the spelling, so "upper.MDB" stays as typed.
    const Case cases[] = {
        {"movies", "movies.mdb"},
        {"dotted.", "dotted.mdb"},
        {"upper.MDB", "upper.MDB"},
        {"a.b/films", "a.b/films.mdb"}, // a dot in the folder's name does not count
    };
    for (const Case& c : cases) {
        const QString chosen = QDir::toNativeSeparators(dir.file(QString::fromUtf8(c.chosen)));
        const QString created = QDir::toNativeSeparators(dir.file(QString::fromUtf8(c.created)));
        fakes.files.answer(chosen);
        commands->NewFile();
        EXPECT_TRUE(fakes.prompt.messages.isEmpty()) << c.chosen;
        // Each round starts with the file of the round before still open, so it also covers New
        // replacing an open file.
        EXPECT_EQ(state.currentFile, created) << c.chosen;
        EXPECT_TRUE(QFile::exists(created)) << c.created;
        EXPECT_EQ(state.recordCount, 0);
        EXPECT_EQ(host.recordLabel, QStringLiteral("Records in file: (none)"));
        EXPECT_EQ(host.fileAtProgInit, created);
    }
    // The first request is the one to look at, because New stores the program folder as the
    // default once it has found that blank.
    const FileDialogRequest& req = fakes.files.requests.constFirst();
    EXPECT_EQ(req.title, QStringLiteral("Create New File"));
    EXPECT_EQ(req.fileName, QStringLiteral("*.mdb"));
    EXPECT_EQ(req.filters, (QStringList{QStringLiteral("Reelshelf files (*.mdb)"), QStringLiteral("All Files (*.*)")}));
    // The file is about to be created, so it need not exist, but its folder must.
    EXPECT_FALSE(req.mustExist);
    EXPECT_TRUE(req.folderMustExist);
    // No default folder set: the dialog starts in the program folder.
    EXPECT_EQ(QDir(req.startFolder).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(host.holdItMessages.constFirst(), QStringLiteral("\r\n\r\n...Creating and loading file..."));
    // New does not take the grid's focus; the previous file is never recorded.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("focusGrid")));
    EXPECT_TRUE(state.recentFiles[0].isEmpty());
}

TEST_F(DataFileFlows, NewWithAnotherExtensionAsksToChangeIt)
{
    const QString chosen = QDir::toNativeSeparators(dir.file(QStringLiteral("movies.txt")));
    const QString question =
        QStringLiteral("The new filename - movies.txt - MUST use the '.mdb' extension.\r\n\r\n"
                       "Do you want me to change the extension and continue with the new file creation?");
    // Yes: created as movies.mdb.
    fakes.files.answer(chosen);
    // Prompts and file dialogs have separate queues, so their answers are matched by order within
    // each kind.
    fakes.prompt.answer(MsgAnswer::Yes);
    commands->NewFile();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Question, QStringLiteral("Invalid File Extension"), question,
                  MsgButtons::YesNo);
    const QString mdb = QDir::toNativeSeparators(dir.file(QStringLiteral("movies.mdb")));
    EXPECT_EQ(state.currentFile, mdb);
    EXPECT_TRUE(QFile::exists(mdb));
    // The changed name replaces the chosen one, and no file is left under the .txt name.
    EXPECT_FALSE(QFile::exists(chosen));

    // No: the dialog comes back; cancelling it leaves no file open.
    fakes.prompt.messages.clear();
    // Cleared so that the count of 2 below covers this command alone: the first dialog and the one
    // after No.
    fakes.files.requests.clear();
    fakes.files.answer(QDir::toNativeSeparators(dir.file(QStringLiteral("other.txt"))));
    fakes.files.answer(std::nullopt);
    fakes.prompt.answer(MsgAnswer::No);
    commands->NewFile();
    EXPECT_EQ(fakes.files.requests.size(), 2);
    EXPECT_EQ(fakes.prompt.messages.size(), 1);
    // Unlike a cancelled Open, a cancelled New ends with no file open, because New lets go of the
    // current file.
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(data1.recordset(), nullptr);
    EXPECT_EQ(host.fileAtProgInit, QString());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("other.mdb"))));
    // The dropped file was not recorded.
    EXPECT_TRUE(state.recentFiles[0].isEmpty());
}

TEST_F(DataFileFlows, NewOverAnExistingFileAsksBeforeDeletingIt)
{
    const QString existing = catalogue(QStringLiteral("movies.mdb"));
    // Taken before the question, to show that answering No leaves the file as it was.
    const QByteArray before = test::readFileBytes(existing);
    const QString question =
        QStringLiteral("The file '") + existing.toUpper()
        + QStringLiteral("' already exists.\r\n\r\nDo you want to delete the existing file of the same name?");

    fakes.files.answer(existing);
    fakes.prompt.answer(MsgAnswer::No);
    commands->NewFile();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Question, QStringLiteral("File Already Exists"), question,
                  MsgButtons::YesNo);
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(test::readFileBytes(existing), before);
    // No creating notice was shown, so the command ended at the question.
    EXPECT_TRUE(host.holdItMessages.isEmpty());

    fakes.files.answer(existing);
    // The file is not open at this point, so Yes may delete it; the next test covers the case
    // where it is open.
    fakes.prompt.answer(MsgAnswer::Yes);
    commands->NewFile();
    EXPECT_EQ(state.currentFile, existing);
    EXPECT_EQ(state.recordCount, 0); // the old titles went with the old file
    EXPECT_EQ(host.recordLabel, QStringLiteral("Records in file: (none)"));
}

// Answering Yes with the open catalogue's own path (here spelled through a link) must not delete
// it: it is refused as a file in use, and its titles stay.
TEST_F(DataFileFlows, NewOverTheOpenFileIsRefusedAndKeepsItsTitles)
{
    const QString open = catalogue(QStringLiteral("movies.mdb"));
    openThroughDialog(open);
    ASSERT_EQ(state.currentFile, open);
    const QByteArray before = test::readFileBytes(open);
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString sameFile = dir.file(QStringLiteral("sub/link.mdb"));
    // The link gives the same file a second path, so comparing path texts would not reveal that it
    // is the open one.
    ASSERT_TRUE(QFile::link(open, sameFile));
    fakes.prompt.messages.clear();

    for (const QString& chosen : {open, sameFile}) {
        // The first round ends with no file open, so the second has to open the catalogue again;
        // otherwise the link would lead to a file that is not in use.
        if (state.currentFile.isEmpty())
            openThroughDialog(open);
        fakes.prompt.messages.clear();
        fakes.files.answer(chosen);
        fakes.prompt.answer(MsgAnswer::Yes);
        commands->NewFile();
        // Two messages are expected: the question that is answered Yes, and then the refusal.
        ASSERT_EQ(fakes.prompt.messages.size(), 2) << chosen.toStdString();
        EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("File Already Exists"));
        expectMessage(fakes.prompt.messages[1], MsgIcon::Information,
                      QStringLiteral("Unable to delete existing file..."),
                      QStringLiteral("Path/File access error: 75\r\n\r\nPlease investigate and try again."));
        // New has already let go of the catalogue when it refuses, so the window is empty although
        // the file is kept.
        EXPECT_TRUE(state.currentFile.isEmpty());
        EXPECT_EQ(test::readFileBytes(open), before) << chosen.toStdString();
        // QFileInfo follows links, so for the second path this also fails if the file behind the
        // link is gone.
        EXPECT_TRUE(QFileInfo(chosen).exists());
    }
    // The catalogue still opens with its three titles.
    openThroughDialog(open);
    EXPECT_EQ(state.currentFile, open);
    EXPECT_EQ(state.recordCount, 3);
}

TEST_F(DataFileFlows, NewWithoutTheTemplateReportsAndOpensNothing)
{
    // SetUp put the template there, so removing it leaves New with nothing to copy.
    QFile::remove(dir.file(QStringLiteral("RSstruc.rsd")));
    const QString chosen = QDir::toNativeSeparators(dir.file(QStringLiteral("movies.mdb")));
    fakes.files.answer(chosen);
    commands->NewFile();

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Critical, QStringLiteral("Error creating file..."),
                  QStringLiteral("Unable to create the new file:\r\n") + chosen
                      + QStringLiteral("\r\n\r\nError #53 - File not found\r\n\r\n"
                                       "Investigate error and try again. (Note: The file named 'RSstruc.rsd' "
                                       "must be present in your Reelshelf folder and the folder selected "
                                       "for your new file must not be marked as 'Read Only.')"));
    EXPECT_TRUE(state.currentFile.isEmpty());
    // The failure must not leave an empty or partial file under the chosen name.
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_FALSE(host.holdItOpen);
    EXPECT_EQ(host.fileAtProgInit, QString());
}

TEST_F(DataFileFlows, NewOntoANamedPipeReportsAndWritesNothingIntoIt)
{
    const QString pipe = dir.file(QStringLiteral("pipe.mdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A reader holds the pipe open, so a write would go through instead of waiting.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    // The non-blocking flag lets the open return at once although no writer is there yet.
    ASSERT_GE(reader, 0);
    fakes.files.answer(QDir::toNativeSeparators(pipe));
    commands->NewFile();

    // The pipe exists, yet the single message is the error, so New did not offer to delete it.
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Critical, QStringLiteral("Error creating file..."),
                  QStringLiteral("Unable to create the new file:\r\n") + QDir::toNativeSeparators(pipe)
                      + QStringLiteral("\r\n\r\nError #75 - Path/File access error\r\n\r\n"
                                       "Investigate error and try again. (Note: The file named 'RSstruc.rsd' "
                                       "must be present in your Reelshelf folder and the folder selected "
                                       "for your new file must not be marked as 'Read Only.')"));
    char byte = 0;
    // The read gives 0 when no writer is connected and -1 when one is but has sent nothing. A
    // result of 1 would mean that data had arrived.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the template was written into the pipe";
    ::close(reader);
    EXPECT_TRUE(state.currentFile.isEmpty());
}

// A copy that fails half-way (here the file size limit stands in for a full disk) leaves neither
// the data file nor a partial copy in the folder.
TEST_F(DataFileFlows, NewFileCopyFailingHalfWayLeavesNoPartialFile)
{
    const QString chosen = QDir::toNativeSeparators(dir.file(QStringLiteral("movies.mdb")));
    // Hidden files are listed too, so a partial copy under a name with a leading dot would be
    // noticed.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The template has to be larger than the limit of 16384 bytes set below, or the copy would fit
    // and nothing would fail.
    ASSERT_GT(QFileInfo(dir.file(QStringLiteral("RSstruc.rsd"))).size(), 16384);
    fakes.files.answer(chosen);

    struct rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the command can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering the soft limit alone leaves the hard one in place, so the saved value can be set
    // again without special rights.
    small.rlim_cur = 16384;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    commands->NewFile();
    // The limit holds for the whole process, so it is lifted before the checks, which may have to
    // write output of their own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Critical, QStringLiteral("Error creating file..."),
                  QStringLiteral("Unable to create the new file:\r\n") + chosen
                      + QStringLiteral("\r\n\r\nError #75 - Path/File access error\r\n\r\n"
                                       "Investigate error and try again. (Note: The file named 'RSstruc.rsd' "
                                       "must be present in your Reelshelf folder and the folder selected "
                                       "for your new file must not be marked as 'Read Only.')"));
    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_FALSE(QFile::exists(chosen));
    // The whole listing is compared, so a leftover under any name makes the test fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(host.fileAtProgInit, QString());
}

TEST_F(DataFileFlows, DefaultFolderStartsTheDialogsAndReportsAMissingOne)
{
    QDir(dir.path()).mkdir(QStringLiteral("data"));
    const QString data = QDir::toNativeSeparators(dir.file(QStringLiteral("data")));
    // The drive is the first two characters of the program folder, cut the same way as the value
    // New stores at the end of this test.
    state.prefs.defaultDrive = state.programFolder.left(2);
    state.prefs.defaultDir = data;
    fakes.files.answer(std::nullopt);
    commands->OpenFileCommand();
    EXPECT_EQ(QDir(fakes.files.requests.last().startFolder).canonicalPath(), QDir(data).canonicalPath());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    // Afterwards the program folder is current again.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());

    // A default folder that does not exist must not stop the command: it reports error 76 and
    // still shows the dialog.
    state.prefs.defaultDir = QDir::toNativeSeparators(dir.file(QStringLiteral("gone")));
    fakes.files.answer(std::nullopt);
    commands->OpenFileCommand();
    fakes.files.answer(std::nullopt);
    commands->NewFile();
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    // The two commands word the same error differently: Open shows an information box on one line,
    // New a warning with a line break before the number.
    expectMessage(fakes.prompt.messages[0], MsgIcon::Information, QStringLiteral("Error accessing default path..."),
                  QStringLiteral("Path not found[#76]"));
    expectMessage(fakes.prompt.messages[1], MsgIcon::Warning, QStringLiteral("Error accessing default path..."),
                  QStringLiteral("Path not found\r\n[#76]"));
    // With the default folder missing, the dialog starts in the program folder.
    EXPECT_EQ(QDir(fakes.files.requests.last().startFolder).canonicalPath(), QDir(dir.path()).canonicalPath());

    // New with a blank folder takes the program folder as the default.
    state.prefs.defaultDir.clear();
    fakes.files.answer(std::nullopt);
    commands->NewFile();
    // The default is stored even though the dialog was cancelled, with the drive in capitals.
    EXPECT_EQ(state.prefs.defaultDir, state.programFolder);
    EXPECT_EQ(state.prefs.defaultDrive, state.programFolder.left(2).toUpper());
}

TEST_F(DataFileFlows, CloseRecordsTheFileAndEmptiesTheWindow)
{
    const QString path = catalogue(QStringLiteral("movies.mdb"));
    openThroughDialog(path);
    // Drops the calls made while opening, so the ones found below come from Close.
    host.calls.clear();
    commands->CloseFile();

    EXPECT_TRUE(state.currentFile.isEmpty());
    EXPECT_EQ(state.recordCount, 0);
    EXPECT_FALSE(state.busy);
    EXPECT_FALSE(state.skipRowChange);
    EXPECT_EQ(state.recentFiles[0], path);
    EXPECT_EQ(ini(QStringLiteral("1recf")), path);
    // The menu text is the position as an access key followed by the shortened path, while the
    // list and the settings file keep the full path.
    EXPECT_EQ(host.recentMenu.value(0), QStringLiteral("&1 ") + ShortenRecentPath(path));
    EXPECT_EQ(host.fileLoaded, QStringLiteral("File loaded: (none)"));
    EXPECT_EQ(host.recordLabel, QStringLiteral("Records in file: (none)"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("InitGrid")));
    // Resetting the grid can set off row events, so busy has to be up during InitGrid; the check
    // above shows that it is down again afterwards.
    EXPECT_TRUE(host.busyDuringInitGrid);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("clearDetails")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("EnableMenus")));
    EXPECT_EQ(data1.recordset(), nullptr);
    EXPECT_TRUE(data1.recordSource().isEmpty());
    EXPECT_TRUE(dcCats.databaseName().isEmpty());
    EXPECT_TRUE(host.utilitiesTag.isEmpty());

    // Closing with nothing open records nothing more.
    commands->CloseFile();
    // A second recording would push a new entry in at the top and move movies.mdb to this place.
    EXPECT_EQ(state.recentFiles[1], QString());
}

TEST_F(DataFileFlows, RecentEntriesOpenAndMoveThePreviousFileUp)
{
    const QString a = catalogue(QStringLiteral("a.mdb"));
    const QString b = catalogue(QStringLiteral("b.mdb"), {});
    // This replaces the settings file from SetUp, so b is the sole recent entry when the list is
    // loaded.
    dir.write(QStringLiteral("Reelshlf.ini"),
              (QStringLiteral("[Files]\r\n1recf=") + b + QStringLiteral("\r\n")).toUtf8());
    commands->LoadMRU();
    openThroughDialog(a);

    host.calls.clear();
    // The argument counts from 1 and the list from 0. The path has to be taken before the open
    // file is recorded: recording a moves b from place 1 to place 2, so a later lookup of entry 1
    // would find a.
    commands->OpenRecentFile(1); // b
    EXPECT_EQ(state.currentFile, b);
    EXPECT_EQ(state.recentFiles[0], a);
    EXPECT_EQ(state.recentFiles[1], b);
    EXPECT_EQ(ini(QStringLiteral("1recf")), a);
    EXPECT_EQ(ini(QStringLiteral("2recf")), b);
    EXPECT_EQ(host.statusText, kGridHelp);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("focusGrid")));
    EXPECT_EQ(host.fileAtProgInit, b);

    // The open file chosen again: a note and nothing else.
    fakes.prompt.messages.clear();
    host.calls.clear();
    // After the move b is entry 2, and it is the open file.
    commands->OpenRecentFile(2);
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Information, QStringLiteral("Information..."),
                  QStringLiteral("That file is currently open."));
    // No call reached the window, so the open file was neither closed nor loaded again.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(state.currentFile, b);
}

TEST_F(DataFileFlows, RecentEntryOfADeletedFileStaysInTheList)
{
    const QString a = catalogue(QStringLiteral("a.mdb"));
    // The file is never created, so the entry points to a path that does not exist.
    const QString gone = QDir::toNativeSeparators(dir.file(QStringLiteral("gone.mdb")));
    dir.write(QStringLiteral("Reelshlf.ini"),
              (QStringLiteral("[Files]\r\n1recf=") + gone + QStringLiteral("\r\n")).toUtf8());
    commands->LoadMRU();
    openThroughDialog(a);
    commands->OpenRecentFile(1);

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    expectMessage(fakes.prompt.messages[0], MsgIcon::Warning, QStringLiteral("Unable to Open File"),
                  QStringLiteral("Cannot find '") + gone.toUpper() + QStringLiteral("'"));
    // The open file was closed before the missing one was noticed, so none is open now.
    EXPECT_TRUE(state.currentFile.isEmpty());
    // The close before it recorded a; the missing entry moved down but stayed.
    EXPECT_EQ(state.recentFiles[0], a);
    EXPECT_EQ(state.recentFiles[1], gone);
    EXPECT_EQ(host.fileLoaded, QStringLiteral("File loaded: (none)"));
}

TEST_F(DataFileFlows, LoadMruClosesUpEmptyEntries)
{
    dir.write(QStringLiteral("Reelshlf.ini"), "[Files]\r\n1recf=\r\n2recf=/srv/b.mdb\r\n3recf=\r\n"
                                              "4recf=/home/me/videos/My Collection.mdb\r\n");
    commands->LoadMRU();
    // Entries 2 and 4 move up to 1 and 2 and are numbered anew. The short path is shown whole,
    // while the long one has "home/me" replaced by dots and keeps its last folder and file name.
    EXPECT_EQ(host.recentMenu, (QStringList{QStringLiteral("&1 /srv/b.mdb"),
                                            QStringLiteral("&2 /.../videos/My Collection.mdb"), QString(), QString()}));
}

TEST_F(DataFileFlows, SaveMruReportsAFailedWriteAndKeepsTheMenu)
{
    const QString path = catalogue(QStringLiteral("movies.mdb"));
    openThroughDialog(path);
    // The folder does not exist, so the settings file can't be created and the write fails.
    state.settingsPath = dir.file(QStringLiteral("no-such-folder/Reelshlf.ini"));
    host.calls.clear();
    fakes.prompt.messages.clear();
    commands->SaveMRU();

    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("DATA NOT SAVED"));
    expectMessage(fakes.prompt.messages[1], MsgIcon::Warning, QStringLiteral("Error ... please investigate"),
                  QStringLiteral("Can't write to Reelshlf.ini file...\r\n#75: Path/File access error"));
    // The menu is rebuilt after a successful save, so a failed one leaves the old entries showing.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("setRecentFileMenu")));
}

TEST_F(DataFileFlows, WithoutASettingsFileThereAreNoRecentFilesAndNoAutoload)
{
    // The list and the flag are filled first, so that blank values afterwards show that LoadMRU
    // cleared them and did not just leave them unset.
    state.recentFiles = {QStringLiteral("/srv/a.mdb"), QStringLiteral("/srv/b.mdb"), QString(), QString()};
    state.autoload = true;
    QFile::remove(state.settingsPath);
    commands->LoadMRU();
    EXPECT_EQ(state.recentFiles, RecentFileList{});
    EXPECT_FALSE(state.autoload);
    // The menu is still set, with four blank texts, so old entries don't stay visible.
    EXPECT_EQ(host.recentMenu, (QStringList{QString(), QString(), QString(), QString()}));
}
