// Fault campaign: the writer (rs_edit_writer) saves, edits and deletes volumes until it is killed
// with SIGKILL at a random moment; then the file is opened again through the engine. Every change
// the writer logged as committed must be there, the change in flight must be there whole or not
// at all (no half-deleted volume), and the file must pass the checks of the stock sqlite3 tool.

#include "CatalogueFixture.h"
#include "EditTestSupport.h"
#include "TempFolder.h"
#include "engine/Engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

constexpr int kRounds = 50;

struct Title {
    QString volume;
    QString notes;
    bool operator==(const Title& o) const { return volume == o.volume && notes == o.notes; }
};
using State = QMap<QString, Title>; // by Video Title, unique in the campaign

struct Change {
    QChar kind; // 'A' add, 'E' edit, 'D' delete a volume
    QString a, b;
};

void apply(State& s, const Change& c)
{
    if (c.kind == QLatin1Char('A')) {
        s.insert(c.a, Title{c.b, QStringLiteral("new")});
    } else if (c.kind == QLatin1Char('E')) {
        if (s.contains(c.a))
            s[c.a].notes = c.b;
    } else {
        for (auto it = s.begin(); it != s.end();)
            it = it->volume == c.a ? s.erase(it) : std::next(it);
    }
}

State readState(const QString& path)
{
    Engine engine;
    DataSource ds(engine);
    ds.setDatabaseName(path);
    ds.setRecordSource(QStringLiteral("TitleSort"));
    ds.refresh(); // throws when the file cannot be opened as it is
    State s;
    Recordset& rs = *ds.recordset();
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> row = rs.row(i);
        s.insert(row.at(0).toString(), Title{row.at(4).toString(), row.at(6).toString()});
    }
    return s;
}

TEST(EditFaultCampaign, SigkillDuringSavesEditsAndVolumeDeletions)
{
    TempFolder dir;
    QList<TitleRow> rows;
    for (int v = 1; v <= 8; ++v)
        for (int t = 1; t <= 3; ++t)
            rows.append({QStringLiteral("S%1_%2").arg(v).arg(t), QString(), QStringLiteral("Drama"),
                         QStringLiteral("DVD"), QString::number(v), QString(), QStringLiteral("new")});
    const QString path = makeCatalogue(dir, QStringLiteral("Faults.mdb"), rows);
    State expected = readState(path);

    QRandomGenerator rng(20261217);
    int committed = 0, midChange = 0, inFlightDone = 0, inFlightUndone = 0, hotJournals = 0, staleJournals = 0;
    QMap<QChar, int> byKind;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString log = dir.file(QStringLiteral("round%1.log").arg(round));
        QProcess writer;
        writer.start(QStringLiteral(RS_EDIT_WRITER),
                     {path, log, QString::number(round), QString::number(rng.generate())});
        ASSERT_TRUE(writer.waitForStarted(10000));
        ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(rng.bounded(2, 120));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(10000);
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().toStdString();
        {
            // A journal whose header was written holds a change the next open must undo.
            QFile left(path + QStringLiteral("-journal"));
            if (left.open(QIODevice::ReadOnly)) {
                const QByteArray head = left.read(1);
                if (!head.isEmpty() && head.at(0) != 0)
                    ++hotJournals;
            }
        }

        // The writer's log: changes committed, and the one in flight (if any).
        QFile f(log);
        ASSERT_TRUE(!f.exists() || f.open(QIODevice::ReadOnly));
        std::optional<Change> inFlight;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line == QLatin1String("C")) {
                ASSERT_TRUE(inFlight.has_value());
                apply(expected, *inFlight);
                ++committed;
                ++byKind[inFlight->kind];
                inFlight.reset();
                continue;
            }
            const QStringList parts = line.split(QLatin1Char(' '));
            ASSERT_GE(parts.size(), 3) << line.toStdString();
            inFlight = Change{parts.at(1).at(0), parts.at(2), parts.value(3)};
        }

        State actual;
        try {
            actual = readState(path);
        } catch (const EngineError& e) {
            FAIL() << "the catalogue did not open after the kill: " << e.what();
        }
        if (inFlight) {
            ++midChange;
            State withIt = expected;
            apply(withIt, *inFlight);
            if (actual == withIt && !(actual == expected)) {
                ++inFlightDone;
                expected = withIt;
            } else {
                ++inFlightUndone;
            }
        }
        ASSERT_TRUE(actual == expected) << "titles after the kill differ from the committed changes (" << actual.size()
                                        << " found, " << expected.size() << " expected)";
        // A journal may stay behind only when it holds no change to undo (its header was never
        // written or already cleared), which every SQLite reader ignores.
        QFile journal(path + QStringLiteral("-journal"));
        if (journal.open(QIODevice::ReadOnly)) {
            ++staleJournals;
            const QByteArray head = journal.read(1);
            EXPECT_TRUE(head.isEmpty() || head.at(0) == 0) << "a journal still to be played back was left";
        }
        EXPECT_EQ(cliRows(path, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    }
    // The next open after the campaign needs no repair either.
    EXPECT_EQ(readState(path).size(), expected.size());
    std::printf("fault campaign: %d kills in %.1f s; %d changes committed (%d saves, %d edits, %d volume "
                "deletions); %d kills came mid-change (%d of those changes found whole, %d not at all); "
                "%d kills left a change half-written, undone by the next open from its journal (%d empty journals "
                "stayed, with nothing to undo); 0 lost, 0 partial, integrity ok every time\n",
                kRounds, double(clock.elapsed()) / 1000.0, committed, byKind.value(QLatin1Char('A')),
                byKind.value(QLatin1Char('E')), byKind.value(QLatin1Char('D')), midChange, inFlightDone, inFlightUndone,
                hotJournals, staleJournals);
    RecordProperty("committed", committed);
    RecordProperty("midChange", midChange);
    RecordProperty("hotJournals", hotJournals);
}

} // namespace
