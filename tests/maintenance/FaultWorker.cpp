// rs_maintenance_worker compact|repair <path>: one compaction or repair in place, for the fault
// campaign to kill at random moments. Exit 0 when it finished, 1 on an engine error.

#include "engine/Engine.h"
#include "engine/WorkingFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        rs::Engine engine;
        if (args[1] == QLatin1String("compact"))
            engine.compactInPlace(args[2], rs::WorkingFile::compactionCopyFor(rs::resolvedCataloguePath(args[2])));
        else
            engine.repairDatabase(args[2]);
    } catch (const rs::EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
