#pragma once

#include "backup/ZipReader.h"
#include "common/Prompt.h"

namespace rs {

// The fixed texts of the backup utility's boxes and lines, and of its start from the catalogue program.
namespace bkmsg {

// Starting the utility from the catalogue program.
Message utilityMissing(const QString& programPath);
Message closeCatalogueFirst();
Message utilityStartFailed();

// Start-up and the backup tab.
inline const QString caption = QStringLiteral("Reelshelf Backup/Restore Utility");
inline const QString backupReady = QStringLiteral("Select files to back up and click 'Go' to start");
inline const QString restoreReady = QStringLiteral("Select files to restore and click 'Go' to start");
inline const QString addFilesFirst = QStringLiteral("Please add files BEFORE selecting 'Go'...");
inline const QString errorEncountered = QStringLiteral("Error encountered!");
QString processing(const QString& text);
QString finishedBackup(const QString& text);
QString backupError(const QString& errorText);
QString createdArchive(const QString& path);

Message settingsMissing(const QString& settingsPath);
Message backupExtension(const QString& fileName);
Message replaceArchive(const QString& path, bool fromGo);
Message tooManyFiles();
Message otherDrive();
enum class Listed { Default, Additional, Settings, New };
Message alreadyListed(Listed where, const QString& path);
Message noArchivePath();
Message archiveNotZip();
Message nothingSelected();
Message backupDone(const QString& path, const ZipTotals& totals);

// The restore tab.
Message restoreExtension(const QString& fileName);
Message readerFailed(bool restoreTab, int code);
Message missingArchiveName();
Message archiveNameNotZip();
Message archiveNameNoFolder();
Message reviewFirst();
Message restoreResult(qint64 restored, bool complete);
Message overwriteFile(const QString& path);
inline const QString passwordPrompt = QStringLiteral("Please Enter The Password!");

} // namespace bkmsg
} // namespace rs
