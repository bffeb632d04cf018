// rs_bench_backup [titles]: times the backup utility's writer and reader on a generated catalogue of
// 1 000 000 titles (or the count given) plus a settings file, against Info-ZIP's zip -6 and unzip on
// the same files, and reports each run's peak memory. Catalogues are kept in $RS_BENCH_DIR between runs.

#include "CatalogueGenerator.h"
#include "backup/ZipReader.h"
#include "backup/ZipWriter.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace rs;

namespace {

// Runs is odd, so the middle of the sorted samples is a real measurement, not an average of two.
constexpr int Runs = 3; // after one warm-up run; the median is reported

struct Sample {
    double seconds = 0;
    long peakMb = 0;
    bool ok = true;
};

// Every measured run happens in a small worker process (this program started again with
// "--measure"), which forks the run and reports its time and peak resident size. A child forked
// straight from this bigger process would inherit this process's size as its peak.
int runOurs(const QStringList& args);

// The worker's side of a measurement. It prints one line of three fields, the nanoseconds, the
// child's ru_maxrss and 1 or 0 for success, which measure() splits on spaces. On Linux ru_maxrss
// is in kilobytes.
int measureMain(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (args.value(0) == QLatin1String("tool")) {
            // argv points into these buffers, so the byte arrays are all built first and stay
            // alive until execvp replaces the process.
            std::vector<QByteArray> bytes;
            for (qsizetype i = 1; i < args.size(); ++i)
                bytes.push_back(QFile::encodeName(args[i]));
            std::vector<char*> argv;
            for (QByteArray& b : bytes)
                argv.push_back(b.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(runOurs(args));
    }
    // wait4 returns the usage of this one child together with its exit status, which is where the
    // peak memory comes from. A tool that cannot be started leaves through _exit(127) and so
    // counts as failed.
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    std::printf("%lld %ld %d\n", (long long)t.nsecsElapsed(), usage.ru_maxrss,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0);
    return 0;
}

// prepare() runs before the worker exists and the clock starts inside the worker, so neither the
// clean-up nor the start of the worker is in the reported time.
Sample measure(const std::function<void()>& prepare, const QStringList& args)
{
    prepare();
    QProcess worker;
    worker.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--measure")} + args);
    worker.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(worker.readAllStandardOutput()).split(QLatin1Char(' '));
    // value() gives an empty string for a missing field, so a worker that printed nothing yields 0
    // seconds and ok = false instead of an out-of-range access.
    Sample s;
    s.seconds = parts.value(0).toDouble() / 1e9;
    s.peakMb = parts.value(1).toLong() / 1024;
    s.ok = parts.value(2).trimmed() == QLatin1String("1");
    return s;
}

// With Runs = 3 there are four measurements and the first is dropped. Times of 2.4, 1.9 and 2.1 s
// sort to 1.9, 2.1, 2.4, and index 3 / 2 = 1 picks 2.1.
Sample median(const std::function<void()>& prepare, const QStringList& args)
{
    measure(prepare, args); // warm the page cache
    std::vector<Sample> runs;
    for (int i = 0; i < Runs; ++i)
        runs.push_back(measure(prepare, args));
    std::sort(runs.begin(), runs.end(), [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
    Sample m = runs[runs.size() / 2];
    // The time is the median, but the peak is the highest of the kept runs, and one failed run
    // marks the whole result as failed.
    for (const Sample& s : runs) {
        m.peakMb = std::max(m.peakMb, s.peakMb);
        m.ok = m.ok && s.ok;
    }
    return m;
}

// Runs in the forked child. The arguments are "backup", archive, files... or "restore", archive,
// target folder; a first word other than "backup" takes the restore path. The return value becomes
// the child's exit status, where 0 counts as success.
int runOurs(const QStringList& args)
{
    if (args.value(0) == QLatin1String("backup")) {
        ZipWriter w;
        // Index 0 is the command and 1 the archive, so the files to pack start at 2.
        for (qsizetype i = 2; i < args.size(); ++i)
            w.addEntry(args[i]);
        w.setOptions();
        w.setArchivePath(args.value(1));
        return w.run();
    }
    ZipReaderOptions o;
    o.archive = args.value(1);
    o.extractRoot = args.value(2);
    o.list = false;
    ZipTotals totals;
    return ZipReader::run(o, {}, totals);
}

// A ratio above 1 means our code took longer than the tool. The target is printed for the reader
// and not checked here.
void report(const char* what, const Sample& ours, const Sample& theirs, const char* tool)
{
    std::printf("%-8s ours %6.2f s (peak %4ld MB)%s   %-7s %6.2f s (peak %4ld MB)%s   ratio %.2f (target <= 1.20)\n",
                what, ours.seconds, ours.peakMb, ours.ok ? "" : " FAILED", tool, theirs.seconds, theirs.peakMb,
                theirs.ok ? "" : " FAILED", ours.seconds / theirs.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList all = QCoreApplication::arguments();
    // This has to come before the title count is read, because a worker's first argument is
    // "--measure" and not a number. mid(2) drops the program name and that flag.
    if (all.value(1) == QLatin1String("--measure"))
        return measureMain(all.mid(2));
    const int titles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString dir = bench::benchFolder();
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        std::fprintf(stderr, "rs_bench_backup: zip and unzip are needed for the comparison\n");
        return 1;
    }
    // The title count is part of the name, so catalogues of different sizes sit side by side and a
    // later run with the same count skips the generation.
    const QString catalogue = dir + QStringLiteral("/engine-%1.mdb").arg(titles);
    if (!QFileInfo::exists(catalogue)) {
        QElapsedTimer t;
        t.start();
        try {
            bench::generateCatalogue(catalogue, titles);
        } catch (const EngineError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        std::printf("generated %d titles in %.1f s\n", titles, double(t.elapsed()) / 1000.0);
    }
    const QString work = dir + QStringLiteral("/backup-bench");
    // Clears what an interrupted earlier run may have left, so both sides start with an empty
    // folder.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const QString settings = work + QStringLiteral("/Reelshlf.ini");
    {
        QFile f(settings);
        f.open(QIODevice::WriteOnly);
        f.write("[Prefs]\r\nddir=" + QFile::encodeName(dir) + "\r\n[System]\r\nLstBkup=\r\n");
    }
    const QStringList files{catalogue, settings};
    const double mb = double(QFileInfo(catalogue).size() + QFileInfo(settings).size()) / 1048576.0;
    std::printf("rs_bench_backup: %d titles, %.1f MB of files (median of %d runs after a warm-up)\n", titles, mb, Runs);

    const QString ours = work + QStringLiteral("/ours.zip");
    const QString theirs = work + QStringLiteral("/theirs.zip");
    // The old archive is deleted before each run, so the writer starts from nothing.
    const Sample backup = median([&] { QFile::remove(ours); }, QStringList{QStringLiteral("backup"), ours} + files);
    // Deleting the archive matters here because zip updates an archive that already exists. The
    // tool shares the worker's standard output, so -q also keeps its messages out of the line that
    // measure() parses.
    const Sample zip =
        median([&] { QFile::remove(theirs); }, QStringList{QStringLiteral("tool"), QStringLiteral("zip"),
                                                           QStringLiteral("-6"), QStringLiteral("-q"), theirs}
                                                   + files);
    report("backup", backup, zip, "zip -6");
    std::printf("         archive sizes: ours %.1f MB, zip -6 %.1f MB\n", double(QFileInfo(ours).size()) / 1048576.0,
                double(QFileInfo(theirs).size()) / 1048576.0);

    const QString rootOurs = work + QStringLiteral("/root-ours");
    const QString rootTheirs = work + QStringLiteral("/root-unzip");
    // Reads the archive left by the last backup run, so this has to follow the backup measurement.
    // The target folder is emptied and made again before each run.
    const Sample restore = median(
        [&] {
            QDir(rootOurs).removeRecursively();
            QDir().mkpath(rootOurs);
        },
        {QStringLiteral("restore"), ours, rootOurs});
    // unzip gets our archive, not the one zip wrote, so both readers work on the same bytes and
    // unzip also has to accept our format. -o stops it from asking about existing files, which
    // would hang the run.
    const Sample unzip = median(
        [&] {
            QDir(rootTheirs).removeRecursively();
            QDir().mkpath(rootTheirs);
        },
        {QStringLiteral("tool"), QStringLiteral("unzip"), QStringLiteral("-q"), QStringLiteral("-o"), ours,
         QStringLiteral("-d"), rootTheirs});
    report("restore", restore, unzip, "unzip");
    QDir(work).removeRecursively();
    // The exit code reflects failed runs, not slow ones; a ratio over the target still returns 0.
    return backup.ok && zip.ok && restore.ok && unzip.ok ? 0 : 1;
}
