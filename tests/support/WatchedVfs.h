#pragma once

// A layer in front of SQLite's default file access, made the default so every connection the
// program opens goes through it, with the engine running exactly as it does in the program. A test
// watches the calls that change files: it may fail one before it reaches the disk, or note it after.

#include <functional>

namespace rs::test::watched {

enum class Call { Open, Close, Write, Truncate, Sync, Delete };

struct Hooks {
    // Before a call: SQLITE_OK lets it through, any other code fails it with that code. file is
    // null for SQLite's nameless temporary files; bytes is the length of a write.
    std::function<int(Call call, const char* file, int bytes)> before;
    // After a call went through (an open only when it succeeded), with its result.
    std::function<void(Call call, const char* file, int bytes, int rc)> after;
};

// Puts the layer in front (once per process) and sets what it does; false when SQLite has no
// default file access to put it in front of. Hooks may be called from SQLite's sorter threads.
bool install(Hooks hooks);

} // namespace rs::test::watched
