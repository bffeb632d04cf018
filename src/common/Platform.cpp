#include "common/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rs {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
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

QString executableFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString executableName(const QString& base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

} // namespace rs
