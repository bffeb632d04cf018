#pragma once

#include <QString>

namespace rs {

// True when the file's length can be read and is above zero.
bool FileExists(const QString& path);

// folder + native separator + name, without doubling a trailing separator.
QString joinPath(const QString& folder, const QString& name);

// The text after the last separator of a path.
QString fileNamePart(const QString& path);

// A path's drive: "C:" on Windows, "/" on POSIX (design: a drive is what a path's root is).
QString driveOf(const QString& path);

// Folder of the running executable, without a trailing separator.
QString executableFolder();

// Name of one of our programs with the platform's suffix ("RsBackup" or "RsBackup.exe").
QString executableName(const QString& base);

// Where the single-instance lock named name lives. One lock per user: in XDG_RUNTIME_DIR when it
// names a writable folder (it is private to the user), else in the temporary folder under a name
// that carries the user's id, so users of one machine never block each other.
QString instanceLockPath(const QString& name);
// The same rule over given values (runtimeDir may be empty; user is the id put in the name).
QString instanceLockPath(const QString& name, const QString& runtimeDir, const QString& tempDir, const QString& user);

} // namespace rs
