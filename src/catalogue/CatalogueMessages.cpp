/*
 * Composes the wording, icon and buttons of the message boxes used around data files, the title
 * editor, deletions and the list editor. The functions only build and return values; showing a box
 * and acting on the answer is up to the caller. Shared pieces keep the texts alike: engineError()
 * formats engine failures, the FileFailure functions supply number and text pairs, and info() and
 * notSaved() cover frequent layouts. Names, paths and descriptions from the caller are inserted
 * without any check, so an empty one leaves a gap in the sentence.
 */
#include "catalogue/CatalogueMessages.h"

#include "engine/Engine.h"

namespace rs::msg {

// A description "Table is locked" with number 7 would give "Table is locked: 7".
QString engineError(const EngineError& e)
{
    return e.description() + QStringLiteral(": ") + QString::number(e.number());
}

FileFailure fileNotFound() { return {53, QStringLiteral("File not found")}; }

FileFailure accessError() { return {75, QStringLiteral("Path/File access error")}; }

FileFailure pathNotFound() { return {76, QStringLiteral("Path not found")}; }

// For pathNotFound() a new file gives "Path not found" with "[#76]" on the next line, while
// opening gives "Path not found[#76]" on a single line, with no space between. The icon differs
// too.
Message defaultPathError(bool forNewFile, const FileFailure& failure)
{
    const QString code = QStringLiteral("[#") + QString::number(failure.number) + QStringLiteral("]");
    const QString title = QStringLiteral("Error accessing default path...");
    if (forNewFile)
        return {MsgIcon::Warning, title, failure.description + crlf + code, MsgButtons::Ok};
    return {MsgIcon::Information, title, failure.description + code, MsgButtons::Ok};
}

// Yes means that the caller is to change the extension and go on; nothing is renamed here.
Message invalidNewExtension(const QString& fileName)
{
    return {MsgIcon::Question, QStringLiteral("Invalid File Extension"),
            QStringLiteral("The new filename - ") + fileName + QStringLiteral(" - MUST use the '.mdb' extension.")
                + crlf + crlf
                + QStringLiteral("Do you want me to change the extension and continue with the new file creation?"),
            MsgButtons::YesNo};
}

// The path is put in capitals for display only. On a file system that tells letter cases apart the
// shown text may not be the real name, so it must not be used as a path.
Message newFileExists(const QString& path)
{
    return {MsgIcon::Question, QStringLiteral("File Already Exists"),
            QStringLiteral("The file '") + path.toUpper() + QStringLiteral("' already exists.") + crlf + crlf
                + QStringLiteral("Do you want to delete the existing file of the same name?"),
            MsgButtons::YesNo};
}

// Takes no failure from the caller: whatever stopped the deletion, the text starts with "Path/File
// access error: 75".
Message unableToDeleteExisting()
{
    const FileFailure f = accessError();
    return {MsgIcon::Information, QStringLiteral("Unable to delete existing file..."),
            f.description + QStringLiteral(": ") + QString::number(f.number) + crlf + crlf
                + QStringLiteral("Please investigate and try again."),
            MsgButtons::Ok};
}

// Unlike the messages above, this one shows the path in its own letter case. With accessError()
// the middle part reads "Error #75 - Path/File access error".
Message unableToCreate(const QString& path, const FileFailure& failure)
{
    return {MsgIcon::Critical, QStringLiteral("Error creating file..."),
            QStringLiteral("Unable to create the new file:") + crlf + path + crlf + crlf + QStringLiteral("Error #")
                + QString::number(failure.number) + QStringLiteral(" - ") + failure.description + crlf + crlf
                + QStringLiteral("Investigate error and try again. (Note: The file named 'RSstruc.rsd' ")
                + QStringLiteral("must be present in your Reelshelf folder and the folder selected ")
                + QStringLiteral("for your new file must not be marked as 'Read Only.')"),
            MsgButtons::Ok};
}

// No icon is used here or in errorDuringOpen, while errorDuringFileOpen has the critical one. The
// text is the same engineError() line in the three of them, so a change there shows in each.
Message errorCreatingNewFile(const EngineError& e)
{
    return {MsgIcon::None, QStringLiteral("Error creating new file"), engineError(e), MsgButtons::Ok};
}

Message invalidFileType(const QString& fileName)
{
    return {MsgIcon::Warning, QStringLiteral("Invalid File Type"),
            QStringLiteral("The selected file - ") + fileName
                + QStringLiteral(" - is not a Reelshelf (.mdb) file.  Please try again."),
            MsgButtons::Ok};
}

Message cannotFindFile(const QString& path)
{
    return {MsgIcon::Warning, QStringLiteral("UNABLE TO OPEN FILE"),
            QStringLiteral("Cannot find '") + path.toUpper() + QStringLiteral("'"), MsgButtons::Ok};
}

// Same text and icon as cannotFindFile; only the letter case of the window title differs.
Message unableToOpenRecent(const QString& path)
{
    return {MsgIcon::Warning, QStringLiteral("Unable to Open File"),
            QStringLiteral("Cannot find '") + path.toUpper() + QStringLiteral("'"), MsgButtons::Ok};
}

Message errorDuringOpen(const EngineError& e)
{
    return {MsgIcon::None, QStringLiteral("Error During Open"), engineError(e), MsgButtons::Ok};
}

Message errorDuringFileOpen(const EngineError& e)
{
    return {MsgIcon::Critical, QStringLiteral("* Error During File Open *"), engineError(e), MsgButtons::Ok};
}

Message fileAlreadyOpen()
{
    return {MsgIcon::Information, QStringLiteral("Information..."), QStringLiteral("That file is currently open."),
            MsgButtons::Ok};
}

// The second line of the text comes out as "#75: Path/File access error", again with a fixed
// failure and not the actual cause.
Message cannotWriteSettings()
{
    const FileFailure f = accessError();
    return {MsgIcon::Warning, QStringLiteral("Error ... please investigate"),
            QStringLiteral("Can't write to Reelshlf.ini file...") + crlf + QStringLiteral("#")
                + QString::number(f.number) + QStringLiteral(": ") + f.description,
            MsgButtons::Ok};
}

// A plain string, not a box. The two leading line breaks leave room above the words, as in
// loadingData below.
QString creatingAndLoading() { return crlf + crlf + QStringLiteral("...Creating and loading file..."); }

QString loadingData() { return crlf + crlf + QStringLiteral("...Loading Data..."); }

// ---- Title editor, deletions, list editor ----

namespace {
// These are built during static initialization, so the functions that use them must not be called
// from the initializers of globals in other source files.
const QString kPleaseNote = QStringLiteral("Please note...");
const QString kUnableToProceed = QStringLiteral("Unable to proceed...");
const QString kDataSaved = QStringLiteral("Data saved");

Message info(const QString& title, const QString& text) { return {MsgIcon::Information, title, text, MsgButtons::Ok}; }

// Common text for a failed save, used for titles and for lists alike. Number 5 and "Disk full"
// would give the line "Error #5 - Disk full"; rewording it changes both messages.
Message notSaved(int number, const QString& description)
{
    return {MsgIcon::Critical, QStringLiteral("Data was not saved..."),
            QStringLiteral("An error has occurred while saving this record:") + crlf + QStringLiteral("Error #")
                + QString::number(number) + QStringLiteral(" - ") + description + crlf + crlf
                + QStringLiteral(" Please investigate and try again."),
            MsgButtons::Ok};
}
} // namespace

// Tests a single character, so pasted text has to be passed in one character at a time. An empty
// result means accepted. The brackets are worded more softly ("should not") but are refused just
// like the others, because a message is returned for them too.
std::optional<Message> refusedCharacter(QChar c)
{
    QString text;
    switch (c.unicode()) {
    case '"': text = QStringLiteral("The double-quote character cannot be used in the text field."); break;
    case '*': text = QStringLiteral("The ' * ' character cannot be used in the text field."); break;
    case '?': text = QStringLiteral("The ' ? ' character cannot be used in the text field."); break;
    case '#': text = QStringLiteral("The ' # ' character cannot be used in the text field."); break;
    case '[': text = QStringLiteral("The ' [ ' character should not be used in the text field."); break;
    case ']': text = QStringLiteral("The ' ] ' character should not be used in the text field."); break;
    case '!': text = QStringLiteral("The ' ! ' character cannot be used in the text field."); break;
    // Letters, digits, control characters and the single quote end here and are accepted.
    default: return std::nullopt;
    }
    return info(kPleaseNote, text);
}

// The caller supplies the field names already laid out, with their own line breaks; they are
// placed under the heading line as they are.
Message requiredFieldsMissing(const QString& lines)
{
    return {MsgIcon::Warning, kUnableToProceed,
            QStringLiteral("You must complete the following REQUIRED field(s) before saving this record:") + crlf
                + lines,
            MsgButtons::Ok};
}

// The three success messages differ in what they tell the user to expect next: staying in the form
// here, going back to the main form in titleAdded, and entering another title in volumeTitleAdded.
// The caller must pick the one that fits what it does next.
Message editSaved()
{
    return info(kDataSaved, QStringLiteral("Your changes have been saved...") + crlf + crlf
                                + QStringLiteral("Click the 'Finished' button to return to the main form."));
}

Message titleAdded()
{
    return info(kDataSaved, QStringLiteral("Your new Title has been saved...") + crlf + crlf
                                + QStringLiteral("Returning to the main form."));
}

Message volumeTitleAdded()
{
    return info(kDataSaved, QStringLiteral("Your new Title has been saved...") + crlf + crlf
                                + QStringLiteral("Enter another Title for this volume or click 'Finished' to exit."));
}

Message titleNotSaved(int number, const QString& description) { return notSaved(number, description); }

Message discardEntries()
{
    return {MsgIcon::Question, QStringLiteral("Please confirm action..."),
            QStringLiteral("Are you sure you want to discard all new or modified entries?"), MsgButtons::YesNo};
}

// Has three answers, unlike discardEntries: Yes to save, No to leave without saving, and Cancel as
// a separate case that the caller has to handle.
Message editorClosing()
{
    return {MsgIcon::Question, QStringLiteral("The data form is closing..."),
            QStringLiteral("You have not saved your current entries.  Do you want to do so now?"),
            MsgButtons::YesNoCancel};
}

Message imdbNeedsTitle()
{
    return {MsgIcon::Warning, kUnableToProceed,
            QStringLiteral("The Video Title field must contain an entry before attempting to access the IMDB."),
            MsgButtons::Ok};
}

// The page address ends the text, so the user can still type it into a browser by hand.
Message browserFailed(const QString& homePage)
{
    return info(kPleaseNote, QStringLiteral("Unable to open browser or find web page...") + crlf + crlf
                                 + QStringLiteral("Please point your browser to: ") + homePage);
}

// The volume is named beside the title, which tells apart titles of the same name on different
// volumes.
Message confirmDeleteTitle(const QString& title, const QString& volume)
{
    return {MsgIcon::Question, QStringLiteral("Please confirm deletion..."),
            QStringLiteral("The current title - '") + title + QStringLiteral("' - on Volume ") + volume
                + QStringLiteral(" will be PERMANENTLY deleted.") + crlf + crlf
                + QStringLiteral("Are you SURE you want to remove this record from the file?"),
            MsgButtons::YesNo};
}

Message confirmDeleteVolume(const QString& volume)
{
    return {MsgIcon::Question, QStringLiteral("Please confirm deletion..."),
            QStringLiteral("The current Volume (# ") + volume
                + QStringLiteral(") and ALL video titles it contains will be PERMANENTLY deleted.  ")
                + QStringLiteral("This action cannot be reversed, so be sure you want to proceed before clicking "
                                 "the 'Yes' button.")
                + crlf + crlf
                + QStringLiteral("Do you want to continue with the removal of this Volume from the file?"),
            MsgButtons::YesNo};
}

Message volumeNotFound(const QString& volume)
{
    return {MsgIcon::Warning, QStringLiteral("Unable to complete action"),
            QStringLiteral("Error locating titles for Volume ") + volume + QStringLiteral("...  aborting procedure."),
            MsgButtons::Ok};
}

// The count is printed as given and not compared with the lines. A count of 3 on volume 12 reads
// "3 title(s) belonging to Volume 12 were deleted:", followed by the caller's list.
Message volumeDeleted(int count, const QString& volume, const QString& titleLines)
{
    return info(QStringLiteral("Procedure complete!"), QString::number(count)
                                                           + QStringLiteral(" title(s) belonging to Volume ") + volume
                                                           + QStringLiteral(" were deleted:") + crlf + titleLines);
}

Message deletionFailed(int number, const QString& description)
{
    return info(QStringLiteral("Record deletion failed!"),
                QStringLiteral("Unable to delete record ... please investigate error and try again.") + crlf + crlf
                    + QStringLiteral("Error #") + QString::number(number) + QStringLiteral(" - ") + description);
}

// Extends the deletionFailed message, so title, icon and error line stay the same for both. For
// volume 12 the added last line is "No title of Volume 12 was deleted.", which holds only if the
// caller has rolled the whole deletion back.
Message volumeDeletionFailed(int number, const QString& description, const QString& volume)
{
    Message m = deletionFailed(number, description);
    m.text += crlf + crlf + QStringLiteral("No title of Volume ") + volume + QStringLiteral(" was deleted.");
    return m;
}

Message itemInUse(const QString& listWord, const QString& item)
{
    // The comparison is exact: "Categories" gives "category", and any other word, even
    // "categories", gives "media".
    const QString kind = listWord == QLatin1String("Categories") ? QStringLiteral("category") : QStringLiteral("media");
    return {MsgIcon::Warning, QStringLiteral("Important notice..."),
            QStringLiteral("The %1 type named '%2' is currently IN USE by an active Title and cannot be deleted at "
                           "this time.")
                .arg(kind, item),
            MsgButtons::Ok};
}

// Uses the same text as titleNotSaved, so a failed list save also speaks of "this record".
Message listNotSaved(int number, const QString& description) { return notSaved(number, description); }

Message nothingToUndo() { return info(kPleaseNote, QStringLiteral("There are no changes to undo.")); }

Message confirmUndo()
{
    return {MsgIcon::Question, QStringLiteral("Please confirm action..."),
            QStringLiteral("Are you sure you want to discard all changes made to this list?"), MsgButtons::YesNo};
}

// Offers only Yes and No, so unlike editorClosing there is no answer that keeps the list open.
Message listClosing()
{
    return {MsgIcon::Question, QStringLiteral("Warning..."),
            QStringLiteral("You have changes that have not yet been saved...") + crlf + crlf
                + QStringLiteral("Do you want to save them before exiting?"),
            MsgButtons::YesNo};
}

// The item appears as it was passed in, between single quotes. The test for a duplicate is made by
// the caller.
Message itemAlreadyListed(const QString& item)
{
    return info(kPleaseNote, QStringLiteral("'") + item + QStringLiteral("' is already in the list."));
}

} // namespace rs::msg
