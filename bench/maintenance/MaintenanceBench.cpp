// rs_bench_maintenance [titles ...]: times compaction and repair in place of generated catalogues
// (100 000 and 1 000 000 titles unless counts are given) beside the sqlite3 tool's VACUUM INTO of
// the same file. Catalogues are generated once into $RS_BENCH_DIR and copied before every run.

#include "CatalogueGenerator.h"
#include "engine/Engine.h"
#include "engine/WorkingFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace rs;

namespace {

// Each run is three steps, of which only the middle one is timed work on a fresh copy, so raising
// this value also adds one more copy of the source per measured operation.
constexpr int Runs = 3; // after one warm-up run; the median is reported

// Times work after prepare, which is not timed.
double medianMs(const std::function<void()>& prepare, const std::function<void()>& work)
{
    // The loop makes Runs + 1 = 4 passes. Pass 0 warms the caches and is thrown away, which leaves
    // 3 entries.
    std::vector<double> times;
    for (int i = 0; i <= Runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        if (i > 0)
            times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 3 sorted entries, 3 / 2 = 1 picks the middle one; an even Runs would pick the upper of
    // the two middle entries.
    return times[times.size() / 2];
}

void copyFresh(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so the file left by the last run must go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
}

void benchFile(const QString& source, int titles)
{
    std::printf("\n%d titles: %s (%.1f MB)\n", titles, qPrintable(source),
                double(QFileInfo(source).size()) / 1048576.0);
    // Both scratch files sit beside the source, so every operation reads and writes on the same
    // volume.
    const QString work = QFileInfo(source).absolutePath() + QStringLiteral("/maintenance-work.mdb");
    const QString vacuumed = QFileInfo(source).absolutePath() + QStringLiteral("/maintenance-vacuumed.mdb");

    const double cli = medianMs(
        [&] {
            copyFresh(source, work);
            // VACUUM INTO fails on a target that already holds data. Removing it here keeps the
            // deletion out of the timing.
            QFile::remove(vacuumed);
        },
        [&] {
            // Starting the process is part of the measured time. The wait has no limit (-1), since
            // a large catalogue can outlast the default of 30 seconds.
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {work, QStringLiteral("VACUUM INTO '%1'").arg(vacuumed)});
            p.waitForFinished(-1);
        });
    const double compact = medianMs([&] { copyFresh(source, work); },
                                    [&] {
                                        // The engine is made and destroyed inside the work, so its
                                        // setup and teardown count towards the result.
                                        Engine engine;
                                        engine.compactInPlace(work, WorkingFile::compactionCopyFor(work));
                                    });
    // Declared outside the work so that the last run's report is still there to print. Each run
    // repairs a fresh copy of the same source.
    RepairReport report;
    const double repair = medianMs([&] { copyFresh(source, work); },
                                   [&] {
                                       Engine engine;
                                       report = engine.repairDatabase(work);
                                   });
    std::printf("  %-40s %9.1f ms\n", "sqlite3 VACUUM INTO", cli);
    std::printf("  %-40s %9.1f ms   ratio %.2f (target 1.2)\n", "compaction in place", compact, compact / cli);
    std::printf("  %-40s %9.1f ms   ratio %.2f (target 3.0), %lld titles\n", "repair in place", repair, repair / cli,
                report.titles);
    std::fflush(stdout);
    QFile::remove(work);
    QFile::remove(vacuumed);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QList<int> counts = bench::benchSizes(argc, argv, {100000, 1000000});
    const QString dir = bench::benchFolder();
    for (int titles : counts) {
        const QString path = QDir(dir).filePath(QStringLiteral("maintenance-%1.mdb").arg(titles));
        // The title count in the name is all that tells catalogues apart, so a file made earlier
        // is reused even if the generator has changed since; delete it to get a new one.
        if (!QFileInfo::exists(path)) {
            std::printf("generating %s ...\n", qPrintable(path));
            std::fflush(stdout);
            bench::generateCatalogue(path, titles, 1);
        }
        // An engine error ends the program with 1, and any counts still to come are not measured.
        try {
            benchFile(path, titles);
        } catch (const EngineError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
