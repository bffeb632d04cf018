/*
 * Makes SQLite see I/O errors at a chosen point by answering the watched layer's before hook with
 * an error code. arm() sets a countdown that before() lowers with each counted call until one
 * fails, and the remaining functions report what happened. All of this state is shared and guarded
 * by one mutex.
 */
#include "FaultyVfs.h"

#include "WatchedVfs.h"

#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace rs::test::faulty {

namespace {

using watched::Call;

std::mutex lock; // SQLite's sorter threads write too
// Calls still to let through; negative means nothing is pending. After arm(2) two calls pass,
// taking it to 0, and the third fails and leaves it at -1.
int countdown = -1;
Mode mode = Mode::Once;
bool hasTripped = false;
int counted = 0;
std::string where;

const char* kindOf(Call call)
{
    switch (call) {
    case Call::Write: return "write";
    case Call::Truncate: return "truncate";
    case Call::Sync: return "sync";
    case Call::Delete: return "delete";
    default: return "";
    }
}

int errorOf(Call call)
{
    switch (call) {
    case Call::Write: return SQLITE_IOERR_WRITE;
    case Call::Truncate: return SQLITE_IOERR_TRUNCATE;
    case Call::Sync: return SQLITE_IOERR_FSYNC;
    default: return SQLITE_IOERR_DELETE;
    }
}

// Counted are the calls that change a named file: nameless temporary files are written from
// sorter threads in an order that differs from run to run.
int before(Call call, const char* file, int)
{
    if (!file || call == Call::Open || call == Call::Close)
        return SQLITE_OK;
    const std::lock_guard<std::mutex> hold(lock);
    ++counted;
    // Once the failure has happened the countdown stays negative, so only FromThere keeps failing.
    if (countdown < 0)
        return mode == Mode::FromThere && hasTripped ? errorOf(call) : SQLITE_OK;
    if (countdown-- > 0)
        return SQLITE_OK;
    hasTripped = true;
    where = std::string(kindOf(call)) + " " + file;
    return errorOf(call);
}

} // namespace

void install()
{
    watched::Hooks hooks;
    hooks.before = before;
    watched::install(std::move(hooks));
}

void arm(int callsToPass, Mode newMode)
{
    const std::lock_guard<std::mutex> hold(lock);
    countdown = callsToPass;
    mode = newMode;
    hasTripped = false;
    counted = 0;
}

// Leaves hasTripped, where and the count in place, so they can still be read afterwards.
void disarm()
{
    const std::lock_guard<std::mutex> hold(lock);
    countdown = -1;
    mode = Mode::Once;
}

bool tripped()
{
    const std::lock_guard<std::mutex> hold(lock);
    return hasTripped;
}

std::string trippedOn()
{
    const std::lock_guard<std::mutex> hold(lock);
    return where;
}

int calls()
{
    const std::lock_guard<std::mutex> hold(lock);
    return counted;
}

} // namespace rs::test::faulty
