/*
 * Builds and splits paths and keeps the differences between Windows and POSIX in one place. The
 * functions hold no state; joinPath is the base on which both forms of instanceLockPath build
 * their result. The short form only gathers the user, the runtime folder and the temporary folder
 * from the system, and the long form makes the choice.
 */
#include "common/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace rs {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A folder fails the first test and a zero-length file the second, so both count as not there.
    return info.isFile() && info.size() > 0;
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    const QChar sep = QDir::separator();
    if (folder.endsWith(sep) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + sep + name;
}

QString fileNamePart(const QString& path)
{
    // Where the native separator is a backslash, a path may still hold '/', so the later of the
    // two wins. With neither present both searches give -1, and mid(0) returns the whole text.
    const qsizetype cut = std::max(path.lastIndexOf(QDir::separator()), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString driveOf(const QString& path)
{
#ifdef Q_OS_WIN
    return path.left(2);
#else
    Q_UNUSED(path);
    return QStringLiteral("/");
#endif
}

QString executableFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

QString executableName(const QString& base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

QString instanceLockPath(const QString& name, const QString& runtimeDir, const QString& tempDir, const QString& user)
{
    const QFileInfo runtime(runtimeDir);
    if (!runtimeDir.isEmpty() && runtime.isDir() && runtime.isWritable())
        return joinPath(QDir::toNativeSeparators(runtimeDir), name + QStringLiteral(".lock"));
    return joinPath(QDir::toNativeSeparators(tempDir), name + u'-' + user + QStringLiteral(".lock"));
}

QString instanceLockPath(const QString& name)
{
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    return instanceLockPath(name, qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), user);
}

} // namespace rs
