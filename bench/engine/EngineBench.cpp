// rs_bench_engine [titles ...]: times the data engine on catalogues of 100 000 and 1 000 000 titles
// (or the counts given) and the sqlite3 tool doing the same work on the same files.
// Catalogues are generated once into $RS_BENCH_DIR (default /tmp/reelshelf-bench) and reused.

#include "CatalogueGenerator.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <vector>

using namespace rs;

namespace {

constexpr int Runs = 3; // after one warm-up run; the median is reported

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()>& work, int runs = Runs)
{
    work(); // warm the page cache
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

bool haveCli = false;

double cliMs(const QString& path, const QString& sql)
{
    if (!haveCli)
        return 0;
    return timeMs([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sqlite3"), {path, sql});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            std::fprintf(stderr, "sqlite3 failed on: %s\n%s\n", qPrintable(sql), p.readAllStandardError().constData());
    });
}

// RS_BENCH_ONLY=word[,word...] runs only the measurements whose label holds one of the words.
bool wanted(const QString& label)
{
    const QString only = qEnvironmentVariable("RS_BENCH_ONLY");
    if (only.isEmpty())
        return true;
    for (const QString& word : only.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (label.contains(word))
            return true;
    return false;
}

void runCli(const QString& path, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), {path, sql});
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "sqlite3 failed on: %s\n%s\n", qPrintable(sql), p.readAllStandardError().constData());
}

// Our work and the tool's, one after the other in each of the runs, so a machine busy with other
// work weighs on both alike; prints the medians and the median of the runs' ratios.
void comparePaired(const char* what, const QString& path, const std::function<void()>& work, const QString& sql)
{
    if (!haveCli) {
        std::printf("  %-46s %9.1f ms\n", what, timeMs(work));
        return;
    }
    constexpr int Pairs = 5;
    work();
    runCli(path, sql);
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < Pairs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        runCli(path, sql);
        theirs.push_back(double(t.nsecsElapsed()) / 1e6);
        ratios.push_back(ours.back() / theirs.back());
    }
    std::printf("  %-46s %9.1f ms   sqlite3 %9.1f ms   ratio %.2f (paired, best %.1f / %.1f ms)\n", what, median(ours),
                median(theirs), median(ratios), *std::min_element(ours.begin(), ours.end()),
                *std::min_element(theirs.begin(), theirs.end()));
    std::fflush(stdout);
}

void report(const char* what, double ms, double cli = 0)
{
    if (cli > 0)
        std::printf("  %-46s %9.1f ms   sqlite3 %9.1f ms   ratio %.2f\n", what, ms, cli, ms / cli);
    else
        std::printf("  %-46s %9.1f ms\n", what, ms);
    std::fflush(stdout);
}

// Bytes currently allocated through malloc (SQLite allocates there too).
qint64 heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#else
    return 0;
#endif
}

// Resident memory of the process from /proc: the heap and other anonymous memory, and the pages
// of mapped files (the catalogue is read through a memory map).
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Reads every field of every record, as the grid or a report does.
qint64 walk(Recordset& rs)
{
    qint64 chars = 0;
    const int fields = rs.fieldCount();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        for (int i = 0; i < fields; ++i)
            chars += rs.field(i).toString().size();
    return chars;
}

void benchFile(const QString& path, int titles)
{
    std::printf("\n%d titles: %s (%.1f MB)\n", titles, qPrintable(path), double(QFileInfo(path).size()) / 1048576.0);

    // Open the file, run TitleSort, take its count and read the first 100 rows.
    if (wanted(QStringLiteral("open"))) {
        const double first100 = timeMs([&] {
            Engine engine;
            DataSource ds(engine);
            ds.setDatabaseName(path);
            ds.setRecordSource(QStringLiteral("TitleSort"));
            ds.refresh();
            Recordset& rs = *ds.recordset();
            rs.moveLast();
            rs.moveFirst();
            volatile int count = rs.recordCount();
            (void)count;
            for (int r = 0; r < 100 && !rs.eof(); ++r, rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i)
                    (void)rs.field(i);
        });
        report("open + TitleSort count + first 100 rows", first100,
               cliMs(path, QStringLiteral("SELECT count(*) FROM TitleSort; SELECT * FROM TitleSort LIMIT 100;")));
    }

    const QStringList views = {QStringLiteral("TitleSort"),    QStringLiteral("StarSort"),
                               QStringLiteral("CategorySort"), QStringLiteral("MediaSort"),
                               QStringLiteral("VolumeSort"),   QStringLiteral("LocationSort")};
    for (const QString& view : views) {
        if (!wanted(QStringLiteral("walk ") + view))
            continue;
        const QByteArray label = ("walk " + view).toUtf8();
        comparePaired(
            label.constData(), path,
            [&] {
                Engine engine;
                DataSource ds(engine);
                ds.setDatabaseName(path);
                ds.setRecordSource(view);
                ds.refresh();
                walk(*ds.recordset());
            },
            QStringLiteral("SELECT * FROM ") + view);
    }

    // The "S" entry of the title-letter list. The tool has no Jet Like: it gets the nearest plain form,
    // kept off the title index ("+"), whose order is ours and not the tool's built-in NOCASE.
    if (wanted(QStringLiteral("letter view"))) {
        const QString letter = QStringLiteral("Select * From Recordings Where [Video Title] Like '[SŠ]*' ORDER BY "
                                              "[Video Title];");
        int letterCount = 0;
        const auto letterWalk = [&] {
            Engine engine;
            DataSource ds(engine);
            ds.setDatabaseName(path);
            ds.setRecordSource(letter);
            ds.refresh();
            letterCount = ds.recordset()->recordCount();
            walk(*ds.recordset());
        };
        letterWalk();
        const QByteArray letterLabel = QStringLiteral("letter view S (%1 titles), walked").arg(letterCount).toUtf8();
        comparePaired(letterLabel.constData(), path, letterWalk,
                      QString::fromUtf8("SELECT * FROM Recordings WHERE +[Video Title] LIKE 'S%' OR +[Video Title] "
                                        "LIKE 'Š%' ORDER BY [Video Title];"));
    }
    if (!wanted(QStringLiteral("FindFirst")) || !wanted(QStringLiteral("compact")))
        return; // the rest runs only with everything

    // FindFirst on a RecID, on an open TitleSort record set, spread over the file.
    {
        Engine engine;
        DataSource ds(engine);
        ds.setDatabaseName(path);
        ds.setRecordSource(QStringLiteral("TitleSort"));
        ds.refresh();
        Recordset& rs = *ds.recordset();
        int probe = 0;
        const double ms = timeMs([&] {
            for (int i = 1; i <= 20; ++i) {
                rs.findFirst(QStringLiteral("RecID = %1").arg(qint64(titles) * i / 21 + probe));
                if (rs.noMatch())
                    std::fprintf(stderr, "FindFirst missed\n");
            }
            ++probe;
        });
        report("FindFirst RecID = n (each, mean of 20)", ms / 20);
    }

    // Compact into a new file.
    const QString compacted = path + QStringLiteral(".compact");
    const double compactMs = timeMs(
        [&] {
            QFile::remove(compacted);
            Engine engine;
            engine.compactDatabase(path, compacted);
        },
        1);
    QFile::remove(compacted);
    const double cliCompact =
        haveCli ? timeMs(
            [&] {
                QFile::remove(compacted);
                QProcess p;
                p.start(QStringLiteral("sqlite3"), {path, QStringLiteral("VACUUM INTO '%1'").arg(compacted)});
                p.waitForFinished(-1);
            },
            1)
                : 0;
    QFile::remove(compacted);
    report("compact (VACUUM INTO)", compactMs, cliCompact);

    // Memory of a record set over the whole file, apart from SQLite's own page cache.
    {
        Engine engine;
        DataSource ds(engine);
        ds.setDatabaseName(path);
        ds.setRecordSource(QStringLiteral("Recordings"));
        ds.refresh(); // connection and schema in place before measuring
        const qint64 heapBefore = heapInUse();
        const long fileBefore = statusKb("RssFile:");
        const qint64 sqlBefore = sqlite3_memory_used();
        DataSource big(engine);
        big.setDatabaseName(path);
        big.setRecordSource(QStringLiteral("TitleSort"));
        big.refresh();
        big.recordset()->moveLast();
        big.recordset()->moveFirst();
        (void)big.recordset()->field(0);
        const double heapMb = double(heapInUse() - heapBefore) / 1048576.0;
        const double fileMb = double(statusKb("RssFile:") - fileBefore) / 1024.0;
        const double sqlMb = double(sqlite3_memory_used() - sqlBefore) / 1048576.0;
        std::printf("  %-46s %9.1f MB   (malloc'd %.1f MB, of it SQLite %.1f MB; mapped file pages %.1f MB)\n",
                    "record set over TitleSort, besides SQLite", heapMb - sqlMb, heapMb, sqlMb, fileMb);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::benchSizes(argc, argv, {100000, 1000000});
    const QString dir = bench::benchFolder();
    haveCli = !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
    std::printf("rs_bench_engine: data engine against the sqlite3 tool (median of %d runs after a warm-up)%s\n", Runs,
                haveCli ? "" : " -- sqlite3 not found, no comparison");
    for (int titles : sizes) {
        const QString path = dir + QStringLiteral("/engine-%1.mdb").arg(titles);
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            try {
                bench::generateCatalogue(path, titles);
            } catch (const EngineError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
            std::printf("generated %d titles in %.1f s\n", titles, double(t.elapsed()) / 1000.0);
        }
        try {
            benchFile(path, titles);
        } catch (const EngineError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
