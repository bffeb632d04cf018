/*
 * Builds the browse tools' message boxes as values: icon, title, text and, for a question, the
 * buttons. Nothing is shown or stored here; the caller hands the result to the prompt, so the
 * functions can be called in any order. The export commands go on after the two yes/no questions
 * only when the answer is Yes.
 */
#include "browse/BrowseMessages.h"

namespace rs::msg {

namespace {
const QString kUnable = QStringLiteral("Unable to proceed...");
const QString kPleaseNote = QStringLiteral("Please note...");
} // namespace

QString gridHelpText() { return QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid"); }

// A key outside the switch still gets an icon and a title; the empty text is what tells the caller
// that the key is not refused.
Message refusedSearchCharacter(QChar key)
{
    QString text;
    switch (key.unicode()) {
    case '\'':
        text = QStringLiteral("The single quote (or apostrophe) character cannot be used in the search text.");
        break;
    case '"': text = QStringLiteral("The double-quote character cannot be used in the search text."); break;
    // These six share one text with the key filled in: '*' gives "The ' * ' character cannot be
    // used in the search text."
    case '*':
    case '?':
    case '#':
    case '[':
    case ']':
    case '!': text = QStringLiteral("The ' %1 ' character cannot be used in the search text.").arg(key); break;
    default: break;
    }
    return {MsgIcon::Information, kPleaseNote, text};
}

Message noSearchCriteria()
{
    return {MsgIcon::Warning, kUnable, QStringLiteral("No search criteria has been entered.")};
}

Message searchNotFound(bool findNext)
{
    // The blank after "more" belongs to that word, so both forms have single spaces: "No more
    // records found" and "No records found".
    return {MsgIcon::Information, QStringLiteral("Not Found"),
            QStringLiteral("No ") + (findNext ? QStringLiteral("more ") : QString())
                + QStringLiteral("records found matching your current search criteria.")};
}

Message notEnoughRecordsToFilter()
{
    return {MsgIcon::Warning, kUnable, QStringLiteral("There are not enough records in this file to filter.")};
}

Message noFilterConditionsCurrentlySet()
{
    // Differs from noFilterConditionsSet() in icon as well as wording, so the two are not
    // interchangeable.
    return {MsgIcon::Information, kUnable, QStringLiteral("There are no filter conditions currently set.")};
}

Message noFilterConditionsSet()
{
    return {MsgIcon::Warning, kUnable, QStringLiteral("There are no filter conditions set.")};
}

Message noRecordsMatchFilter(const QString& statement)
{
    // The statement is joined with +, so a percent sign in it is not read as a place marker. It
    // gets a line of its own, with an empty line after it.
    return {MsgIcon::Warning, kPleaseNote,
            QStringLiteral("No records match the custom filter you entered:") + crlf + statement + crlf + crlf
                + QStringLiteral("Returning to 'Show all records' view...")};
}

Message confirmBlankGridExport()
{
    return {MsgIcon::Question, QStringLiteral("Please confirm action..."),
            QStringLiteral("There are no records currently displayed in the grid ... ") + crlf + crlf
                + QStringLiteral("Do you really want to export the blank grid?"),
            MsgButtons::YesNo};
}

Message illegalExportName()
{
    // ExportGrid() shows this and then opens the file dialog again.
    return {MsgIcon::Warning, QStringLiteral("ILLEGAL FILE NAME"),
            QStringLiteral("Files should be saved with the '.TXT' extension.")};
}

Message exportReplaceFile(const QString& path)
{
    return {MsgIcon::Warning, QStringLiteral("Export values to File"),
            path + QStringLiteral(" already exists.") + crlf + QStringLiteral("Do you want to replace it?"),
            MsgButtons::YesNo};
}

Message exportComplete(const QString& path)
{
    // The path appears as passed in; ExportGrid() converts it to native separators first.
    return {MsgIcon::Information, QStringLiteral("File export complete!"),
            QStringLiteral("The 'Browse Records' data has been exported to the file:") + crlf + path + crlf + crlf
                + QStringLiteral("This comma-delimited file (sometimes called a CSV - comma separated values - file) ")
                + QStringLiteral(
                    "can be opened by or imported into a spreadsheet, word processor, or other applications.  ")
                + QStringLiteral(
                    "[The first row of the file contains the field names to be used as 'column headers.']")};
}

Message exportFailed(int number, const QString& description)
{
    // The number comes first, as in "76: Path not found (...)"; viewFailed() puts it last.
    return {MsgIcon::None, QStringLiteral("Error During File Export"),
            QString::number(number) + QStringLiteral(": ") + description};
}

Message fileStatistics(const QString& path, int titles, int categories, int media)
{
    // The leading blanks and tabs line up labels and numbers, so a changed label needs its padding
    // adjusted. A count that could not be read arrives as 0.
    return {MsgIcon::Information, QStringLiteral("Statistics for ") + path + QStringLiteral("..."),
            QStringLiteral("Total records in each table:") + crlf + crlf + QStringLiteral("        Video Titles:\t")
                + QString::number(titles) + crlf + QStringLiteral("Category Types:\t") + QString::number(categories)
                + crlf + QStringLiteral("      Media Types:\t") + QString::number(media) + crlf};
}

Message viewFailed(int number, const QString& description)
{
    return {MsgIcon::Critical, QStringLiteral("Error Changing View..."),
            description + QStringLiteral(": ") + QString::number(number), MsgButtons::Ok};
}

} // namespace rs::msg
