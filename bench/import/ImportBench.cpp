// rs_bench_import [rows ...]: imports a generated CSV file of 100 000 and 1 000 000 titles into an
// empty catalogue and times it against the sqlite3 tool's .import of the same file into a plain
// table; also reports the peak resident memory, which must not grow with the file.

#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/Schema.h"
#include "import/ImportSource.h"
#include "import/TitleImporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace rs;

namespace {

// The highest resident size of this process so far, in kilobytes on Linux. It never falls, so a
// later row of the table includes the peak of the counts before it; the sqlite3 child processes
// are not part of it.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Written under a .part name and renamed at the end, so a run that is broken off leaves no half
// file that the exists check would reuse.
QString makeCsv(const QString& folder, int rows)
{
    const QString path = QDir(folder).filePath(QStringLiteral("import-%1.csv").arg(rows));
    if (QFile::exists(path))
        return path;
    QFile f(path + QStringLiteral(".part"));
    f.open(QIODevice::WriteOnly);
    static const char* cats[] = {"Drama", "Comedy", "Western", "Documentary", "Home Video", "Thriller"};
    static const char* media[] = {"DVD", "VHS", "Blu-ray", "Video CD"};
    QByteArray chunk;
    chunk += "\"Title\",\"Star(s)\",\"Category Type\",\"Media Type\",\"Vol#\",\"Location\"\r\n";
    for (int i = 0; i < rows; ++i) {
        // Seven rows in a row share a volume: rows 14 to 20 give 2. The remainder stays below
        // 99999, so the number has at most five digits.
        chunk += "\"Title number " + QByteArray::number(i) + " of the collection\",\"Star "
                 + QByteArray::number(i % 997) + ", Other Star " + QByteArray::number(i % 89) + "\",\"" + cats[i % 6]
                 + "\",\"" + media[i % 4] + "\",\"" + QByteArray::number(i / 7 % 99999) + "\",\"Shelf "
                 + QByteArray::number(i % 40) + "\"\r\n";
        // Written out about every MiB, so that building a large file does not itself raise the
        // peak memory reported later.
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    f.close();
    QFile::rename(path + QStringLiteral(".part"), path);
    return path;
}

// Making and opening the empty catalogue is left out of the time; guessing the mapping and the
// import itself are in it. The target of the previous count is removed first, so each import
// starts from an empty catalogue.
double importMs(const QString& csv, const QString& folder, qint64& added)
{
    const QString target = QDir(folder).filePath(QStringLiteral("target.mdb"));
    QFile::remove(target);
    createCatalogueFile(target);
    Engine engine;
    std::shared_ptr<Database> db = engine.open(target);
    QElapsedTimer t;
    t.start();
    CsvImportSource source(csv, {},
                           guessImportMapping({QStringLiteral("Title"), QStringLiteral("Star(s)"),
                                               QStringLiteral("Category Type"), QStringLiteral("Media Type"),
                                               QStringLiteral("Vol#"), QStringLiteral("Location")}),
                           true);
    TitleImporter importer(*db);
    added = importer.run(source, ExistingTitles::AddAnyway).added;
    return double(t.nsecsElapsed()) / 1e6;
}

// The table is made by a first, untimed process. The timed one includes starting sqlite3, and
// --skip 1 leaves out the header line.
double cliMs(const QString& csv, const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("plain.db"));
    QFile::remove(target);
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {target, QStringLiteral("CREATE TABLE t ([Video Title] TEXT, [Star(s)] TEXT, [Category Type] TEXT, "
                                    "[Media Type] TEXT, [Volume #] TEXT, [Location] TEXT)")});
    // -1 waits without limit; the default of 30 seconds could end the wait early on a slow run.
    p.waitForFinished(-1);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"),
            {target, QStringLiteral(".import --csv --skip 1 ") + csv + QStringLiteral(" t")});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {100000, 1000000};
    const QString dataDir = qEnvironmentVariable("RS_BENCH_DIR", QDir::tempPath());
    QDir().mkpath(dataDir);
    // Deleted with both target databases when main returns, while the CSV files stay in dataDir
    // for the next run.
    QTemporaryDir work(QDir(dataDir).filePath(QStringLiteral("import-XXXXXX")));
    std::printf("%-10s %12s %12s %8s %10s\n", "rows", "import ms", "cli ms", "ratio", "peak MB");
    for (int rows : counts) {
        const QString csv = makeCsv(dataDir, rows);
        qint64 added = 0;
        const double ours = importMs(csv, work.path(), added);
        const double cli = cliMs(csv, work.path());
        std::printf("%-10d %12.0f %12.0f %8.2f %10.1f%s\n", rows, ours, cli, cli > 0 ? ours / cli : 0.0,
                    double(peakKb()) / 1024.0, added == rows ? "" : "  (row count wrong!)");
    }
    return 0;
}
