// SIGKILL at random moments during compaction and repair of a 100 000-title catalogue: after every
// kill the catalogue opens with all its titles, unchanged, and the next run clears what the killed
// one left.

#include "CatalogueGenerator.h"
#include "MaintenanceSupport.h"
#include "TempFolder.h"
#include "engine/Engine.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>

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

struct Figures {
    int killedMidway = 0;
    int finishedFirst = 0;
    int leftoversSeen = 0;
};

qint64 runOnce(const QString& op, const QString& path)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral(RS_MAINTENANCE_WORKER), {op, path});
    p.waitForFinished(-1);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return t.nsecsElapsed() / 1000;
}

void campaign(const QString& op, quint32 seed)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Hundred.mdb"));
    bench::generateCatalogue(path, Titles, 5);
    const auto reference = fingerprint(path);
    ASSERT_EQ(reference.first, Titles);

    const qint64 span = runOnce(op, path); // microseconds of one whole run
    ASSERT_EQ(fingerprint(path), reference);

    QRandomGenerator rng(seed);
    Figures figures;
    for (int k = 0; k < Kills; ++k) {
        QProcess p;
        p.start(QStringLiteral(RS_MAINTENANCE_WORKER), {op, path});
        ASSERT_TRUE(p.waitForStarted());
        QThread::usleep(rng.bounded(quint32(span * 11 / 10) + 1));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(-1);
        if (p.exitStatus() == QProcess::CrashExit)
            ++figures.killedMidway;
        else
            ++figures.finishedFirst;
        for (const QString& name : filesIn(dir.path()))
            figures.leftoversSeen += isWorkingFile(name) ? 1 : 0;
        ASSERT_EQ(fingerprint(path), reference) << op.toStdString() << " kill " << k;
    }
    // One more run clears whatever the last kill left.
    runOnce(op, path);
    EXPECT_EQ(fingerprint(path), reference);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Hundred.mdb")});
    std::printf("[ campaign ] %s of %d titles: one run %lld ms; %d kills mid-run, %d runs finished before the "
                "kill; working files found after kills: %d, all cleared by the next run; every check found "
                "%d titles with the original digest\n",
                qPrintable(op), Titles, span / 1000, figures.killedMidway, figures.finishedFirst, figures.leftoversSeen,
                Titles);
    EXPECT_GT(figures.killedMidway, Kills / 2);
}

TEST(FaultCampaign, KillsDuringCompactionNeverHurtTheCatalogue) { campaign(QStringLiteral("compact"), 2026); }

TEST(FaultCampaign, KillsDuringRepairNeverHurtTheCatalogue) { campaign(QStringLiteral("repair"), 1217); }

} // namespace
