#pragma once

#include "backup/BackupMessages.h"

#include <QString>
#include <QStringList>

namespace rs {

// One line of a check-box list: its text and whether it is marked.
struct ListedFile {
    QString text;
    bool marked = true;
};

namespace backuprules {

// The names of the "*.MDB" files (any letter case) of folder, sorted without regard to case.
QStringList defaultFiles(const QString& folder);

// Sorted the way the check-box lists sort: without regard to case.
void sortList(QStringList& list);

// Marked files of both lists plus one for the settings file; 1 or less shows as 0.
int selectedCount(int markedDefault, int markedAdditional, bool settingsInUse);

// Where path already is: a marked default file, a marked additional file, the settings file, or new.
bkmsg::Listed fileInList(const QString& path, const QString& defaultFolder, const QList<ListedFile>& defaults,
                         const QList<ListedFile>& additional, const QString& settingsPath);

// The archive path at start: "<program>/Data/RS1Bkup.zip" when the program folder has a "Data"
// entry, else "<program>/RS1Bkup.zip".
QString defaultArchivePath(const QString& programFolder);

// The archive the writer gets: as typed when it holds a folder, else placed as at start.
QString resolveArchivePath(const QString& typed, const QString& programFolder);

// A chosen file name without any dot gets ".zip"; one ending in its only dot gets "zip".
QString completeExtension(const QString& path);

bool hasZipExtension(const QString& path);

// The files of a backup in archive order: marked default files, marked additional files, then the
// settings file when anything else is in the list.
QStringList archiveOrder(const QString& defaultFolder, const QList<ListedFile>& defaults,
                         const QList<ListedFile>& additional, const QString& settingsPath);

// The entries handed to the writer: a separator (one character of code 0) before each change of
// folder, and an empty entry with a separator before it at the end.
QStringList writerEntries(const QStringList& files);

// True when every path lies on the program folder's drive.
bool onProgramDrive(const QStringList& paths, const QString& programFolder);

} // namespace backuprules
} // namespace rs
