// Writes the empty catalogue template from the schema: rs_make_template <path>.
// An existing file at path is replaced, so the build can regenerate it after schema changes.

#include "engine/Engine.h"
#include "engine/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: rs_make_template <path>\n");
        return 2;
    }
    const QString path = args.at(1);
    const QString fresh = path + QStringLiteral(".new");
    QFile::remove(fresh);
    try {
        rs::createCatalogueFile(fresh);
    } catch (const rs::EngineError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(fresh, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
