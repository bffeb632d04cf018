/*
 * Converts between file paths and archive member names by plain text handling, without touching
 * the disk. Storing strips the drive and leading slashes; extracting also splits the name into
 * parts and flags what was removed.
 */
#include "backup/ArchivePaths.h"

#include <QDir>

namespace rs {

namespace {

bool hasDriveLetter(const QString& s) { return s.size() >= 2 && s.at(1) == QLatin1Char(':') && s.at(0).isLetter(); }

} // namespace

QString entryNameFor(const QString& path)
{
    QString name = QDir::fromNativeSeparators(path);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (hasDriveLetter(name))
        name.remove(0, 2);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name;
}

MemberPath safeMemberPath(const QString& name)
{
    MemberPath out;
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (hasDriveLetter(n)) {
        n.remove(0, 2);
        out.strippedAbsolute = true;
    }
    if (n.startsWith(QLatin1Char('/')))
        out.strippedAbsolute = true;
    out.directory = n.endsWith(QLatin1Char('/'));
    const QStringList raw = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : raw) {
        if (part == QLatin1String("."))
            continue;
        // Dropped, not resolved: "C:\Data\..\Films.mdb" gives the parts "Data" and "Films.mdb",
        // with strippedAbsolute and droppedParent both set.
        if (part == QLatin1String("..")) {
            out.droppedParent = true;
            continue;
        }
        out.parts << part;
    }
    return out;
}

} // namespace rs
