/*
 * Runs a child program and turns its stdout lines into time-stamped marks. The waiting calls go
 * through readUntil(), which drains whole lines into take() and then tests the caller's condition.
 * Times are microseconds since just before the process was started, and a mark's time is when its
 * line was read here, not when the child wrote it.
 */
#include "MarkedChild.h"

#include <algorithm>

namespace rs::test {

MarkedChild::MarkedChild(const QString& program, const QStringList& args, int holdAt)
{
    m_clock.start();
    m_process.start(program, holdAt < 0 ? args : QStringList{QStringLiteral("--hold"), QString::number(holdAt)} + args);
}

template <typename Enough> bool MarkedChild::readUntil(Enough enough, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        // Drained before the condition and the process state are tested, so lines left behind by a
        // child that has already ended still count.
        while (m_process.canReadLine())
            take(m_process.readLine().trimmed());
        if (enough())
            return true;
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        m_process.waitForReadyRead(std::max(1, remaining(deadline)));
    }
}

bool MarkedChild::reach(int n, int limitMs)
{
    return readUntil([&] { return lastMark() >= n; }, limitMs);
}

bool MarkedChild::finish(int limitMs, bool needZeroExit)
{
    // Both waits share one limit: with 5000 ms, a "done" line after 4200 ms leaves 800 ms for the
    // process to exit.
    const QDeadlineTimer deadline(limitMs);
    return readUntil([&] { return m_done; }, limitMs) && ended(remaining(deadline))
           && m_process.exitStatus() == QProcess::NormalExit && (!needZeroExit || m_process.exitCode() == 0);
}

bool MarkedChild::kill(int limitMs)
{
    m_process.kill(); // SIGKILL, and nothing once the process is seen to have ended
    if (!ended(limitMs))
        return false;
    // The condition never holds; the call is made only to take the lines still buffered from
    // before the kill.
    readUntil([] { return false; }, 0);
    return true;
}

bool MarkedChild::crashed() const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit;
}

QString MarkedChild::errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

int MarkedChild::remaining(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

// waitForFinished() says false for a process already seen to end.
bool MarkedChild::ended(int limitMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(limitMs);
}

void MarkedChild::take(const QByteArray& line)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.value(0) == "mark") {
        // The number in the line is not read: the position in the list is the mark number, so the
        // third mark line becomes mark 2.
        m_markUs.append(m_clock.nsecsElapsed() / 1000);
    } else if (words.value(0) == "done") {
        m_done = true;
        m_doneUs = m_clock.nsecsElapsed() / 1000;
        m_code = words.value(1).toInt();
    }
}

} // namespace rs::test
