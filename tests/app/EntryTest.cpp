#include "CatalogueFixture.h"
#include "TempFolder.h"
#include "common/Prompt.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

class NoPrompt final : public Prompt {
public:
    MsgAnswer message(const Message&) override { return MsgAnswer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

// Waits for a file to appear while the program starts; false when it never does.
bool waitForFile(const QString& path, const QProcess& process)
{
    for (int i = 0; i < 600; ++i) {
        if (QFile::exists(path))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

// The real program in a program folder of its own, with its own user folders: SIGTERM ends it
// through the normal shut-down, which stores the placement and lets go of the instance lock. With
// the tip of the day on, the signal may come while the tip is up: the start-up finishes first.
class Entry : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(TipOfTheDay, Entry, ::testing::Bool());

TEST_P(Entry, SigtermRunsTheNormalShutDown)
{
    const bool tipOfTheDay = GetParam();
    TempFolder program;
    TempFolder data;
    TempFolder user;
    const QString exe = program.file(QStringLiteral("Reelshlf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RS_REELSHLF_EXE), exe));
    for (const char* name : {"Reelshlf.ini", "RSstruc.rsd", "TIPOFDAY.TXT"})
        ASSERT_TRUE(QFile::copy(programDir() + u'/' + QLatin1String(name), program.file(QLatin1String(name)))) << name;
    const QString ini = program.file(QStringLiteral("Reelshlf.ini"));
    QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOwner);
    const QString movies = makeCatalogue(data, QStringLiteral("Movies.mdb"),
                                         {TitleRow{"Alien", "Sigourney Weaver", "Horror", "DVD", "1", "A", ""}});
    NoPrompt prompt;
    ASSERT_TRUE(WriteIniKey(QStringLiteral("Files"), QStringLiteral("autol"), QStringLiteral("1"), ini, prompt));
    ASSERT_TRUE(WriteIniKey(QStringLiteral("Files"), QStringLiteral("1recf"), movies, ini, prompt));
    ASSERT_TRUE(WriteIniKey(QStringLiteral("Prefs"), QStringLiteral("dstod"),
                            tipOfTheDay ? QStringLiteral("1") : QStringLiteral("0"), ini, prompt));

    const QString runtime = user.file(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.file(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), user.path());

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(exe, {});
    ASSERT_TRUE(process.waitForStarted());
    // The lock is taken after the signals are caught, before the file is loaded.
    const QString lock = runtime + QStringLiteral("/kfwsReelshlf1.lock");
    ASSERT_TRUE(waitForFile(lock, process));

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    EXPECT_FALSE(QFile::exists(lock));
    QSettings store(user.file(QStringLiteral("config/Reelshelf/Reelshelf1.ini")), QSettings::IniFormat);
    store.beginGroup(QStringLiteral("Settings"));
    EXPECT_TRUE(store.contains(QStringLiteral("HighColor")));
    EXPECT_EQ(store.value(QStringLiteral("WinposMain")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(store.contains(QStringLiteral("MainWidth")));
    EXPECT_EQ(ReadIniKey(QStringLiteral("Files"), QStringLiteral("1recf"), ini), movies);
}
