/*
 * Builds the texts of the report messages as Message values: icon, title, text and, where given,
 * the buttons. Nothing is shown and nothing is decided here; the caller passes the value to its
 * prompt and acts on the answer. Variable parts such as names, kinds and numbers are joined in
 * just as they are handed over, so the caller prepares them for display.
 */
#include "reports/ReportMessages.h"

namespace rs::msg {

// pageFrame() shows this when the engine reports an error for the font name, then carries on in
// Arial. The text quotes two button captions, which must change with the buttons.
Message fontNotFound()
{
    return {MsgIcon::Warning, QStringLiteral("SELECTED FONT NOT FOUND"),
            QStringLiteral("Currently selected font not found for your printer!") + crlf + crlf
                + QStringLiteral("Please select the 'Font setup...' button to choose a new font to be used with the "
                                 "currently selected printer ")
                + QStringLiteral("or select a different printer using the 'Printer setup...' button."),
            MsgButtons::Ok};
}

} // namespace rs::msg

namespace rs::reportmsg {

namespace {
// One title for the messages that turn a command down, so an edit here changes them together.
const QString unableToProceed = QStringLiteral("Unable to proceed...");
const QString pleaseNote = QStringLiteral("Please note...");
} // namespace

Message noActiveRecords()
{
    return {MsgIcon::Warning, unableToProceed, QStringLiteral("There are no active records in file.")};
}

Message noDisplayedRecords()
{
    return {MsgIcon::Warning, unableToProceed, QStringLiteral("There are no displayed records to print.")};
}

// The description comes before the number: "Disk error" and 57 end the text with "Disk error: 57".
// saveError() puts them the other way round.
Message countFailed(int number, const QString& description)
{
    return {MsgIcon::Critical, unableToProceed,
            QStringLiteral("The records for this report could not be read.") + crlf + crlf + description
                + QStringLiteral(": ") + QString::number(number)};
}

// Codes 3, 4 and 6 share a text that leaves the number out. Code 5 reads "... printer [5] ...", so
// an unexpected code can be passed on by the user.
Message printerUnavailable(int code)
{
    const QString text =
        code == 3 || code == 4 || code == 6
            ? QStringLiteral(
                "Windows reports the currently selected printer is unavailable ... please investigate and try again.")
            : QStringLiteral("Unexpected error received from the currently selected printer [") + QString::number(code)
                  + QStringLiteral("] ... please investigate and try again.");
    return {MsgIcon::Information, QStringLiteral("Unable to access the printer"), text};
}

Message fontNotSupported()
{
    return {MsgIcon::Critical, QStringLiteral("Font error..."),
            QStringLiteral("The selected font is not supported by your printer!") + crlf + crlf
                + QStringLiteral("Please choose another font to be used with the currently selected printer ")
                + QStringLiteral("or select a different printer.")};
}

// This message and the next two only announce what will be used instead; the caller has to switch
// the setting itself.
Message noCollation()
{
    return {MsgIcon::Information, pleaseNote,
            QStringLiteral("The selected printer does not support collation ... normal printing will be used.")};
}

Message noTwoSided()
{
    return {MsgIcon::Information, pleaseNote,
            QStringLiteral(
                "The selected printer does not support two-sided printing ... single-sided printing will be used.")};
}

Message noCopies()
{
    return {MsgIcon::Information, pleaseNote,
            QStringLiteral(
                "The selected printer does not support multiple copies ... single copy printing will be used.")};
}

// "list" and "RTF" give "list is not a valid RTF filename."
Message notValidExportName(const QString& name, const QString& kind)
{
    return {MsgIcon::Warning, unableToProceed,
            name + QStringLiteral(" is not a valid ") + kind + QStringLiteral(" filename.")};
}

// The kind stands in quotes as the extension itself, so it has to read well there.
Message wrongExtension(const QString& kind)
{
    return {MsgIcon::Warning, QStringLiteral("ILLEGAL FILE NAME"),
            QStringLiteral("File should be saved with the '") + kind + QStringLiteral("' extension.")};
}

// States the save as done, so it belongs after a successful write. The answer only decides whether
// the file is opened.
Message exportSaved(const QString& name, const QString& kind)
{
    return {MsgIcon::Question, QStringLiteral("File export complete!"),
            QStringLiteral("Your file has been saved as:") + crlf + name + crlf + crlf
                + QStringLiteral("Do you want to open this file with your 'default' ") + kind
                + QStringLiteral(" files application now?"),
            MsgButtons::YesNo};
}

// The reason forms the last paragraph; an empty one leaves the text ending in blank lines.
Message exportFailed(const QString& name, const QString& reason)
{
    return {MsgIcon::Critical, QStringLiteral("Error During Save"),
            QStringLiteral("The report could not be saved as:") + crlf + name + crlf + crlf + reason};
}

// Has to be asked before the file is opened for writing, while No can still keep the old contents.
Message replaceExisting(const QString& name)
{
    return {MsgIcon::Warning, QStringLiteral("Confirm Save As"),
            name + QStringLiteral(" already exists.") + crlf + QStringLiteral("Do you want to replace it?"),
            MsgButtons::YesNo};
}

// Number first: 57 and "Disk error" read "57: Disk error".
Message saveError(int number, const QString& description)
{
    return {MsgIcon::Critical, QStringLiteral("Error During Save"),
            QString::number(number) + QStringLiteral(": ") + description};
}

// The page count is the upper limit named in the text: 12 pages read "between 1 and 12".
Message gotoRange(int pages)
{
    return {MsgIcon::Warning, QStringLiteral("Sorry!"),
            QStringLiteral("You must enter a value between 1 and ") + QString::number(pages)};
}

// The caller's caption becomes the box title; the text is fixed.
Message helpMissing(const QString& caption)
{
    return {MsgIcon::Information, caption, QStringLiteral("Unable to display help... the Help file was not found.")};
}

// Icon and title are filled in for any key, so a caller that wants to know whether a key is
// refused must test the text for being empty.
Message selectionCharacterRefused(QChar key)
{
    QString text;
    switch (key.unicode()) {
    case '\'':
        text = QStringLiteral("The single quote (or apostrophe) character cannot be used in the selection text.");
        break;
    case '"': text = QStringLiteral("The double-quote character cannot be used in the selection text."); break;
    case '*':
    case '?':
    case '#':
    case '[':
    // These five keys share one sentence with the key put in: "The ' * ' character ...". The two
    // quote marks are named in words above, as they would be hard to read between quotes.
    case '!': text = QStringLiteral("The ' %1 ' character cannot be used in the selection text.").arg(key); break;
    default: break;
    }
    return {MsgIcon::Information, pleaseNote, text};
}

Message criteriaLineOneIncomplete()
{
    return {MsgIcon::Information, unableToProceed,
            QStringLiteral("At the very least you must complete all necessary fields in the ")
                + QStringLiteral("selection criteria line #1.")};
}

Message noFieldsMarked()
{
    return {MsgIcon::Warning, QStringLiteral("Selections are not complete..."),
            QStringLiteral("You haven't marked ANY of the fields for inclusion in this report!")};
}

// Same title as noFieldsMarked(), but worded for a choice already made and asking for another try.
Message noFieldsMarkedTryAgain()
{
    return {MsgIcon::Warning, QStringLiteral("Selections are not complete..."),
            QStringLiteral("You didn't mark ANY of the fields for inclusion in this report!") + crlf + crlf
                + QStringLiteral("Please try again.")};
}

Message noValidCriteria()
{
    return {MsgIcon::Information, unableToProceed, QStringLiteral("There is no valid search criteria entered.")};
}

// For a search that ran and found nothing; noValidCriteria() is for one that cannot start.
Message noMatchingRecords()
{
    return {MsgIcon::Warning, pleaseNote, QStringLiteral("No records were found matching your selection criteria.")};
}

Message starTextRequired()
{
    return {MsgIcon::Critical, QStringLiteral("Incomplete data..."),
            QStringLiteral("The 'search' text field must be completed!")};
}

} // namespace rs::reportmsg
