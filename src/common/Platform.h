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

} // namespace rs
