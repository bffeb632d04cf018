// rs_generate <path> <count> [seed]: writes a generated catalogue for benchmarks and trials.

#include "CatalogueGenerator.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = args.size() == 3 || args.size() == 4;
    // toInt clears ok on a bad number, so that ends in the usage text just as a wrong argument
    // count does. A count of 0 passes and gives a catalogue without titles.
    const int count = ok ? args.at(2).toInt(&ok) : 0;
    const quint32 seed = args.size() == 4 ? args.at(3).toUInt() : 1;
    if (!ok || count < 0) {
        std::fprintf(stderr, "usage: rs_generate <path> <count> [seed]\n");
        return 2;
    }
    // Exit code 1 means generation failed, 2 wrong usage.
    try {
        rs::bench::generateCatalogue(args.at(1), count, seed);
    } catch (const rs::EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
