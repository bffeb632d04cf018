#pragma once

// The campaign side of a fault campaign: one run of a child program that reports its progress as
// marks (see FaultMarks.h), with the marks it reported and when each came in.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace rs::test {

class MarkedChild {
public:
    // Starts program with args, held at mark holdAt when it is not negative.
    MarkedChild(const QString& program, const QStringList& args, int holdAt = -1);

    // Reads marks until mark n came; false when the run ended or the limit passed first.
    bool reach(int n, int limitMs);
    // Reads to the end of a run left alone; false when it did not end normally within the limit (or,
    // with needZeroExit, ended with another exit code).
    bool finish(int limitMs, bool needZeroExit = false);
    // SIGKILL, then every mark said before it; false when the child did not end within the limit.
    bool kill(int limitMs);

    int lastMark() const { return int(m_markUs.size()) - 1; }
    qint64 markUs(int n) const { return m_markUs.at(n); }
    bool done() const { return m_done; }
    qint64 doneUs() const { return m_doneUs; }
    // The code the "done" line carried (0 when it carried none); -1 before it came.
    int code() const { return m_code; }
    bool crashed() const;
    QString errors();

private:
    static int remaining(const QDeadlineTimer& deadline);
    bool ended(int limitMs);
    template <typename Enough> bool readUntil(Enough enough, int limitMs);
    void take(const QByteArray& line);

    QProcess m_process;
    QElapsedTimer m_clock;
    QList<qint64> m_markUs;
    bool m_done = false;
    qint64 m_doneUs = 0;
    int m_code = -1;
};

} // namespace rs::test
