// rs_maintenance_worker [--hold <n>] compact|repair <path>: one compaction or repair in place, for the
// fault campaign to kill. Exit 0 when it finished, 1 on an engine error.
//
// It tells how far it has come on stdout, a line a mark: "mark 0 start" before the work, then a mark
// each time the engine opens, syncs, closes or deletes a file and after each MiB it writes, and
// "done" once the work has finished. The marks come from a layer over SQLite's file access, put in
// as the default before the engine opens anything, so the engine runs exactly as it does in the
// program. With --hold n the worker stops at mark n and waits there until it is killed, so a kill
// aimed before mark n lands before it.

#include "FaultMarks.h"
#include "WatchedVfs.h"
#include "engine/Engine.h"
#include "engine/WorkingFile.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr sqlite3_int64 MarkEvery = 1 << 20; // bytes written between two marks

sqlite3_int64 written = 0; // counted under the marks' lock, in markWhen

using rs::test::mark;

const char* stepOf(rs::test::watched::Call call)
{
    using rs::test::watched::Call;
    switch (call) {
    case Call::Open: return "open";
    case Call::Close: return "close";
    case Call::Write: return "wrote";
    case Call::Truncate: return "truncate";
    case Call::Sync: return "sync";
    case Call::Delete: return "delete";
    }
    return "?";
}

// Marks each open, sync, close and delete of a named file and each MiB written to one, after the
// call. SQLite's nameless temporary files are left out: sorts may spill into them from worker
// threads, in an order that differs from run to run.
bool installMarks()
{
    using rs::test::watched::Call;
    rs::test::watched::Hooks hooks;
    hooks.after = [](Call call, const char* file, int bytes, int) {
        if (!file || call == Call::Truncate)
            return;
        if (call != Call::Write) {
            mark(stepOf(call), file);
            return;
        }
        rs::test::markWhen(
            [&] {
                const sqlite3_int64 before = written;
                written += bytes;
                return written / MarkEvery != before / MarkEvery;
            },
            stepOf(call), file);
    };
    return rs::test::watched::install(std::move(hooks));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    rs::test::takeMarkHold(args);
    if (args.size() != 3)
        return 2;
    if (!installMarks()) {
        std::fprintf(stderr, "could not put the marking layer over SQLite's file access\n");
        return 2;
    }
    mark("start", nullptr);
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
    rs::test::say("done\n");
    return 0;
}
