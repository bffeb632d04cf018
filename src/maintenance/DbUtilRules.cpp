/*
 * Supplies the wording of the compact and repair dialog and answers its questions about files,
 * folders and volumes. Nothing is kept between calls: each folder or volume list is read from the
 * file system anew. The explanation is built from the same action texts as the captions, so an
 * action word unknown to textsFor has neither.
 */
#include "maintenance/DbUtilRules.h"

#include "common/VbConvert.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace rs::dbutil {

// The comparison is exact, so the word must be in capitals as in the constants. Any other word,
// Cancelled included, gives five empty strings.
ActionTexts textsFor(const QString& action)
{
    if (action == Compact)
        return {QStringLiteral("Compact a Reelshelf Data File"), QStringLiteral("Select a file to Compact  --->"),
                QStringLiteral("|Begin the 'Compact file' procedure"), QStringLiteral("compact"),
                QStringLiteral("compacted")};
    if (action == Repair)
        return {QStringLiteral("Repair a Reelshelf Data File"), QStringLiteral("Select a file to Repair  --->"),
                QStringLiteral("|Begin the 'Repair file' procedure"), QStringLiteral("repair"),
                QStringLiteral("repaired")};
    return {};
}

QString explanationFor(const QString& action)
{
    const ActionTexts t = textsFor(action);
    // An empty verb is the sign of an unknown action word.
    if (t.verb.isEmpty())
        return QString();
    const QString breaks = QStringLiteral("\r\n\r\n");
    QString text = QStringLiteral("1.  You should ALWAYS have a current backup of the file being ") + t.participle
                   + QStringLiteral(" before starting this procedure.") + breaks;
    text += QStringLiteral("2.  Because the '") + t.verb + QStringLiteral("' procedure creates a working ")
            + QStringLiteral("copy of the file being processed you must initially have sufficient ")
            + QStringLiteral("disk space for both the original and the ") + t.participle
            + QStringLiteral(" files. This operation will fail if there isn't enough ")
            + QStringLiteral("disk space available.") + breaks;
    text += QStringLiteral("3.  This procedure requires EXCLUSIVE use of the file to ") + QStringLiteral("be ")
            + t.participle + QStringLiteral(". If the selected file is currently open and in ")
            + QStringLiteral("use it will be closed before processing begins.") + breaks;
    if (action == Repair) {
        text += QStringLiteral("4.  The 'repair' procedure attempts to validate all system ")
                + QStringLiteral("tables and indexes. Any data that can't be repaired ")
                + QStringLiteral("is DISCARDED. If the data file can't be repaired you will ")
                + QStringLiteral("receive an error message.") + breaks;
        text += QStringLiteral("5.  After repairing a file it's also a good idea to 'compact' ")
                + QStringLiteral("it to defragment the file and to recover disk space... you will ")
                + QStringLiteral("be offered this option after a successful 'repair' is completed.") + breaks;
    }
    return text;
}

QString chooserExplanation()
{
    return QStringLiteral("First you must choose which procedure you'd like to use ")
           + QStringLiteral("on your data file(s) ... Compact or Repair.") + QStringLiteral("\r\n\r\n")
           + QStringLiteral("Click the OK button when you've made your choice, ")
           + QStringLiteral("or Cancel to exit this application.");
}

QString kilobytes(qint64 bytes)
{
    // A half goes to the even neighbour: 2560 bytes are 2.5 and give 2, while 3584 bytes are 3.5
    // and give 4.
    const qint64 kb = qint64(RoundHalfEven(double(bytes) / 1024.0));
    QString digits = QString::number(kb < 0 ? -kb : kb);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 at i = 4 and 1,234,567 at i = 1. Three digits or fewer get none.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    // The sign is added last; counted as a digit, it would turn -123456 into -,123,456.
    return kb < 0 ? QLatin1Char('-') + digits : digits;
}

bool sameFile(const QString& a, const QString& b)
{
    // An empty path names no file, so two empty paths are not the same either.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    const QString ca = fa.canonicalFilePath();
    const QString cb = fb.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. If either is missing, the
    // absolute spellings are compared, without following links.
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// For /data/films the entries are /, /data and /data/films at depths 0, 1 and 2, the last one
// marked current, followed by its subfolders, all at depth 3.
QList<FolderEntry> folderEntries(const QString& folder)
{
    QList<FolderEntry> entries;
    QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    QStringList chain;
    // Climbs from the folder to the root, putting each parent in front so the root ends up first.
    // A failing cdUp ends the climb too, which keeps the loop from running on for ever.
    for (QDir up = dir;;) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    for (int i = 0; i < chain.size(); ++i) {
        const QString& p = chain[i];
        // A root has no file name, so its whole path serves as the label.
        const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        entries.append({p, name, i, i == chain.size() - 1});
    }
    const QStringList subfolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& sub : subfolders)
        entries.append({dir.filePath(sub), sub, int(chain.size()), false});
    return entries;
}

QStringList dataFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

QStringList volumeRoots()
{
    QStringList roots;
    // Volumes that are not ready are left out, and a root mounted more than once is listed once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    roots.sort();
    return roots;
}

QString volumeOf(const QString& folder)
{
    const QStorageInfo volume(folder);
    // No volume is found for a folder that does not exist, for example; the system's root then
    // stands in.
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

} // namespace rs::dbutil
