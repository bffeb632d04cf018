// rs_test_open_catalogue <path>: opens a catalogue through the engine (upgrading it when it is of an
// earlier revision) and prints how long that took. The upgrade fault campaign kills it midway.

#include "engine/Engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: rs_test_open_catalogue <path>\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        rs::Engine engine;
        engine.open(app.arguments().at(1));
    } catch (const rs::EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("opened in %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
