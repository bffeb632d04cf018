// Opening a large catalogue through the main window's Open command until the grid shows its
// first rows, then jumping to the last row (Ctrl+End) until the detail panel shows it; resident
// memory with the file open.
//
//   rs_bench_browse [catalogue.mdb] [titles]      (RS_BENCH_SHOT=file.png saves a picture)
//
// The catalogue is generated when the file does not exist yet (1 000 000 titles by default).

#include "CatalogueGenerator.h"
#include "app/AppContext.h"
#include "app/frmVideoDB.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/ui/DesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>

using namespace rs;

namespace {

// Stands in for the file dialogs, so the Open command gets the catalogue's path without a window
// waiting for input. The other requests return nullopt, meaning no choice was made.
class AnswerDialogs final : public FileDialogs {
public:
    QString path;
    std::optional<QString> openFile(const FileDialogRequest&) override { return path; }
    std::optional<QStringList> openFiles(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const FileDialogRequest&) override { return std::nullopt; }
};

// The tip of the day and other modal windows are closed at once, so nothing blocks the run.
class RejectAllDialogs final : public Dialogs {
public:
    int run(QDialog&) override { return 0; }
};

// Answers Ok at once and writes the text to stderr, which keeps unexpected messages visible
// without mixing them into the results on stdout.
class PrintingPrompt final : public Prompt {
public:
    MsgAnswer message(const Message& msg) override
    {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(msg.title), qPrintable(msg.text));
        return MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

// Reads the current resident size from the process's own status file. A line such as "VmRSS:
// 204800 kB" loses its six-character key, is trimmed and split, and gives 204800. The result is -1
// where the file or the line does not exist.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default has to be set
    // before that. A value already in the environment wins, which lets the bench run on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int titles = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000;
    // Without a path the title count goes into the file name, so a default run reuses the
    // catalogue generated by an earlier run of the same size.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir::temp().filePath(QStringLiteral("rs-bench-%1.mdb").arg(titles));
    if (!QFileInfo::exists(path)) {
        QElapsedTimer gen;
        gen.start();
        bench::generateCatalogue(path, titles, 1);
        std::printf("generated %d titles in %.0f ms (%s)\n", titles, ms(gen), qPrintable(path));
    }

    // The settings, the user store and the lock file go into a temporary folder that is deleted on
    // exit, so a run neither reads nor changes a user's own files.
    QTemporaryDir programFolder;
    ProcessState state;
    state.setProgramFolder(programFolder.path());
    // Written and closed before the window is loaded, so the buffered text is on disk by then and
    // each run starts from the same settings.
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
    RejectAllDialogs modal;
    AnswerDialogs dialogs;
    dialogs.path = path;
    PrintingPrompt prompt;
    Services services = desktop.services();
    services.prompt = &prompt;
    services.files = &dialogs;
    services.dialogs = &modal;

    AppContext ctx{state, services};
    ctx.userStorePath = QDir(programFolder.path()).filePath(QStringLiteral("Reelshelf1.ini"));
    ctx.lockPath = QDir(programFolder.path()).filePath(QStringLiteral("Reelshlf.lock"));
    // No waiting and a constant in place of random numbers, so the timings do not vary with
    // either.
    ctx.pause = [](int) {};
    ctx.random = [] { return 0.0; };

    frmVideoDB window(ctx);
    if (!window.Load())
        return 1;
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "window not exposed; paint times may be off\n");
    QApplication::processEvents();
    // Taken once the empty window has been shown and its events handled, so the later figures can
    // be compared with a program that has no catalogue open.
    const long before = residentKb();

    BrowsePanel* panel = window.browse();
    QTableView* grid = panel->grid();
    // Each pass opens the catalogue, jumps to the end and closes it again, so the second and third
    // passes show the cost of reopening in a running program.
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer open;
        open.start();
        window.menus().mnuFileOpen->trigger();
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // the painting out of the measured time.
        grid->viewport()->repaint();
        const double openMs = ms(open);
        const QString first = panel->model()->cellText(1, 0);

        QElapsedTimer last;
        last.start();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        grid->viewport()->repaint();
        // The detail text is read before the clock is, so producing it is part of the time. It is
        // also printed beside the last grid cell, which shows whether the jump really arrived
        // there.
        const QString shown = panel->detailText(0);
        const double lastMs = ms(last);
        // Row 1 holds the first title, as the read of cell (1, 0) above shows, so the last one is
        // at gridRows() - 1.
        const int lastRow = panel->gridRows() - 1;

        QApplication::processEvents();
        std::printf("run %d: open to first rows %.1f ms (%d titles, row 1 \"%s\"); last row %.1f ms "
                    "(row %d of %d, detail \"%s\", grid \"%s\"); resident %ld MB (before open %ld MB)\n",
                    run, openMs, state.recordCount, qPrintable(first), lastMs, state.currentGridRow, lastRow,
                    qPrintable(shown), qPrintable(panel->model()->cellText(lastRow, 0)), residentKb() / 1024,
                    before / 1024);
        // Makes the finished run appear at once even when the output goes to a pipe or a file.
        std::fflush(stdout);
        // A picture of the window with the file open, to look at by eye.
        const QString shot = qEnvironmentVariable("RS_BENCH_SHOT");
        // The picture is taken after the figures of run 1 are printed, so drawing and saving it
        // does not count in them.
        if (run == 1 && !shot.isEmpty())
            window.grab().save(shot);
        window.menus().mnuFileClose->trigger();
        QApplication::processEvents();
    }
    window.close();
    return 0;
}
