// SIGKILL at random moments during compaction and repair of a 100 000-title catalogue: after every
// kill the catalogue opens with all its titles, unchanged, and the next run clears what the killed
// one left.
//
// The worker reports each step of its work (a file opened, synced, closed or deleted, another MiB
// written). A kill picks one of those steps at random, waits for the step before it, lets the worker
// run on for a random part of the time that stretch took in a full run, then kills it. The worker
// holds at the picked step, so however slow the machine, the kill lands between the two steps or
// right at the second one: always during the work, never after it.

#include "CatalogueGenerator.h"
#include "MaintenanceSupport.h"
#include "MarkedChild.h"
#include "TempFolder.h"
#include "engine/Engine.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace rs;
using namespace rs::test;

namespace {

constexpr int Titles = 100000;
constexpr int Kills = 50;

// The number of title records the engine opens the file with, and a digest of every field of every
// record read on a plain connection.
QPair<int, QByteArray> fingerprint(const QString& path)
{
    int count = -1;
    {
        Engine engine;
        DataSource ds(engine);
        ds.setDatabaseName(path);
        ds.setRecordSource(QStringLiteral("TitleSort"));
        ds.refresh();
        count = ds.recordset()->recordCount();
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Recordings NOT INDEXED ORDER BY RecID", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            hash.addData(QByteArrayView(text ? text : "<null>"));
            hash.addData(QByteArrayView("\x1f", 1));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return {count, hash.result()};
}

bool isWorkingFile(const QString& name)
{
    return name == QLatin1String("~tmpdata.mdb") || name.endsWith(QLatin1String(".repair"));
}

// Generous: a full run takes seconds, even on a loaded machine far less than these.
constexpr int StepLimitMs = 300000;
constexpr int ExitLimitMs = 60000;

const QString worker = QStringLiteral(RS_MAINTENANCE_WORKER);

struct Figures {
    int betweenMarks = 0;
    int atMark = 0;
    int leftoversSeen = 0;
};

// Kills a run in the stretch that ends at a mark picked at random. Gives an empty text, or what went
// wrong.
QString killOnce(const QStringList& args, const MarkedChild& full, QRandomGenerator& rng, Figures& figures)
{
    const int at = 1 + int(rng.bounded(quint32(full.lastMark())));
    const qint64 stretchUs = full.markUs(at) - full.markUs(at - 1);
    const quint32 delayUs = rng.bounded(quint32(std::min<qint64>(stretchUs + stretchUs / 4, 60000000)) + 1);
    MarkedChild run(worker, args, at);
    if (!run.reach(at - 1, StepLimitMs))
        return QStringLiteral("the worker did not reach mark %1 within %2 s (it reached %3)%4 %5")
            .arg(at - 1)
            .arg(StepLimitMs / 1000)
            .arg(run.lastMark())
            .arg(run.done() ? QStringLiteral(" and finished") : QString(), run.errors());
    QThread::usleep(delayUs);
    if (!run.kill(ExitLimitMs))
        return QStringLiteral("the worker did not end within %1 s of SIGKILL").arg(ExitLimitMs / 1000);
    if (!run.crashed() || run.done() || run.lastMark() > at)
        return QStringLiteral("the kill aimed before mark %1 came after it (mark %2 reached%3)")
            .arg(at)
            .arg(run.lastMark())
            .arg(run.done() ? QStringLiteral(", the worker finished") : QString());
    ++(run.lastMark() == at ? figures.atMark : figures.betweenMarks);
    return {};
}

// A run left alone, for its marks and their times.
std::unique_ptr<MarkedChild> fullRun(const QStringList& args)
{
    auto run = std::make_unique<MarkedChild>(worker, args);
    EXPECT_TRUE(run->finish(StepLimitMs, true))
        << "the worker did not finish well within " << StepLimitMs / 1000 << " s " << run->errors().toStdString();
    return run;
}

void campaign(const QString& op, quint32 seed)
{
    if (qEnvironmentVariableIsSet("RS_FAULT_SEED"))
        seed = quint32(qEnvironmentVariableIntValue("RS_FAULT_SEED"));
    std::printf("[ campaign ] %s seed %u (RS_FAULT_SEED repeats it)\n", qPrintable(op), seed);
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Hundred.mdb"));
    bench::generateCatalogue(path, Titles, 5);
    const auto reference = fingerprint(path);
    ASSERT_EQ(reference.first, Titles);

    const QStringList args{op, path};
    const auto full = fullRun(args);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_GE(full->lastMark(), 1);
    ASSERT_EQ(fingerprint(path), reference);

    QRandomGenerator rng(seed);
    Figures figures;
    for (int k = 0; k < Kills; ++k) {
        const QString failure = killOnce(args, *full, rng, figures);
        ASSERT_TRUE(failure.isEmpty()) << op.toStdString() << " kill " << k << ": " << failure.toStdString();
        for (const QString& name : filesIn(dir.path()))
            figures.leftoversSeen += isWorkingFile(name) ? 1 : 0;
        ASSERT_EQ(fingerprint(path), reference) << op.toStdString() << " kill " << k;
    }
    // One more run clears whatever the last kill left.
    fullRun(args);
    EXPECT_EQ(fingerprint(path), reference);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Hundred.mdb")});
    std::printf("[ campaign ] %s of %d titles: one run %lld ms over %d marks; %d kills, all mid-run: %d between "
                "two marks, %d held at a mark; working files found after kills: %d, all cleared by the next run; "
                "every check found %d titles with the original digest\n",
                qPrintable(op), Titles, full->doneUs() / 1000, full->lastMark() + 1, Kills, figures.betweenMarks,
                figures.atMark, figures.leftoversSeen, Titles);
}

TEST(FaultCampaign, KillsDuringCompactionNeverHurtTheCatalogue) { campaign(QStringLiteral("compact"), 2026); }

TEST(FaultCampaign, KillsDuringRepairNeverHurtTheCatalogue) { campaign(QStringLiteral("repair"), 1217); }

} // namespace
