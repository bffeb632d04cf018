// rs_bench_upgrade [titles ...]: upgrades a catalogue of the previous schema revision (sort orders as
// indexes on the titles under the program's collation) of 100 000 and 1 000 000 titles, made once
// from a generated catalogue into $RS_BENCH_DIR and copied before every run; prints the time, the
// meter's steps as the upgrade reports them, and the file sizes before and after.

#include "CatalogueGenerator.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"
#include "engine/Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>

using namespace rs;

namespace {

// There is no warm-up and no median here: each run prints its own line, the first one included.
constexpr int Runs = 2;

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    // sqlite3_exec stops at the first statement that fails. Exiting at once means makePrevious
    // never reaches its rename, so a half-built file stays under its .part name.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message ? message : "failed");
        std::exit(1);
    }
}

// The previous revision's file holding the same titles as a current catalogue.
void makePrevious(const QString& current, const QString& previous)
{
    // The file is built under another name and renamed as the last step. main takes any file under
    // the final name as finished and would reuse a partial one. A leftover from a broken run is
    // removed first.
    const QString part = previous + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(part).constData(), &db);
    // Needed before the schema and indexes are run, because SQLite cannot build an index whose
    // collation is not registered on the connection.
    jet::registerDialect(db);
    // The page size only takes effect before the first table is written. Journal and syncing are
    // off because a broken build is simply thrown away. The negative cache size is in KiB: 262144
    // KiB is 256 MB. One transaction spans the whole fill.
    exec(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
             "PRAGMA cache_size = -262144; BEGIN;");
    exec(db, bench::PreviousRevisionSchema);
    // A quote in the path is doubled to stay inside the SQL literal: /a/o'b becomes /a/o''b.
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(current).replace('\'', "''") + "' AS cur";
    exec(db, attach.constData());
    // SELECT * matches columns by position, so both schemas must list them in the same order.
    // Inserting by RecID appends to the table instead of splitting pages. The copied sequence
    // value keeps the numbering of new records going from where the current catalogue stands.
    exec(db, "INSERT INTO Recordings SELECT * FROM cur.Recordings ORDER BY RecID; "
             "INSERT INTO Categories SELECT * FROM cur.Categories; INSERT INTO Media SELECT * FROM cur.Media; "
             "UPDATE sqlite_sequence SET seq = (SELECT seq FROM cur.sqlite_sequence WHERE name = 'Recordings') "
             "WHERE name = 'Recordings';");
    // Created after the rows, so each index is built in one sorted pass instead of being updated
    // at every insert.
    exec(db, bench::PreviousRevisionIndexes);
    // SQLite refuses to detach a database inside an open transaction, so the commit comes first.
    exec(db, "COMMIT; DETACH DATABASE cur;");
    sqlite3_close(db);
    QFile::rename(part, previous);
}

double mb(const QString& path) { return double(QFileInfo(path).size()) / 1048576.0; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::benchSizes(argc, argv, {100000, 1000000});
    const QString dir = bench::benchFolder();
    std::printf("rs_bench_upgrade: previous revision to this one (%d runs)\n", Runs);
    for (int titles : sizes) {
        const QString current = dir + QStringLiteral("/engine-%1.mdb").arg(titles);
        const QString previous = dir + QStringLiteral("/previous-%1.mdb").arg(titles);
        const QString work = dir + QStringLiteral("/upgrade-work.mdb");
        try {
            if (!QFileInfo::exists(current))
                bench::generateCatalogue(current, titles);
            if (!QFileInfo::exists(previous))
                makePrevious(current, previous);
            for (int run = 1; run <= Runs; ++run) {
                QFile::remove(work);
                // The upgrade changes the file in place, so each run starts from a new copy, made
                // before the timer starts.
                QFile::copy(previous, work);
                QElapsedTimer t;
                t.start();
                QString steps;
                int last = -1;
                upgradeCatalogue(work, [&](int percent) {
                    // Notes a step only when the tens change: of 12, 17 and 23 reported in turn,
                    // 12 and 23 are noted. An entry reads like " 12%@0.4s".
                    if (percent / 10 != last / 10)
                        steps += QStringLiteral(" %1%@%2s").arg(percent).arg(double(t.elapsed()) / 1000.0, 0, 'f', 1);
                    last = percent;
                });
                std::printf("%d titles, run %d: %.1f s (%.1f MB -> %.1f MB); meter%s\n", titles, run,
                            double(t.elapsed()) / 1000.0, mb(previous), mb(work), qPrintable(steps));
                std::fflush(stdout);
            }
            QFile::remove(work);
        } catch (const EngineError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
