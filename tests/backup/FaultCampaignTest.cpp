// SIGKILL at random moments during a backup over an existing archive and during a restore over
// existing files. After each kill the old archive still passes unzip -t (or the new one is complete),
// and every restored-over file is whole: its old content or its new, never a mix.
//
// The child reports each step of its work (a file opened, a file stored, a file put in place). A kill
// picks one of those steps at random, waits for the step before it, lets the child run on for a
// random part of the time that stretch took in a full run, then kills it. The child holds at the
// picked step, so however slow the machine, the kill lands between the two steps or right at the
// second one: always during the work, never after it.
#include "MarkedChild.h"
#include "TempFolder.h"
#include "ZipFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

using namespace rs::test;

namespace {

constexpr int Kills = 30;
// Generous: a full run takes about a second, even on a loaded machine far less than these.
constexpr int StepLimitMs = 120000;
constexpr int ExitLimitMs = 30000;
const QString child = QStringLiteral(RS_FAULT_CHILD);

// A run left alone; gives it for its marks and their times.
std::unique_ptr<MarkedChild> fullRun(const QStringList& args)
{
    auto run = std::make_unique<MarkedChild>(child, args);
    EXPECT_TRUE(run->finish(StepLimitMs)) << "the child did not finish within " << StepLimitMs / 1000 << " s";
    EXPECT_EQ(run->code(), 0) << run->errors().toStdString();
    return run;
}

std::mt19937 seeded()
{
    const unsigned seed = qEnvironmentVariableIsSet("RS_FAULT_SEED") ? qEnvironmentVariableIntValue("RS_FAULT_SEED")
                                                                     : unsigned(std::random_device{}());
    std::cout << "fault campaign seed " << seed << " (RS_FAULT_SEED repeats it)\n";
    return std::mt19937(seed);
}

// Where the kills landed.
struct Landing {
    int betweenMarks = 0;
    int atMark = 0;
};

// Kills a run of args in the stretch that ends at a mark picked at random. Gives an empty text, or
// what went wrong.
QString killOnce(const QStringList& args, const MarkedChild& full, std::mt19937& rng, Landing& landing)
{
    const int at = std::uniform_int_distribution<int>(1, full.lastMark())(rng);
    const qint64 stretchUs = full.markUs(at) - full.markUs(at - 1);
    const qint64 delayUs = std::uniform_int_distribution<qint64>(0, stretchUs + stretchUs / 4)(rng);
    MarkedChild run(child, args, at);
    if (!run.reach(at - 1, StepLimitMs))
        return QStringLiteral("the child did not reach mark %1 within %2 s (it reached %3)%4")
            .arg(at - 1)
            .arg(StepLimitMs / 1000)
            .arg(run.lastMark())
            .arg(run.done() ? QStringLiteral(" and finished") : QString());
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    if (!run.kill(ExitLimitMs))
        return QStringLiteral("the child did not end within %1 s of SIGKILL").arg(ExitLimitMs / 1000);
    if (!run.crashed() || run.done() || run.lastMark() > at)
        return QStringLiteral("the kill aimed before mark %1 came after it (mark %2 reached%3)")
            .arg(at)
            .arg(run.lastMark())
            .arg(run.done() ? QStringLiteral(", the child finished") : QString());
    ++(run.lastMark() == at ? landing.atMark : landing.betweenMarks);
    return {};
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
    const auto full = fullRun(args);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_GE(full->lastMark(), 1);
    std::mt19937 rng = seeded();
    Landing landing;
    int oldKept = 0, newComplete = 0;
    for (int k = 0; k < Kills; ++k) {
        writeAll(archive, oldBytes);
        const QString failure = killOnce(args, *full, rng, landing);
        ASSERT_TRUE(failure.isEmpty()) << "kill " << k << ": " << failure.toStdString();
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
    std::cout << "backup: full run " << full->doneUs() / 1000 << " ms over " << full->lastMark() + 1 << " marks; "
              << Kills << " kills, all mid-run: " << landing.betweenMarks << " between two marks, " << landing.atMark
              << " held at a mark; old archive intact " << oldKept << ", new archive complete " << newComplete
              << ", damaged 0\n";
    // A run to the end clears what the killed runs left beside the archive, and writes the new archive.
    fullRun(args);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("RS1Bkup.zip*")}, QDir::Files),
              QStringList({QStringLiteral("RS1Bkup.zip")}));
    QString out;
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, files[2].mid(1)}, &out), 0);
    EXPECT_EQ(out.toUtf8(), sampleText(120000, 12));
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
    const auto full = fullRun(args);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_GE(full->lastMark(), 1);
    std::mt19937 rng = seeded();
    Landing landing;
    int oldFiles = 0, newFiles = 0, mixed = 0;
    for (int k = 0; k < Kills; ++k) {
        putOld();
        const QString failure = killOnce(args, *full, rng, landing);
        ASSERT_TRUE(failure.isEmpty()) << "kill " << k << ": " << failure.toStdString();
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
    std::cout << "restore: full run " << full->doneUs() / 1000 << " ms over " << full->lastMark() + 1 << " marks; "
              << Kills << " kills, all mid-run: " << landing.betweenMarks << " between two marks, " << landing.atMark
              << " held at a mark; files found old " << oldFiles << ", new " << newFiles << ", mixed " << mixed << "\n";
    EXPECT_EQ(mixed, 0);
    // The next run clears the working files the kills left and finishes the job.
    fullRun(args);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readAll(target(i)), newData[i]);
    EXPECT_EQ(filesBelow(root).size(), 4) << filesBelow(root).join(QLatin1Char(' ')).toStdString();
}
