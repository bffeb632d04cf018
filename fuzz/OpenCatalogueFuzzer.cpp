// Arbitrary bytes opened as a catalogue: the engine refuses them with a numbered error or opens
// them and reads every record within bounds. A refused file is never changed, and nothing is ever
// left beside the file.
#include "engine/Engine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void walk(rs::DataSource& source, int fields)
{
    rs::Recordset* rs = source.recordset();
    if (!rs)
        return;
    int n = 0;
    for (rs->moveFirst(); !rs->eof() && n < 2000; rs->moveNext(), ++n)
        for (int i = 0; i < fields && i < rs->fieldCount(); ++i)
            (void)rs->field(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.mdb"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            std::abort();
    }
    bool refused = false;
    {
        rs::Engine engine;
        engine.setRecordSourceLimit(100000);
        try {
            rs::DataSource data1(engine);
            data1.setDatabaseName(path);
            data1.setRecordSource(QStringLiteral("TitleSort"));
            data1.refresh();
            walk(data1, 8);
            for (const char* source : {"StarSort", "Categories", "Media"}) {
                rs::DataSource other(engine);
                other.setDatabaseName(path);
                other.setRecordSource(QLatin1String(source));
                other.refresh();
                walk(other, 8);
            }
        } catch (const rs::EngineError& e) {
            if (e.number() <= 0)
                std::abort();
            refused = engine.errors().size() == 1 && engine.errors().front().number == e.number();
            if (!refused)
                std::abort(); // every failure is numbered and kept as the last error
        }
    }
    if (refused) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly) || in.readAll() != bytes)
            std::abort(); // a file that was refused must not change
    }
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (left != QStringList{QStringLiteral("fuzz.mdb")})
        std::abort(); // nothing may stay beside the file
    return 0;
}
