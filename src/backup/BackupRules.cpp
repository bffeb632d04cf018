/*
 * Holds the rules for which files a backup takes, in what order, and where its archive lies.
 * Marked lines of the two lists become one list of paths in archiveOrder, and writerEntries cuts
 * that list into folder groups for the writer. The functions keep no state; those that look for
 * files or for the "Data" entry read the disk afresh at each call.
 */
#include "backup/BackupRules.h"

#include "common/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace rs::backuprules {

namespace {

QString folderOf(const QString& path)
{
    // The last separator of either kind ends the folder and stays part of it: "a/b.mdb" gives
    // "a/". Without a separator both searches give -1, so the result is empty.
    const qsizetype cut = std::max(path.lastIndexOf(QDir::separator()), path.lastIndexOf(QLatin1Char('/')));
    return path.left(cut + 1);
}

bool samePath(const QString& a, const QString& b)
{
    // cleanPath works on the text alone, so two names that reach one file through a symbolic link
    // count as different.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void sortList(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by character code, so "A.mdb" comes before
        // "a.mdb" whatever order the folder was read in.
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList defaultFiles(const QString& folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.MDB")}, QDir::Files | QDir::Hidden | QDir::System);
    sortList(names);
    return names;
}

int selectedCount(int markedDefault, int markedAdditional, bool settingsInUse)
{
    const int count = markedDefault + markedAdditional + (settingsInUse ? 1 : 0);
    // Two default files, one additional file and the settings file give 4; the settings file alone
    // gives 0, as it makes no backup by itself.
    return count <= 1 ? 0 : count;
}

bkmsg::Listed fileInList(const QString& path, const QString& defaultFolder, const QList<ListedFile>& defaults,
                         const QList<ListedFile>& additional, const QString& settingsPath)
{
    for (const ListedFile& f : defaults)
        if (f.marked && samePath(joinPath(defaultFolder, f.text), path))
            return bkmsg::Listed::Default;
    for (const ListedFile& f : additional)
        if (f.marked && samePath(f.text, path))
            return bkmsg::Listed::Additional;
    if (!settingsPath.isEmpty() && samePath(settingsPath, path))
        return bkmsg::Listed::Settings;
    return bkmsg::Listed::New;
}

QString defaultArchivePath(const QString& programFolder)
{
    if (QFileInfo::exists(joinPath(programFolder, QStringLiteral("Data"))))
        return joinPath(joinPath(programFolder, QStringLiteral("Data")), QStringLiteral("RS1Bkup.zip"));
    return joinPath(programFolder, QStringLiteral("RS1Bkup.zip"));
}

QString resolveArchivePath(const QString& typed, const QString& programFolder)
{
    if (typed.contains(QDir::separator()) || typed.contains(QLatin1Char('/')))
        return typed;
    if (QFileInfo::exists(joinPath(programFolder, QStringLiteral("Data"))))
        return joinPath(joinPath(programFolder, QStringLiteral("Data")), typed);
    return joinPath(programFolder, typed);
}

QString completeExtension(const QString& path)
{
    // Dots in folder names are not the file's extension.
    const QString name = fileNamePart(path);
    // "/a.b/files" becomes "/a.b/files.zip", and "files." becomes "files.zip"; "files.old" and
    // "a.b." stay as they are.
    if (!name.contains(QLatin1Char('.')))
        return path + QStringLiteral(".zip");
    if (name.count(QLatin1Char('.')) == 1 && name.endsWith(QLatin1Char('.')))
        return path + QStringLiteral("zip");
    return path;
}

bool hasZipExtension(const QString& path) { return path.endsWith(QLatin1String(".ZIP"), Qt::CaseInsensitive); }

QStringList archiveOrder(const QString& defaultFolder, const QList<ListedFile>& defaults,
                         const QList<ListedFile>& additional, const QString& settingsPath)
{
    QStringList files;
    for (const ListedFile& f : defaults)
        if (f.marked)
            files << joinPath(defaultFolder, f.text);
    for (const ListedFile& f : additional)
        if (f.marked)
            files << f.text;
    if (!files.isEmpty() && !settingsPath.isEmpty())
        files << settingsPath;
    return files;
}

QStringList writerEntries(const QStringList& files)
{
    // A string of one zero character has length 1, which keeps it distinct from the empty entry at
    // the end.
    const QString separator(QChar(0));
    QStringList entries;
    QString previous;
    bool first = true;
    for (const QString& file : files) {
        const QString folder = folderOf(file);
        // Files /p/a, /p/b and /q/c give: /p/a, /p/b, separator, /q/c, separator, empty entry. The
        // folders are compared exactly, including case.
        if (!first && folder != previous)
            entries << separator;
        entries << file;
        previous = folder;
        first = false;
    }
    entries << separator << QString();
    return entries;
}

bool onProgramDrive(const QStringList& paths, const QString& programFolder)
{
    const QString drive = driveOf(programFolder);
    // An empty list gives true.
    return std::all_of(paths.begin(), paths.end(),
                       [&](const QString& p) { return driveOf(p).compare(drive, Qt::CaseInsensitive) == 0; });
}

} // namespace rs::backuprules
