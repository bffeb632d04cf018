// The backup utility's writer and reader run on their own, for the fault campaign to kill:
//   rs_backup_fault_child backup <archive> <file>...
//   rs_backup_fault_child restore <archive> <root>      (replaces every existing file)
#include "backup/ZipReader.h"
#include "backup/ZipWriter.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("backup")) {
        rs::ZipWriter w;
        for (qsizetype i = 3; i < args.size(); ++i)
            w.addEntry(args[i]);
        w.setOptions();
        w.setArchivePath(args[2]);
        return w.run();
    }
    if (args.size() == 4 && args[1] == QLatin1String("restore")) {
        rs::ZipReaderOptions o;
        o.archive = args[2];
        o.extractRoot = args[3];
        o.list = false;
        rs::ZipReaderCallbacks cb;
        cb.replace = [](const QString&) { return rs::replace::Yes; };
        rs::ZipTotals totals;
        return rs::ZipReader::run(o, cb, totals);
    }
    return 16;
}
