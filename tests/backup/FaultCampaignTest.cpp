// SIGKILL at random moments during a backup over an existing archive and during a restore over
// existing files. After each kill the old archive still passes unzip -t (or the new one is complete),
// and every restored-over file is whole: its old content or its new, never a mix.
#include "TempFolder.h"
#include "ZipFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>

using namespace rs::test;

namespace {

constexpr int Kills = 30;
const QString child = QStringLiteral(RS_FAULT_CHILD);

// Starts the child, kills it after delay (if it is still running) and waits for it.
// Gives true when the kill landed before the child had finished.
bool runAndKill(const QStringList& args, std::chrono::microseconds delay)
{
    QProcess p;
    p.start(child, args);
    if (!p.waitForStarted(10000))
        return false;
    std::this_thread::sleep_for(delay);
    const bool running = p.state() == QProcess::Running && ::kill(pid_t(p.processId()), SIGKILL) == 0;
    p.waitForFinished(-1);
    return running && p.exitStatus() == QProcess::CrashExit;
}

qint64 timeFullRun(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(child, args);
    p.waitForFinished(-1);
    EXPECT_EQ(p.exitCode(), 0);
    return t.nsecsElapsed() / 1000;
}

std::mt19937 seeded()
{
    const unsigned seed = qEnvironmentVariableIsSet("RS_FAULT_SEED") ? qEnvironmentVariableIntValue("RS_FAULT_SEED")
                                                                     : unsigned(std::random_device{}());
    std::cout << "fault campaign seed " << seed << " (RS_FAULT_SEED repeats it)\n";
    return std::mt19937(seed);
}

} // namespace

TEST(FaultCampaign, KilledBackupLeavesTheOldArchiveWhole)
{
    TempFolder dir;
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << dir.write(QStringLiteral("Data/file%1.mdb").arg(i), sampleText(120000, 10 + i));
    const QString archive = dir.file(QStringLiteral("RS1Bkup.zip"));
    // The old archive: other content under the same names.
    const QString oldArchive = dir.file(QStringLiteral("old.zip"));
    QList<FixtureMember> oldMembers;
    for (const QString& f : files)
        oldMembers.append({f.mid(1).toUtf8(), sampleText(20000, 99)});
    ASSERT_TRUE(writeZip(oldArchive, oldMembers));
    const QByteArray oldBytes = readAll(oldArchive);

    const QStringList args = QStringList{QStringLiteral("backup"), archive} + files;
    writeAll(archive, oldBytes);
    const qint64 fullUs = timeFullRun(args);
    std::mt19937 rng = seeded();
    std::uniform_int_distribution<qint64> when(0, fullUs + fullUs / 8); // a few land after the end
    int killedMidway = 0, oldKept = 0, newComplete = 0;
    for (int k = 0; k < Kills; ++k) {
        writeAll(archive, oldBytes);
        killedMidway += runAndKill(args, std::chrono::microseconds(when(rng))) ? 1 : 0;
        QString out;
        ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}, &out), 0)
            << "kill " << k << out.toStdString();
        if (readAll(archive) == oldBytes) {
            ++oldKept;
        } else {
            ++newComplete;
            ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, files[2].mid(1)}, &out), 0);
            EXPECT_EQ(out.toUtf8(), sampleText(120000, 12));
        }
    }
    std::cout << "backup: full run " << fullUs / 1000 << " ms; " << Kills << " kills, " << killedMidway
              << " before the end; old archive intact " << oldKept << ", new archive complete " << newComplete
              << ", damaged 0\n";
    EXPECT_GE(killedMidway, Kills / 2);
    // A run to the end clears what the killed runs left beside the archive.
    ASSERT_EQ(timeFullRun(args) > 0, true);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("RS1Bkup.zip*")}, QDir::Files),
              QStringList({QStringLiteral("RS1Bkup.zip")}));
}

TEST(FaultCampaign, KilledRestoreLeavesEveryFileOldOrNew)
{
    TempFolder dir;
    QList<FixtureMember> members;
    QList<QByteArray> newData, oldData;
    for (int i = 0; i < 4; ++i) {
        newData << sampleText(90000, 20 + i);
        oldData << sampleText(60000, 40 + i);
        members.append({"home/ann/Data/file" + QByteArray::number(i) + ".mdb", newData.last()});
    }
    const QString archive = dir.file(QStringLiteral("new.zip"));
    ASSERT_TRUE(writeZip(archive, members));
    const QString root = dir.file(QStringLiteral("root"));
    auto target = [&](int i) { return root + QStringLiteral("/home/ann/Data/file%1.mdb").arg(i); };
    auto putOld = [&] {
        for (int i = 0; i < 4; ++i)
            writeAll(target(i), oldData[i]);
    };
    const QStringList args{QStringLiteral("restore"), archive, root};
    putOld();
    const qint64 fullUs = timeFullRun(args);
    std::mt19937 rng = seeded();
    std::uniform_int_distribution<qint64> when(0, fullUs + fullUs / 8); // a few land after the end
    int killedMidway = 0, oldFiles = 0, newFiles = 0, mixed = 0;
    for (int k = 0; k < Kills; ++k) {
        putOld();
        killedMidway += runAndKill(args, std::chrono::microseconds(when(rng))) ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            const QByteArray now = readAll(target(i));
            if (now == oldData[i])
                ++oldFiles;
            else if (now == newData[i])
                ++newFiles;
            else
                ++mixed;
        }
    }
    std::cout << "restore: full run " << fullUs / 1000 << " ms; " << Kills << " kills, " << killedMidway
              << " before the end; files found old " << oldFiles << ", new " << newFiles << ", mixed " << mixed << "\n";
    EXPECT_EQ(mixed, 0);
    EXPECT_GE(killedMidway, Kills / 2);
    // The next run clears the working files the kills left and finishes the job.
    ASSERT_GT(timeFullRun(args), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readAll(target(i)), newData[i]);
    EXPECT_EQ(filesBelow(root).size(), 4) << filesBelow(root).join(QLatin1Char(' ')).toStdString();
}
