// Writes that fail for want of space or by an I/O error must end their transaction: afterwards the
// connection has none open, the file holds exactly what the program said it saved, and the next
// write, once space is back, really lands in the file (it is read back with the stock sqlite3
// tool after the program has closed the file).
//
// The disk-full campaign runs every writer on a catalogue in a small tmpfs filled to 0, 8, 16, 32
// and 48 KB free; the injected campaign fails each file-changing call of every writer in turn,
// once or from there on.
#include "CatalogueFixture.h"
#include "EditTestSupport.h"
#include "Fakes.h"
#include "FaultyVfs.h"
#include "TempFolder.h"
#include "catalogue/ListStore.h"
#include "catalogue/TitleStore.h"
#include "catalogue/ui/frmRSData.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "import/CsvReader.h"
#include "import/ImportSource.h"
#include "import/TitleImporter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <sys/mount.h>
#include <sys/statvfs.h>

using namespace rs;
using namespace rs::test;

namespace {

// The writers below pick records 1234 and 1500 and volume 12, so the catalogue must stay large
// enough to hold them.
constexpr int kTitles = 2000;
constexpr int kImported = 40;
const QString kFileName = QStringLiteral("Full.mdb");

// The catalogue every case starts from: titles in volumes of five, made once.
const QString& templateCatalogue()
{
    // Both statics live until the program ends, so the returned reference and the folder stay
    // valid. Tests copy this file and write to the copy, which keeps the starting state the same
    // for each case.
    static TempFolder dir;
    static const QString path = [] {
        QList<TitleRow> rows;
        // Titles are padded to four digits so that text order equals number order. The volume is
        // (i - 1) / 5 + 1: titles 56 to 60 give 55 / 5 + 1 = 12 up to 59 / 5 + 1 = 12, and title
        // 61 starts volume 13.
        for (int i = 1; i <= kTitles; ++i)
            rows.append({QStringLiteral("Title %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Star %1").arg(i),
                         i % 3 ? QStringLiteral("Drama") : QStringLiteral("Comedy"), QStringLiteral("DVD"),
                         QString::number((i - 1) / 5 + 1), QStringLiteral("Shelf %1").arg(i % 40), QString()});
        return makeCatalogue(dir, kFileName, rows);
    }();
    return path;
}

// A CSV file of titles to import.
const QString& importFile()
{
    static TempFolder dir;
    static const QString path = [] {
        QByteArray csv = "Title,Stars,Category,Media,Volume,Location,Notes\n";
        // Volumes run from 900 (i = 1 to 9) to 904 (i = 40), clear of the catalogue's own 1 to
        // 400. The note "From a file" is what the import probe counts.
        for (int i = 1; i <= kImported; ++i)
            csv +=
                QStringLiteral("Imported %1,Someone,Drama,DVD,%2,Box,From a file\n").arg(i).arg(900 + i / 10).toUtf8();
        return dir.write(QStringLiteral("titles.csv"), csv);
    }();
    return path;
}

// One open catalogue with the program's windows and stores around it.
struct Session {
    // The data source is built on the engine, so the engine must stay declared before it. Opening
    // the record source here means that a test can fill the disk or arm a fault afterwards and hit
    // the write alone.
    explicit Session(const QString& path) : path(path), data1(engine)
    {
        data1.setDatabaseName(path);
        data1.setRecordSource(QStringLiteral("TitleSort"));
        data1.refresh();
    }
    // The order matters: the editor refers to the buffer and holds the database, so it goes first,
    // then the data source lets go, and the workspace is closed last. The checks made after a
    // session's block count on the file being closed by then.
    ~Session()
    {
        editor.reset();
        data1.release();
        engine.closeDefaultWorkspace();
    }
    std::shared_ptr<Database> db() const { return data1.database(); }

    QString path;
    Engine engine;
    DataSource data1;
    FakeServices fakes;
    TitleBuffer buffer;
    std::unique_ptr<frmRSData> editor;
};

// The outcome as the program reported it. The campaigns compare this claim with what the stock
// tool finds in the file, so a wrong claim either way fails the test.
struct Said {
    bool saved = false;
    QString words; // what the user read, or the error the caller got
};

// Presses the save button and judges the outcome by the newest message, as a user would. A press
// that shows nothing counts as not saved.
Said fromEditor(Session& s)
{
    const qsizetype before = s.fakes.prompt.messages.size();
    s.editor->cmdData(0)->click();
    if (s.fakes.prompt.messages.size() == before)
        return {false, QStringLiteral("(nothing shown)")};
    const Message& m = s.fakes.prompt.messages.last();
    // Keeps the error from "Error #" up to the first carriage return, or the first line of the
    // message if it names no error, so that it fits on one line of the printed table.
    const qsizetype error = m.text.indexOf(QLatin1String("Error #"));
    const QString line = (error >= 0 ? m.text.mid(error) : m.text).section(u'\r', 0, 0);
    return {m.title == QLatin1String("Data saved"), m.title + QStringLiteral(" ") + line};
}

// Returning normally counts as saved and an EngineError as refused. Other exceptions pass through
// and fail the test.
template <typename F> Said fromStore(F&& write)
{
    try {
        write();
        return {true, QStringLiteral("stored")};
    } catch (const EngineError& e) {
        return {false, QStringLiteral("Error #%1 - %2").arg(e.number()).arg(e.description())};
    }
}

// The editor works on the session's buffer, so for EditTitle the buffer must be filled before this
// call. An editor that is already open is replaced.
void openEditor(Session& s, const QString& mode)
{
    frmRSData::Setup setup;
    setup.mode = mode;
    setup.categories = {QStringLiteral("Drama"), QStringLiteral("Comedy")};
    setup.media = {QStringLiteral("DVD"), QStringLiteral("VHS")};
    setup.showHelp = [](int) {};
    s.editor = std::make_unique<frmRSData>(setup, s.buffer, s.db(), s.fakes.services());
    s.editor->show();
}

// Sends the text key by key to whatever the box already holds. The boxes used here start out
// empty, so the result is exactly the text.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// A write the program offers, tried once or more on the same open catalogue.
struct Writer {
    const char* name;
    // The flag is true on the first try. The editor writers then open and fill the form, and on a
    // later try just press save again on the same form; the store writers ignore it and repeat the
    // whole operation.
    std::function<Said(Session&, bool first)> attempt;
    QString probe; // what the stock tool reads to tell whether the change is in the file
    // The probe's answer without the change and with it. They must differ, or the campaigns could
    // not tell a lost write from a stored one.
    QString before, after;
};

QList<Writer> writers()
{
    return {
        {"add title",
         [](Session& s, bool first) {
             if (first) {
                 openEditor(s, QStringLiteral("AddTitle"));
                 typeInto(s.editor->detailBox(VideoTitle), QStringLiteral("Disk Full Title"));
                 s.editor->cboCategory()->setCurrentIndex(0);
                 // Setting the index from code does not emit activated, which Qt keeps for choices
                 // made by the user, so the signal is sent by hand for the editor to take the
                 // choice.
                 emit s.editor->cboCategory()->activated(0);
                 s.editor->cboMedia()->setCurrentIndex(0);
                 emit s.editor->cboMedia()->activated(0);
                 typeInto(s.editor->detailBox(VolumeNo), QStringLiteral("777"));
             }
             return fromEditor(s);
         },
         QStringLiteral("SELECT count(*) FROM Recordings WHERE [Video Title] = 'Disk Full Title'"), QStringLiteral("0"),
         QStringLiteral("1")},
        {"edit title",
         [](Session& s, bool first) {
             if (first) {
                 Recordset& rs = *s.data1.recordset();
                 rs.findFirst(QStringLiteral("RecID = 1234"));
                 // Copies the found record field by field, so the record source and the buffer
                 // must list the title's fields in the same order.
                 for (int i = 0; i < TitleFieldCount; ++i)
                     s.buffer.current[size_t(i)] = rs.field(i).toString();
                 openEditor(s, QStringLiteral("EditTitle"));
                 typeInto(s.editor->detailBox(Notes), QStringLiteral("Edited on a full disk"));
             }
             return fromEditor(s);
         },
         QStringLiteral("SELECT Notes FROM Recordings WHERE RecID = 1234"), QString(),
         QStringLiteral("Edited on a full disk")},
        {"delete title", [](Session& s, bool) { return fromStore([&] { TitleStore(s.db()).remove(1500); }); },
         QStringLiteral("SELECT count(*) FROM Recordings WHERE RecID = 1500"), QStringLiteral("1"),
         QStringLiteral("0")},
        {"delete volume",
         [](Session& s, bool) {
             return fromStore([&] {
                 // A count other than five is turned into an error, so the attempt is reported as
                 // refused. On a second try this also shows that the failed first one left the
                 // whole volume in place.
                 if (TitleStore(s.db()).removeVolume(QStringLiteral("12")).keys.size() != 5)
                     throw EngineError(err::NoCurrentRecord, QStringLiteral("Volume 12 was not found."));
             });
         },
         QStringLiteral("SELECT count(*) FROM Recordings WHERE [Volume #] = '12'"), QStringLiteral("5"),
         QStringLiteral("0")},
        {"save list",
         [](Session& s, bool) {
             return fromStore([&] {
                 ListStore store(s.db(), QStringLiteral("Media"));
                 QList<ListEntry> entries;
                 // The list is loaded again on each try and saved whole with one item added, so a
                 // retry starts from what the database holds and not from the failed attempt's
                 // list.
                 for (const QString& item : store.load())
                     entries.append({item, true});
                 entries.append({QStringLiteral("Laser Disc Box Set"), true});
                 store.save(entries);
             });
         },
         QStringLiteral("SELECT count(*) FROM Media WHERE Item = 'Laser Disc Box Set'"), QStringLiteral("0"),
         QStringLiteral("1")},
        {"import",
         [](Session& s, bool) {
             return fromStore([&] {
                 // A new source for each try reads the file from its start. As titles are added
                 // even if they exist, rows left behind by a failed import would push the probe's
                 // count above 40 after the retry.
                 CsvImportSource source(importFile(), {},
                                        guessImportMapping(QStringLiteral("Title,Stars,Category,Media,Volume,"
                                                                          "Location,Notes")
                                                               .split(u',')),
                                        true);
                 TitleImporter(*s.db()).run(source, ExistingTitles::AddAnyway);
             });
         },
         QStringLiteral("SELECT count(*) FROM Recordings WHERE Notes = 'From a file'"), QStringLiteral("0"),
         QString::number(kImported)},
    };
}

// Gives an empty string if the tool prints nothing. Qt treats a null and an empty string as equal,
// so this matches the null "before" value of the title edit.
QString probe(const QString& path, const Writer& w) { return cliRows(path, w.probe).value(0); }

// The probe's line and the stock tool's integrity check, in one run of the tool.
QStringList probeAndCheck(const QString& path, const Writer& w)
{
    // The tool prints one line per statement, so a sound file yields exactly the probe's value
    // followed by "ok".
    return cliRows(path, w.probe + QStringLiteral("; PRAGMA integrity_check"));
}

// SQLite is in autocommit mode exactly when no transaction is open. A session without a database
// also yields false, so losing the connection fails the check too.
bool noTransactionOpen(const Session& s) { return s.db() && sqlite3_get_autocommit(s.db()->handle()); }

// ---- the disk-full campaign ----

// A tmpfs mounted over a folder for as long as it lives.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) : m_path(m_dir.path())
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // Mounting needs privileges and may fail; the result is kept so that the test can stop
        // before it writes to an ordinary folder.
        m_mounted = ::mount("rs-full", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData())
                    == 0;
    }
    ~SmallDisk()
    {
        // The detaching unmount works even if a file there is still open. It runs before the
        // members are destroyed, so the temporary folder is removed after its mount is gone.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString file(const QString& name) const { return m_path + u'/' + name; }
    qint64 freeBytes() const
    {
        struct statvfs st = {};
        // Counts the blocks open to ordinary users. The -1 on failure ends the loop in leave() at
        // once and then fails its final check.
        return ::statvfs(QFile::encodeName(m_path).constData(), &st) == 0 ? qint64(st.f_bavail) * qint64(st.f_frsize)
                                                                          : -1;
    }
    // Fills the disk until exactly this much is left (tmpfs counts whole 4 KB pages).
    void leave(qint64 bytes)
    {
        // Unbuffered, so that each block reaches the disk before the free space is measured again.
        QFile filler(file(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::Append | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // With 20480 bytes free and 8192 wanted, three blocks of 4096 are written. The target must
        // be a multiple of the page size, because a smaller write still takes up a whole page and
        // the final check would fail.
        while (freeBytes() > bytes)
            ASSERT_EQ(filler.write(block.constData(), std::min<qint64>(block.size(), freeBytes() - bytes)),
                      std::min<qint64>(block.size(), freeBytes() - bytes));
        filler.close();
        ASSERT_EQ(freeBytes(), bytes);
    }
    void freeAll() { QFile::remove(file(QStringLiteral("filler"))); }

private:
    // Declared before the path, which is initialised from it.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/reelshelf-disk-XXXXXX")};
    QString m_path;
    bool m_mounted = false;
};

TEST(DiskFull, EveryWriterEndsItsTransactionAndTheNextSaveLands)
{
    // The tests mount file systems, so they run only where the environment says that the mounts
    // are private to this process's namespace.
    if (qEnvironmentVariable("RS_OWN_MOUNTS") != QLatin1String("1"))
        GTEST_SKIP() << "no mount namespace of our own here (unshare refused)";
    const QString source = templateCatalogue();
    const qint64 fileSize = QFileInfo(source).size();
    std::printf("%-14s %8s | %-80s %-7s | %-18s %-7s\n", "writer", "free KB", "full disk: the program said", "file",
                "space back: said", "file");
    int cases = 0;
    for (const Writer& w : writers()) {
        for (const int freeKb : {0, 8, 16, 32, 48}) {
            SCOPED_TRACE(QStringLiteral("%1 with %2 KB free").arg(QLatin1String(w.name)).arg(freeKb).toStdString());
            // The spare 2 MB let the copy and the opening of the session succeed; the space is
            // taken away only after that.
            SmallDisk disk(fileSize + 2 * 1024 * 1024);
            ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs";
            const QString path = disk.file(kFileName);
            ASSERT_TRUE(QFile::copy(source, path));
            Said full, back;
            {
                Session s(path);
                disk.leave(freeKb * 1024);
                full = w.attempt(s, true);
                // Stops the test at once, because with a transaction still open the checks that
                // follow would say little about the write itself.
                ASSERT_TRUE(noTransactionOpen(s)) << "after: " << full.words.toStdString();
                EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
                // The tool reads through its own connection while the session is still open, so it
                // sees committed data and not what this connection merely holds.
                EXPECT_EQ(probe(path, w), full.saved ? w.after : w.before) << full.words.toStdString();
                disk.freeAll();
                // Only a refused write is repeated. Repeating a stored one would change the file
                // twice: the added title would be counted 2 times, not 1.
                if (!full.saved)
                    back = w.attempt(s, false);
                ASSERT_TRUE(noTransactionOpen(s));
                if (!full.saved) {
                    EXPECT_TRUE(back.saved) << back.words.toStdString();
                }
            }
            // Read after the program let go of the file: nothing it said it saved went with it.
            const QString held = probe(path, w);
            // Whether the first or the second try succeeded, the change must now be in the file.
            EXPECT_EQ(probeAndCheck(path, w), (QStringList{w.after, QStringLiteral("ok")}));
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            std::printf("%-14s %8d | %-80s %-7s | %-18s %-7s\n", w.name, freeKb, qPrintable(full.words.left(80)),
                        full.saved ? "changed" : "as was", full.saved ? "-" : qPrintable(back.words.left(18)),
                        qPrintable(held == w.after ? "changed" : "LOST"));
            ++cases;
        }
    }
    // Six writers times five amounts of free space; a loop that skipped cases would show here.
    EXPECT_EQ(cases, 30);
}

// ---- the injected campaign ----

struct FaultRun {
    // Each armed first try counts as one attempt and as either failed or saved, so the last two
    // add up to the first. Retries are not counted.
    int attempts = 0, failed = 0, saved = 0;
    QSet<QString> absorbed; // calls that failed after the change stood (the sort keys' renewal)
};

// Fails the n-th file-changing call of one writer for n = 0, 1, ... until the writer gets through
// without a failure; after each, checks as the disk-full campaign does.
FaultRun injectInto(const Writer& w, faulty::Mode mode, const QString& source, const TempFolder& dir)
{
    FaultRun run;
    // A writer that makes 12 such calls trips for n = 0 to 11 and gets through at n = 12, which
    // ends the loop after 13 attempts. The upper limit turns a writer that never gets through into
    // a failure instead of an endless run.
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(QStringLiteral("%1: call %2 fails").arg(QLatin1String(w.name)).arg(n).toStdString());
        const QString path = dir.file(QStringLiteral("F%1.mdb").arg(n));
        QFile::remove(path);
        if (!QFile::copy(source, path)) {
            ADD_FAILURE() << "cannot copy the catalogue";
            return run;
        }
        bool tripped = false;
        Said first;
        {
            Session s(path);
            // Armed after the session is open, so that the count starts at the writer's own calls.
            faulty::arm(n, mode);
            first = w.attempt(s, true);
            tripped = faulty::tripped();
            // Disarmed before the checks and the retry, which must run without faults, above all
            // in the mode where calls go on failing.
            faulty::disarm();
            ++run.attempts;
            EXPECT_TRUE(noTransactionOpen(s)) << first.words.toStdString();
            // With no fault hit, the writer has no reason to refuse.
            if (!tripped) {
                EXPECT_TRUE(first.saved) << first.words.toStdString();
            }
            // The stock tool also finds a journal left hot by the failure and puts the file back.
            EXPECT_EQ(probe(path, w), first.saved ? w.after : w.before) << first.words.toStdString();
            if (first.saved) {
                ++run.saved;
                if (tripped) {
                    QString call = QString::fromStdString(faulty::trippedOn());
                    // Cuts the folder and the numbered file name out of the call's text, so that
                    // "write /tmp/x/F7.mdb" would become "write of the .mdb". The same call met at
                    // different n then takes one place in the set.
                    run.absorbed.insert(
                        call.replace(QRegularExpression(QStringLiteral(" .*/F\\d+\\.")), QStringLiteral(" of the .")));
                }
            } else {
                ++run.failed;
                const Said again = w.attempt(s, false);
                EXPECT_TRUE(again.saved) << again.words.toStdString();
                EXPECT_TRUE(noTransactionOpen(s));
            }
        }
        EXPECT_EQ(probeAndCheck(path, w), (QStringList{w.after, QStringLiteral("ok")}));
        QFile::remove(path);
        // No fault was hit, so n lies past the writer's last file-changing call and larger values
        // would add nothing.
        if (!tripped)
            return run;
    }
    ADD_FAILURE() << "the writer never got through";
    return run;
}

TEST(InjectedFaults, EveryFailingCallOfEveryWriterLeavesTheFileAsSaid)
{
    // Must come before the sessions below open their files, so that their calls pass through the
    // layer that injects the faults.
    faulty::install();
    TempFolder dir;
    const QString source = templateCatalogue();
    std::printf("%-14s %-10s %8s %8s %8s\n", "writer", "failing", "attempts", "refused", "stored");
    for (const Writer& w : writers()) {
        // A single failure leaves the calls of the clean-up working; failing from there on hits
        // the clean-up as well, so both ways of ending a transaction are tried.
        for (const faulty::Mode mode : {faulty::Mode::Once, faulty::Mode::FromThere}) {
            const FaultRun run = injectInto(w, mode, source, dir);
            std::printf("%-14s %-10s %8d %8d %8d\n", w.name, mode == faulty::Mode::Once ? "once" : "from there",
                        run.attempts, run.failed, run.saved);
            for (const QString& call : run.absorbed)
                std::printf("    stored, then a %s failed\n", qPrintable(call));
            // If no attempt was refused, the faults did not reach the writer's transaction and the
            // other checks would have proved nothing.
            EXPECT_GT(run.failed, 0) << w.name;
        }
    }
}

} // namespace
