// The backup utility's writer and reader run on their own, for the fault campaign to kill:
//   rs_backup_fault_child [--hold <n>] backup <archive> <file>...
//   rs_backup_fault_child [--hold <n>] restore <archive> <root>      (replaces every existing file)
// Progress goes to stdout, a line a mark: "mark 0 start" before the work, "mark <n> <step>" at each
// step the writer or reader reports, "done <code>" once it has finished. With --hold n the child
// stops at mark n and waits there until it is killed, so a kill aimed before mark n lands before it.
#include "FaultMarks.h"
#include "backup/ZipReader.h"
#include "backup/ZipWriter.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

using rs::test::mark;
using rs::test::say;

int finish(int code)
{
    say("done " + QByteArray::number(code) + '\n');
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    rs::test::takeMarkHold(args);
    mark("start", QString());
    if (args.size() >= 4 && args[1] == QLatin1String("backup")) {
        rs::ZipWriter w;
        for (qsizetype i = 3; i < args.size(); ++i)
            w.addEntry(args[i]);
        w.setOptions();
        w.setArchivePath(args[2]);
        w.onMessage = [](const QString& file) { mark("reading", file); };
        w.onFileComplete = [](const QString& file) { mark("stored", file); };
        return finish(w.run());
    }
    if (args.size() == 4 && args[1] == QLatin1String("restore")) {
        rs::ZipReaderOptions o;
        o.archive = args[2];
        o.extractRoot = args[3];
        o.list = false;
        rs::ZipReaderCallbacks cb;
        cb.replace = [](const QString& file) {
            mark("replace", file);
            return rs::replace::Yes;
        };
        cb.service = [](const QString& member, quint64) {
            mark("extract", member);
            return 0;
        };
        cb.print = [](const QString& text) { mark("print", text.trimmed().section(QLatin1Char(' '), -1)); };
        rs::ZipTotals totals;
        return finish(rs::ZipReader::run(o, cb, totals));
    }
    return 16;
}
