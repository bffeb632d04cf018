/*
 * Puts a SQLite VFS in front of the default one and shows file changes to a pair of hooks.
 * install() registers it as the new default, so connections opened later without naming a VFS go
 * through it. vfsOpen() then sets up the real file behind a WatchedFile and picks a method table
 * for it. Opens, writes, truncates, syncs, closes and deletes pass the hooks; the other calls go
 * straight to the real VFS or file.
 */
#include "WatchedVfs.h"

#include <algorithm>
#include <sqlite3.h>

namespace rs::test::watched {

namespace {

// A file as SQLite sees it: ours in front, the real one of the default file access right behind.
struct WatchedFile {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and real() and
    // nameOf() cast it back to the whole struct.
    sqlite3_file base;
    // Points into the same block of memory, just behind this struct, so it is not freed on its
    // own.
    sqlite3_file* real;
    // Borrowed from SQLite, and null for a temporary file opened without a name, so hooks must
    // accept null.
    const char* name;
};

// Set by the first install() that finds a usable VFS and kept from then on; non-null tells later
// installs to change the hooks only.
sqlite3_vfs* realVfs = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }
const char* nameOf(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->name; }

// One pair for all files, looked up at each call, so new hooks also apply to files that are
// already open.
Hooks hooks;

// Runs a call through the hooks: the before hook may fail it, the after hook sees its result.
template <typename F> int watch(Call call, const char* file, int bytes, F&& run)
{
    if (hooks.before) {
        // Any code but SQLITE_OK becomes the result of the call, and neither the real call nor the
        // after hook runs. Returning SQLITE_FULL for a write, for example, makes SQLite see a full
        // disk with nothing written.
        const int refused = hooks.before(call, file, bytes);
        if (refused != SQLITE_OK)
            return refused;
    }
    const int rc = run();
    if (hooks.after)
        hooks.after(call, file, bytes, rc);
    return rc;
}

int fileClose(sqlite3_file* f)
{
    return watch(Call::Close, nameOf(f), 0, [&] { return real(f)->pMethods->xClose(real(f)); });
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Writes are the one call that gives the hooks a size: a 4096-byte page reports 4096, the
    // others 0.
    return watch(Call::Write, nameOf(f), amount,
                 [&] { return real(f)->pMethods->xWrite(real(f), buffer, amount, offset); });
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return watch(Call::Truncate, nameOf(f), 0, [&] { return real(f)->pMethods->xTruncate(real(f), size); });
}
int fileSync(sqlite3_file* f, int flags)
{
    return watch(Call::Sync, nameOf(f), 0, [&] { return real(f)->pMethods->xSync(real(f), flags); });
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// The shared memory calls appear only in the tables for versions 2 and 3, so they are reached only
// when the real file has them too.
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
// Listed in the version 3 table alone, for the same reason.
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
    auto* watched = reinterpret_cast<WatchedFile*>(f);
    // Cleared before anything can fail: SQLite decides by this field whether to call xClose, so a
    // refused open is not followed by a close of a real file that was never opened.
    watched->base.pMethods = nullptr;
    // One struct further on is the first byte behind ours; install() asks for that room in
    // szOsFile. With three 8-byte pointers the real file starts at byte 24.
    watched->real = reinterpret_cast<sqlite3_file*>(watched + 1);
    watched->name = name; // SQLite keeps the name for as long as the file is open
    if (hooks.before) {
        const int refused = hooks.before(Call::Open, name, 0);
        if (refused != SQLITE_OK)
            return refused;
    }
    // The version of the methods the real file sets picks our table: 1 takes methods[0], 3 takes
    // methods[2], and anything higher is held at 3.
    const int rc = realVfs->xOpen(realVfs, name, watched->real, flags, outFlags);
    // SQLite calls xClose exactly when the open set methods, failed or not.
    if (const sqlite3_io_methods* m = watched->real->pMethods)
        watched->base.pMethods = &methods[std::clamp(m->iVersion, 1, 3) - 1];
    // Unlike in watch(), the after hook hears of successful opens only.
    if (rc == SQLITE_OK && hooks.after)
        hooks.after(Call::Open, name, 0, rc);
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return watch(Call::Delete, name, 0, [&] { return realVfs->xDelete(realVfs, name, syncDir); });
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
// Returns a function pointer, hence the nested declarator: the parameters are the handle and the
// symbol name, and the outer (void) belongs to the function found.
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

// Static because SQLite keeps the pointer after registration instead of copying the struct.
sqlite3_vfs watchedVfs;

} // namespace

bool install(Hooks newHooks)
{
    // Comes before the early return, so a second install() swaps the hooks without registering
    // again.
    hooks = std::move(newHooks);
    // Going on would find our own VFS as the default and make it its own real one, and each
    // forwarded call would then call itself without end.
    if (realVfs)
        return true;
    sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which vfsCurrentTimeInt64() forwards to.
    if (!found || found->iVersion < 2)
        return false;
    realVfs = found;
    watchedVfs = sqlite3_vfs{};
    // Version 2 also keeps SQLite from looking at the version 3 system call members, which stay
    // null here.
    watchedVfs.iVersion = 2;
    // SQLite allocates this many bytes per file: our struct plus whatever the real VFS needs
    // behind it.
    watchedVfs.szOsFile = int(sizeof(WatchedFile)) + realVfs->szOsFile;
    // SQLite sizes its path buffers by this, and the real xFullPathname fills them.
    watchedVfs.mxPathname = realVfs->mxPathname;
    watchedVfs.zName = "rs-watched";
    watchedVfs.xOpen = vfsOpen;
    watchedVfs.xDelete = vfsDelete;
    watchedVfs.xAccess = vfsAccess;
    watchedVfs.xFullPathname = vfsFullPathname;
    watchedVfs.xDlOpen = vfsDlOpen;
    watchedVfs.xDlError = vfsDlError;
    watchedVfs.xDlSym = vfsDlSym;
    watchedVfs.xDlClose = vfsDlClose;
    watchedVfs.xRandomness = vfsRandomness;
    watchedVfs.xSleep = vfsSleep;
    watchedVfs.xCurrentTime = vfsCurrentTime;
    watchedVfs.xGetLastError = vfsGetLastError;
    watchedVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes it the default VFS, which is how connections that name none come to use it.
    return sqlite3_vfs_register(&watchedVfs, 1) == SQLITE_OK;
}

} // namespace rs::test::watched
