// Editing a large catalogue: from Save (or the delete confirmation) until the browse grid has
// painted the re-selected row, for an added, an edited and a deleted title and for a volume of
// 1 000 titles deleted at once; and memory over 300 edits in a row.
//
//   rs_bench_edit [titles]      (catalogue generated once into $RS_BENCH_DIR, copied for each run)
//
// Everything runs through the real main window: the file opened by its Open command, the commands
// reached by their menu items, the real editor (filled and saved by the stand-in for the modal
// run), the real grid. Message boxes answer at once.

#include "CatalogueGenerator.h"
#include "app/AppContext.h"
#include "app/frmVideoDB.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "catalogue/TitleStore.h"
#include "catalogue/ui/frmRSData.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/ui/DesktopServices.h"
#include "engine/Database.h"
#include "engine/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace rs;

namespace {

QElapsedTimer clockFromSave;
double storedAt = 0; // ms from Save until the editor closed with the title stored

// Answers every box at once; a deletion's confirmation starts the clock.
class QuickPrompt final : public Prompt {
public:
    MsgAnswer message(const Message& msg) override
    {
        // The clock depends on this exact title. If the text of the confirmation box changes,
        // deletions would be timed from an earlier start.
        if (msg.title == QLatin1String("Please confirm deletion..."))
            clockFromSave.start();
        else if (msg.icon == MsgIcon::Critical || msg.icon == MsgIcon::Warning)
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(msg.title), qPrintable(msg.text));
        // A box with just an Ok button gets Ok and the others get Yes, so confirmations are
        // accepted and the command goes on.
        return msg.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

// Gives the Open command the working copy's path; the other file requests are answered with no
// choice.
class AnswerFiles final : public FileDialogs {
public:
    QString path;
    std::optional<QString> openFile(const FileDialogRequest&) override { return path; }
    std::optional<QStringList> openFiles(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const FileDialogRequest&) override { return std::nullopt; }
};

// The editor as a user drives it: fields filled, then Save, which starts the clock. Other modal
// windows (the tip of the day) close at once.
class BenchDialogs final : public Dialogs {
public:
    // Set by main() before the menu item is triggered, since run() is called from inside that
    // command.
    QString nextTitle;
    int run(QDialog& dialog) override
    {
        // The cast gives null for a dialog that is not the editor, and returning 0 for it means
        // rejected.
        auto* editor = qobject_cast<frmRSData*>(&dialog);
        if (!editor)
            return 0;
        // The same editor serves both commands, and its window title is what tells them apart
        // here.
        const bool add = editor->windowTitle().contains(QLatin1String("Add"));
        editor->txtDetail(VideoTitle)->setText(nextTitle);
        // A new title needs a category, a medium and a volume as well. An edit changes the title
        // alone and leaves the record's other fields as they are.
        if (add) {
            editor->cboCategory()->setCurrentIndex(0);
            editor->cboMedia()->setCurrentIndex(0);
            editor->txtDetail(VolumeNo)->setText(QStringLiteral("B1"));
        }
        // Started after the fields are filled, so the time covers saving and what follows, not the
        // typing.
        clockFromSave.start();
        editor->cmdData_Click(0);
        // An edit takes a second click, on index 3, before the editor is done. It falls inside the
        // measured time, so storedAt includes it for edits but not for adds.
        if (!add)
            editor->cmdData_Click(3);
        storedAt = double(clockFromSave.nsecsElapsed()) / 1e6;
        // The dialog is never executed modally; the clicks above set its result, and that is
        // passed on to the command as if a user had closed it.
        return editor->result();
    }
};

// Skips the length of the key it is given, so it works for "RssAnon:" and "RssFile:" alike. The
// value is in kilobytes, or -1 when it cannot be read.
long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

double heapMb()
{
#ifdef __GLIBC__
    // uordblks counts the bytes in use in the ordinary heap and hblkhd those in separately mapped
    // blocks. Large allocations show up in the second alone, so both are needed.
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
#else
    return 0;
#endif
}

// Until the grid has painted what the command left current.
double untilShown(QTableView* grid)
{
    // Lets work that the command left in the event queue run first; the forced repaint after it
    // then draws the final state. The clock is read, not restarted.
    QApplication::processEvents();
    grid->viewport()->repaint();
    return double(clockFromSave.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting does not disturb the caller's list. It needs at least one value; 15
// values give the eighth smallest, and an even count gives the upper of the two middle ones.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// A volume of 1 000 titles to delete later, stored in one go.
void addKiloVolume(const QString& path)
{
    // The engine and the data source are local, so they are gone before main() opens the same file
    // in the window.
    Engine engine;
    DataSource ds(engine);
    ds.setDatabaseName(path);
    ds.setRecordSource(QStringLiteral("Categories"));
    // Has to come before ds.database() is used, since the store and the transaction both work on
    // the database that the refresh opens.
    ds.refresh();
    TitleStore store(ds.database());
    // One transaction around all the adds means one commit instead of a thousand, which is what
    // keeps the preparation short.
    Transaction t(*ds.database());
    for (int i = 0; i < 1000; ++i) {
        TitleRecord r;
        // The number is padded to four digits, so 7 becomes "0007" and the titles sort in the
        // order they were added.
        r[VideoTitle] = QStringLiteral("Bench volume title %1").arg(i, 4, 10, QLatin1Char('0'));
        r[CategoryType] = QStringLiteral("Drama");
        r[MediaType] = QStringLiteral("DVD");
        // No other title added by this bench uses this volume number, and main() finds the volume
        // by it later.
        r[VolumeNo] = QStringLiteral("KILO");
        store.add(r);
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int titles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString dir = bench::benchFolder();
    // The generated catalogue is kept and never edited; all changes go to the copy made below.
    const QString source = dir + QStringLiteral("/engine-%1.mdb").arg(titles);
    if (!QFileInfo::exists(source)) {
        QElapsedTimer gen;
        gen.start();
        bench::generateCatalogue(source, titles);
        std::printf("generated %d titles in %.1f s\n", titles, double(gen.elapsed()) / 1000.0);
    }
    const QString path = dir + QStringLiteral("/edit-%1.mdb").arg(titles);
    // QFile::copy does not overwrite an existing file, so the copy of an earlier run has to go
    // first.
    QFile::remove(path);
    // A journal left by an interrupted run would be taken by SQLite for that of the new copy, and
    // rolled back into it.
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    // The copy takes over the source's permissions, so a write-protected catalogue would otherwise
    // give a copy that cannot be edited.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Done before the window opens the file, so the volume is already part of the record set that
    // gets loaded.
    addKiloVolume(path);

    QTemporaryDir programFolder;
    ProcessState state;
    state.setProgramFolder(programFolder.path());
    QFile ini(state.settingsPath);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Prefs]\r\ndtips=True\r\ndsort=Video Title\r\ndsrch=Video Title\r\ndcrit=Contains\r\n"
                  "dprtr=,,\r\ndstod=0\r\ndloclr=0\r\n[Files]\r\nautol=False\r\n"
                  "[Sorts]\r\nnbr=5\r\n0=Video Title01\r\n1=Star(s)02\r\n2=Category Type03\r\n"
                  "3=Media Type04\r\n4=Volume #05\r\n5=Location06\r\n"
                  "[Srch0]\r\nnbr=6\r\n0=Video Title00\r\n1=Star(s)01\r\n2=Category Type02\r\n"
                  "3=Media Type03\r\n4=Volume #04\r\n5=Location05\r\n6=Notes06\r\n");
    ini.close();

    DesktopServices desktop;
    QuickPrompt prompt;
    AnswerFiles files;
    files.path = path;
    BenchDialogs dialogs;
    // The desktop's services with the prompt, file and dialog parts replaced. They are held by
    // address and are declared before the window, so they outlive it.
    Services services = desktop.services();
    services.prompt = &prompt;
    services.files = &files;
    services.dialogs = &dialogs;
    AppContext ctx{state, services};
    ctx.userStorePath = QDir(programFolder.path()).filePath(QStringLiteral("Reelshelf1.ini"));
    ctx.lockPath = QDir(programFolder.path()).filePath(QStringLiteral("Reelshlf.lock"));
    ctx.pause = [](int) {};
    ctx.random = [] { return 0.0; };

    frmVideoDB window(ctx);
    if (!window.Load())
        return 1;
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "window not exposed; paint times may be off\n");
    // Opened once and not timed; all the edits below work on this one open catalogue.
    window.menus().mnuFileOpen->trigger();
    QApplication::processEvents();

    BrowsePanel* panel = window.browse();
    QTableView* grid = panel->grid();
    // A fixed seed, so repeated runs draw from the same sequence of random numbers.
    QRandomGenerator rng(7);
    auto goToRandom = [&] {
        // bounded(n) gives 0 to n - 1, while title rows in the grid start at 1, hence the + 1.
        // With 1 001 000 titles the result lies between 1 and 1 001 000. The count is read anew
        // each time because adds and deletes change it.
        panel->setGridCurrentRow(int(rng.bounded(quint32(state.recordCount))) + 1);
        QApplication::processEvents();
    };
    // Called after the time has been taken. It compares both the detail panel and the current grid
    // row with the stored title, so a fast result that shows the wrong row does not go unnoticed.
    // A mismatch is reported, and the run goes on.
    auto check = [&](const QString& title) {
        if (panel->detailText(VideoTitle) != title || panel->model()->cellText(panel->gridCurrentRow(), 0) != title)
            std::fprintf(stderr, "the grid does not show '%s' (row %d shows '%s')\n", qPrintable(title),
                         panel->gridCurrentRow(), qPrintable(panel->model()->cellText(panel->gridCurrentRow(), 0)));
    };
    auto randomTitle = [&] {
        static const char* words[] = {"Alpha", "Night", "River", "Zebra", "Moon", "Echo", "Garden", "Tango"};
        // The first arg() call fills %1 and %2 together and the second fills %3, giving titles
        // such as "Moon River 4711". The first letters range from A to Z, so the records land in
        // different parts of the title order.
        return QStringLiteral("%1 %2 %3")
            .arg(QString::fromLatin1(words[rng.bounded(8u)]), QString::fromLatin1(words[rng.bounded(8u)]))
            .arg(rng.bounded(100000u));
    };
    MainMenus& menus = window.menus();

    std::printf("rs_bench_edit: %d titles, TitleSort, grid %dx%d; from Save (or the delete confirmation) until "
                "the grid has painted the re-selected row\n",
                state.recordCount, grid->width(), grid->height());
    constexpr int Runs = 15;
    std::vector<double> adds, edits, deletes, addStored, editStored;
    // Each round adds one title and deletes one, so the catalogue keeps its size and later rounds
    // are comparable with earlier ones.
    for (int i = 0; i < Runs; ++i) {
        dialogs.nextTitle = randomTitle();
        menus.mnuRecsNewTitle->trigger();
        adds.push_back(untilShown(grid));
        // storedAt is overwritten by the next save, so it is collected right after the command it
        // belongs to.
        addStored.push_back(storedAt);
        check(dialogs.nextTitle);

        // Moves away from the title just added, so the edit starts from a random place and its
        // record has to travel to a new one.
        goToRandom();
        dialogs.nextTitle = randomTitle();
        menus.mnuRecsEditTitle->trigger();
        edits.push_back(untilShown(grid));
        editStored.push_back(storedAt);
        check(dialogs.nextTitle);

        goToRandom();
        // The confirmation box starts the clock here. The editor is not involved, so there is no
        // stored time to collect.
        menus.mnuRecsDelTitle->trigger();
        deletes.push_back(untilShown(grid));
    }
    std::printf("  add a title          median %7.1f ms   worst %7.1f ms   (%d runs; stored after %.1f ms)\n",
                median(adds), worst(adds), Runs, median(addStored));
    std::printf("  edit a title         median %7.1f ms   worst %7.1f ms   (stored after %.1f ms)\n", median(edits),
                worst(edits), median(editStored));
    std::printf("  delete a title       median %7.1f ms   worst %7.1f ms\n", median(deletes), worst(deletes));

    // The record set's part alone: one record put in its place again.
    {
        std::vector<double> place;
        Recordset* rs = window.data1().recordset();
        for (int i = 0; i < 20; ++i) {
            // The key is looked up before the timer starts. The record itself is unchanged, so the
            // time is that of finding its place again, without storing or painting.
            const qint64 key = rs->row(int(rng.bounded(quint32(state.recordCount)))).at(RecID).toLongLong();
            QElapsedTimer t;
            t.start();
            rs->placeRecord(key);
            place.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("  of which the record set places one record: median %.1f ms\n", median(place));
    }

    // The volume of 1 000.
    window.data1().recordset()->findFirst(QStringLiteral("[Volume #] = 'KILO'"));
    // absolutePosition() counts from 0 and the grid's titles from 1, so position 0 is row 1. The
    // row has to be current before the command runs, since that is how the volume is chosen.
    panel->setGridCurrentRow(window.data1().recordset()->absolutePosition() + 1);
    QApplication::processEvents();
    // The number deleted is worked out from the counts before and after, because the random
    // deletions above may already have removed a title of this volume.
    const int before = state.recordCount;
    menus.mnuRecsDelVol->trigger();
    const double volumeMs = untilShown(grid);
    std::printf("  delete a volume of %d titles     %7.1f ms\n", before - state.recordCount, volumeMs);

    // Memory over edits in a row: the heap apart from SQLite's page cache, SQLite's own, and the
    // resident pages (anonymous, and of the mapped catalogue file), after each hundred.
    auto memoryLine = [&](int done) {
        // SQLite takes its memory from the same heap, so its share is subtracted from heapMb() and
        // shown apart. Growth in the first figure then points to the program and not to the page
        // cache.
        const double sqliteMb = double(sqlite3_memory_used()) / 1048576.0;
        std::printf("  after %3d edits: heap besides SQLite %6.1f MB, SQLite %5.1f MB, resident anonymous %6.1f MB, "
                    "file pages %6.1f MB\n",
                    done, heapMb() - sqliteMb, sqliteMb, double(statusKb("RssAnon:")) / 1024.0,
                    double(statusKb("RssFile:")) / 1024.0);
    };
    // The starting point that the lines after 100, 200 and 300 edits are compared with.
    memoryLine(0);
    for (int i = 1; i <= 300; ++i) {
        goToRandom();
        dialogs.nextTitle = randomTitle();
        menus.mnuRecsEditTitle->trigger();
        // The time is not used here. The call makes the grid paint after each edit, as it would
        // for a user, so memory taken by painting is included.
        untilShown(grid);
        if (i % 100 == 0)
            memoryLine(i);
    }
    return 0;
}
