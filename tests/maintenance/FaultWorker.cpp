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
#include "engine/Engine.h"
#include "engine/WorkingFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr sqlite3_int64 MarkEvery = 1 << 20; // bytes written between two marks

sqlite3_int64 written = 0; // counted under the marks' lock, in markWhen

using rs::test::mark;

// A file as SQLite sees it: ours in front, the real one of the default file access right behind.
struct MarkedFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;
};

sqlite3_vfs* realVfs = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<MarkedFile*>(f)->real; }
const char* nameOf(sqlite3_file* f) { return reinterpret_cast<MarkedFile*>(f)->name; }

int fileClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    if (nameOf(f))
        mark("close", nameOf(f));
    return rc;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    const int rc = real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    // SQLite's nameless temporary files are left out: sorts may spill into them from worker threads,
    // in an order that differs from run to run.
    if (!nameOf(f))
        return rc;
    rs::test::markWhen(
        [&] {
            const sqlite3_int64 before = written;
            written += amount;
            return written / MarkEvery != before / MarkEvery;
        },
        "wrote", nameOf(f));
    return rc;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags)
{
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    if (nameOf(f))
        mark("sync", nameOf(f));
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

// Version 3 methods; a real file of an older version gets the matching subset.
const sqlite3_io_methods methods[] = {
    {1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock, fileCheckReservedLock,
     fileControl, fileSectorSize, fileDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock, fileCheckReservedLock,
     fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap,
     nullptr, nullptr},
    {3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock, fileCheckReservedLock,
     fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap,
     fileFetch, fileUnfetch},
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* marked = reinterpret_cast<MarkedFile*>(f);
    marked->base.pMethods = nullptr;
    marked->real = reinterpret_cast<sqlite3_file*>(marked + 1);
    marked->name = name;
    const int rc = realVfs->xOpen(realVfs, name, marked->real, flags, outFlags);
    // SQLite calls xClose exactly when the open set methods, failed or not.
    if (const sqlite3_io_methods* m = marked->real->pMethods)
        marked->base.pMethods = &methods[std::clamp(m->iVersion, 1, 3) - 1];
    if (rc == SQLITE_OK && name)
        mark("open", name);
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    const int rc = realVfs->xDelete(realVfs, name, syncDir);
    mark("delete", name);
    return rc;
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int vfsSleep(sqlite3_vfs*, int micro) { return realVfs->xSleep(realVfs, micro); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return realVfs->xGetLastError(realVfs, size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

sqlite3_vfs markedVfs;

// Puts the marking layer in front of the default file access; false when SQLite has none.
bool installMarks()
{
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs || realVfs->iVersion < 2)
        return false;
    markedVfs = sqlite3_vfs{};
    markedVfs.iVersion = 2;
    markedVfs.szOsFile = int(sizeof(MarkedFile)) + realVfs->szOsFile;
    markedVfs.mxPathname = realVfs->mxPathname;
    markedVfs.zName = "rs-marked";
    markedVfs.xOpen = vfsOpen;
    markedVfs.xDelete = vfsDelete;
    markedVfs.xAccess = vfsAccess;
    markedVfs.xFullPathname = vfsFullPathname;
    markedVfs.xDlOpen = vfsDlOpen;
    markedVfs.xDlError = vfsDlError;
    markedVfs.xDlSym = vfsDlSym;
    markedVfs.xDlClose = vfsDlClose;
    markedVfs.xRandomness = vfsRandomness;
    markedVfs.xSleep = vfsSleep;
    markedVfs.xCurrentTime = vfsCurrentTime;
    markedVfs.xGetLastError = vfsGetLastError;
    markedVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    return sqlite3_vfs_register(&markedVfs, 1) == SQLITE_OK;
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
