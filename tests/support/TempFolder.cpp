/*
 * Gives tests a scratch folder and helpers that move file bytes unchanged, and finds the build's
 * folders through RS_SOURCE_DIR and RS_PROGRAM_DIR, which read as empty strings when unset.
 */
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rs::test {

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/reelshelf-test-XXXXXX")) {}

QString TempFolder::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = file(name);
    // The name may contain folders: "data/a.txt" needs "data" to exist before the file can be
    // created.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray TempFolder::read(const QString& name) const { return readFileBytes(file(name)); }

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one look the same to the caller.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString sourceDir() { return qEnvironmentVariable("RS_SOURCE_DIR"); }
QString programDir() { return qEnvironmentVariable("RS_PROGRAM_DIR"); }

void copyHelpPages(const QString& programFolder)
{
    const QDir from(programDir() + QStringLiteral("/help"));
    const QDir to(programFolder + QStringLiteral("/help"));
    QDir().mkpath(to.path());
    // QFile::copy() does not overwrite, so a page already in the target folder stays as it is.
    for (const QString& page : from.entryList({QStringLiteral("*.html")}, QDir::Files))
        QFile::copy(from.filePath(page), to.filePath(page));
}

} // namespace rs::test
