/*
 * Builds the wording of the message boxes and status lines as plain values; nothing here shows a
 * box or keeps state. A question names its button set, while the other messages leave the buttons
 * to the default of Message. Paths, counts and codes are put into the text at each call. The text
 * for a reader failure comes from zipErrorText, which the restore tab's information text uses too,
 * so both word a code alike.
 */
#include "backup/BackupMessages.h"

#include "backup/ZipCodes.h"

namespace rs::bkmsg {

Message utilityMissing(const QString& programPath)
{
    // The path shown is the one that was looked for, so the user can see in which folder the
    // utility is expected.
    return {MsgIcon::Critical, QStringLiteral("Aborting procedure..."),
            QStringLiteral("The Backup/Restore utility program - ") + programPath
                + QStringLiteral(" - was not found.")};
}

Message closeCatalogueFirst()
{
    // The launcher goes on only when the answer is Yes; No, or whatever else the prompt gives
    // back, cancels the start before anything has been closed.
    return {MsgIcon::Question, QStringLiteral("Important notice..."),
            QStringLiteral("To insure the availability and integrity of any data files to be ")
                + QStringLiteral("backed up (or restored) Reelshelf and any open *.MDB files should be closed ")
                + QStringLiteral("before running the Backup/Restore utility program.") + crlf + crlf
                + QStringLiteral("Do you want to close Reelshelf and start the Backup/Restore utility now?"),
            MsgButtons::YesNo};
}

Message utilityStartFailed()
{
    return {MsgIcon::Critical, QStringLiteral("Error encountered..."),
            QStringLiteral("There was a problem starting the Backup/Restore utility program.")};
}

QString processing(const QString& text) { return QStringLiteral("Processing: ") + text; }

QString finishedBackup(const QString& text) { return QStringLiteral("Finished Backup: ") + text; }

QString backupError(const QString& errorText) { return QStringLiteral("Backup error: ") + errorText; }

QString createdArchive(const QString& path) { return QStringLiteral("Successfully created: ") + path; }

Message settingsMissing(const QString& settingsPath)
{
    return {MsgIcon::Information, QStringLiteral("Please note..."),
            QStringLiteral("Unable to locate file:") + settingsPath + crlf + crlf
                + QStringLiteral("Please use the 'Browse for Additional Files' button ")
                + QStringLiteral("to manually select the files you want to ")
                + QStringLiteral("back up, or Restore the missing file from a previous backup.")};
}

Message backupExtension(const QString& fileName)
{
    return {MsgIcon::Warning, QStringLiteral("Invalid File Extension"),
            QStringLiteral("The Backup file name - ") + fileName + QStringLiteral(" - MUST use the '.zip' extension.")};
}

Message replaceArchive(const QString& path, bool fromGo)
{
    // Only the opening words depend on fromGo. With fromGo true and the path "/d/x.zip" the text
    // begins "The backup file name you selected (/d/x.zip) already exists."; with false, the word
    // "backup" is left out.
    return {MsgIcon::Question, QStringLiteral("Replace file?"),
            (fromGo ? QStringLiteral("The backup file name you selected (")
                    : QStringLiteral("The file name you selected ("))
                + path + QStringLiteral(") ") + QStringLiteral("already exists.") + crlf + crlf
                + QStringLiteral("Do you want to overwrite/replace this file?"),
            MsgButtons::YesNo};
}

Message tooManyFiles()
{
    return {MsgIcon::Warning, QStringLiteral("Unable to process selection"),
            QStringLiteral("You've selected too many files at once ... please try again.")};
}

Message otherDrive()
{
    // The rule behind this text is the one that backuprules::onProgramDrive tests: one file on
    // another drive is enough to make it false.
    return {MsgIcon::Critical, QStringLiteral("Unable to process selection..."),
            QStringLiteral("The file(s) you selected are NOT on the same drive as your Reelshelf program...") + crlf
                + crlf + QStringLiteral("Please try again.")};
}

Message alreadyListed(Listed where, const QString& path)
{
    QString text;
    // Settings and New share a text that speaks of the settings file, so the message suits the
    // result New only when the file meant is the settings file. A value added to the enum needs
    // its own case, or the box would hold only the closing sentence.
    switch (where) {
    case Listed::Default:
        text = QStringLiteral("The file '") + path + QStringLiteral("' has already been selected ")
               + QStringLiteral("in your 'default' data files list...");
        break;
    case Listed::Additional:
        text = QStringLiteral("The file '") + path + QStringLiteral("' has already been selected ")
               + QStringLiteral("for backup...");
        break;
    case Listed::Settings:
    case Listed::New:
        text = QStringLiteral("The file 'Reelshlf.ini' will AUTOMATICALLY be included in all Reelshelf backups...");
        break;
    }
    return {MsgIcon::Information, QStringLiteral("For your information..."),
            text + crlf + crlf + QStringLiteral("It will not be included more than once in the backup list.")};
}

Message noArchivePath()
{
    return {MsgIcon::Warning, QStringLiteral("Unable to proceed..."),
            QStringLiteral("You must furnish a path & filename for the Backup file to be created.")};
}

Message archiveNotZip()
{
    return {MsgIcon::Warning, QStringLiteral("Unable to proceed..."),
            QStringLiteral("The backup file's name must end with the '.zip' extension")};
}

Message nothingSelected()
{
    return {MsgIcon::Warning, QStringLiteral("Unable to proceed..."),
            QStringLiteral("There are no files currently selected for backup.")};
}

Message backupDone(const QString& path, const ZipTotals& totals)
{
    // The four figures are shown as the totals hold them and nothing is worked out here. Totals
    // with 3 members, 2000 original bytes, 500 compressed bytes and a factor of 75 end in
    // "Compression Factor:  75%".
    return {MsgIcon::Information, QStringLiteral("Operation successful!"),
            QStringLiteral("Backup file '") + path + QStringLiteral("' has been sucessfully created.") + crlf
                + QString(40, QLatin1Char('-')) + crlf + QStringLiteral("Number Of Files  :  ")
                + QString::number(totals.members) + crlf + QStringLiteral("Orig Size of Files :  ")
                + QString::number(totals.original) + crlf + QStringLiteral("Compressed Size:  ")
                + QString::number(totals.compressed) + crlf + QStringLiteral("Compression Factor:  ")
                + QString::number(totals.factor) + QStringLiteral("%") + crlf};
}

Message restoreExtension(const QString& fileName)
{
    return {MsgIcon::Warning, QStringLiteral("Invalid File Extension"),
            QStringLiteral("The Restore file name - ") + fileName
                + QStringLiteral(" - MUST end with the '.zip' extension.")};
}

Message readerFailed(bool restoreTab, int code)
{
    // Only the caption depends on restoreTab. Code 11 gives "Error #11: Read or seek error"; a
    // code without a text of its own still shows its number, followed by "Unknown error".
    return {MsgIcon::Warning,
            restoreTab ? QStringLiteral("Restore failed...") : QStringLiteral("Backup file test failed..."),
            QStringLiteral("Error #") + QString::number(code) + QStringLiteral(": ") + zipErrorText(code)};
}

Message missingArchiveName()
{
    return {MsgIcon::Warning, QStringLiteral("Missing backup file name..."),
            QStringLiteral("You must furnish a valid Reelshelf backup file name ")
                + QStringLiteral("before clicking 'Go'") + crlf};
}

Message archiveNameNotZip()
{
    // Upper case in the text is no condition: backuprules::hasZipExtension compares without regard
    // to case, so a name ending in ".zip" passes that test as well.
    return {MsgIcon::Warning, QStringLiteral("Invalid backup file name..."),
            QStringLiteral("A Reelshelf backup filename MUST contain the '.ZIP' extension ")
                + QStringLiteral("to be processed.") + crlf};
}

Message archiveNameNoFolder()
{
    // The doubled backslashes are C++ escapes; the box shows single ones. A name without any
    // folder is what this text is about, and backuprules::resolveArchivePath is the function that
    // places such a name by itself.
    return {MsgIcon::Warning, QStringLiteral("Missing file path..."),
            QStringLiteral("You must furnish a FULL path and filename for the ")
                + QStringLiteral("backup file to be processed. (e.g.: c:\\Reelshlf\\Data\\RS1Bkup.zip)") + crlf};
}

Message reviewFirst()
{
    return {MsgIcon::Warning, QStringLiteral("Review file info..."),
            QStringLiteral("Please review this backup file's information and then ")
                + QStringLiteral("click 'Go' if you still want to proceed with the Restore.") + crlf};
}

Message restoreResult(qint64 restored, bool complete)
{
    // The flag complete changes the caption alone. The count appears either way, also when it is
    // 0, and the details are left to the information box.
    return {MsgIcon::Information,
            complete ? QStringLiteral("Restore complete!") : QStringLiteral("Results of Restore procedure..."),
            QStringLiteral("Number of files restored:  ") + QString::number(restored) + crlf + crlf
                + QStringLiteral("(See the 'Backup File Information' box for details)") + crlf};
}

Message overwriteFile(const QString& path)
{
    // Three buttons are needed because ArchiveReading tells three answers apart: Yes replaces this
    // file, Cancel keeps this and all later existing files of the run, and anything else skips
    // just this one.
    return {MsgIcon::Question, QStringLiteral("File Already Exists!"),
            QStringLiteral("Overwrite ") + path + QStringLiteral("?"), MsgButtons::YesNoCancel};
}

} // namespace rs::bkmsg
