// rs_edit_writer <catalogue> <log> <round> <seed>: the writer the fault campaign kills. It opens the
// catalogue as the program does (a browse record set over TitleSort) and, until it is killed, saves
// titles (volumes of three), edits titles and deletes whole volumes through TitleStore, taking
// each change into the browse set as the main window does. Before each change it logs what it is
// about to do ("I ..."), after the commit that it did ("C"); the campaign then knows which change
// was in flight when the kill came.

#include "catalogue/TitleStore.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace rs;

namespace {

int logFd = -1;

void logLine(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // Unbuffered: a SIGKILL loses nothing already written to the kernel.
    if (::write(logFd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::_Exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: rs_edit_writer <catalogue> <log> <round> <seed>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    logFd = ::open(argv[2], O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int round = QString::fromLocal8Bit(argv[3]).toInt();
    QRandomGenerator rng(QString::fromLocal8Bit(argv[4]).toUInt());
    if (logFd < 0)
        return 2;
    try {
        Engine engine;
        DataSource data1(engine);
        data1.setDatabaseName(path);
        data1.setRecordSource(QStringLiteral("TitleSort"));
        data1.refresh();
        Recordset& rs = *data1.recordset();
        TitleStore store(data1.database());

        // What is in the file: titles by RecID, and the volumes.
        QMap<qint64, QString> volumeOf;
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVector<QVariant> row = rs.row(i);
            volumeOf.insert(row.at(7).toLongLong(), row.at(4).toString());
        }
        std::printf("ready\n");
        std::fflush(stdout);

        int seq = 0;
        int volumeNo = 0;
        int inVolume = 3;
        QString volume;
        for (;;) {
            const quint32 dice = rng.bounded(100u);
            ++seq;
            if (dice < 55 || volumeOf.isEmpty()) {
                if (inVolume == 3) {
                    volume = QString::number(round * 1000 + ++volumeNo);
                    inVolume = 0;
                }
                TitleRecord r;
                r[VideoTitle] = QStringLiteral("T%1_%2").arg(round).arg(seq);
                r[CategoryType] = QStringLiteral("Drama");
                r[MediaType] = QStringLiteral("DVD");
                r[VolumeNo] = volume;
                r[Notes] = QStringLiteral("new");
                logLine(QStringLiteral("I A %1 %2").arg(r[VideoTitle], volume));
                const qint64 id = store.add(r);
                logLine(QStringLiteral("C"));
                ++inVolume;
                volumeOf.insert(id, volume);
                rs.placeRecord(id);
            } else if (dice < 80) {
                const auto keys = volumeOf.keys();
                const qint64 id = keys.at(int(rng.bounded(quint32(keys.size()))));
                rs.findFirst(QStringLiteral("RecID = %1").arg(id));
                TitleRecord r;
                for (int f = 0; f < TitleFieldCount; ++f)
                    r[size_t(f)] = rs.field(f).toString();
                r[Notes] = QStringLiteral("N%1_%2").arg(round).arg(seq);
                logLine(QStringLiteral("I E %1 %2").arg(r[VideoTitle], r[Notes]));
                store.change(id, r);
                logLine(QStringLiteral("C"));
                rs.placeRecord(id);
            } else {
                // A whole volume, never the one still being filled.
                QStringList volumes;
                for (const QString& v : std::as_const(volumeOf))
                    if (v != volume && !volumes.contains(v))
                        volumes << v;
                if (volumes.isEmpty())
                    continue;
                const QString v = volumes.at(int(rng.bounded(quint32(volumes.size()))));
                logLine(QStringLiteral("I D %1").arg(v));
                const auto done = store.removeVolume(v);
                logLine(QStringLiteral("C"));
                for (qint64 k : done.keys)
                    volumeOf.remove(k);
                rs.dropRecords(done.keys);
            }
        }
    } catch (const EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
