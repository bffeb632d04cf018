/*
 * Turns the text of a highlighted menu item into the sentence shown in the status bar. A fixed
 * table maps item texts to hints, and a text that is not in the table gets the grid's help text
 * instead. The keys repeat the captions and shortcuts that buildMainMenus sets, so the two lists
 * have to be changed together. A mismatch raises no error; the item merely shows the general text.
 */
#include "app/MenuHints.h"

#include "app/AppMessages.h"

#include <QHash>

namespace rs {

// The match is exact, including case, the ampersand, the dots and the tab before a shortcut. For
// example, "&Open file..." followed by a tab and "Ctrl+O" finds its hint, while "&Open file..."
// alone falls back to the grid help. Submenu titles such as "&Database utilities" have no entry
// and fall back too, as does an empty text.
QString menuHint(const QString& itemText)
{
    // Built on the first call and kept for later ones, so highlighting an item costs one hash
    // lookup. A new key must be at most 64 characters long, because the text is cut to that length
    // before the lookup and a longer key could never match. An item with a shortcut needs the tab
    // and the shortcut in its key, written just as the menu shows them.
    static const QHash<QString, QString> hints{
        {"&New file...\tCtrl+N", "Close any open file and create a new Reelshelf data file"},
        {"&Open file...\tCtrl+O", "Open an existing Reelshelf data file"},
        {"&Close file", "Close the currently open data file"},
        {"&Main window", "Mark to remember this window's position and size"},
        {"&Print Preview window", "Mark to remember the Print Preview window's position and size"},
        {"&Use high-color display settings",
         "Unmark to use a low-color display setting (usually needed only for a 256 color display)"},
        {"E&xit\tCtrl+X", "Close and exit this program"},
        {"&Category Types list...", "View/Modify the Category Types used by the program"},
        {"&Media Types list...", "View/Modify the Media Types used by the program"},
        {"P&references...", "View/Select your program 'defaults'"},
        {"&Add new Title...", "Add a new Video Title to an existing or new Volume"},
        {"Add &new Volume...", "Add a new Volume (and the Titles it contains) to your database"},
        {"&Edit current Title...", "Edit the currently selected/displayed Video Title"},
        {"&Delete current Title...", "Delete the currently selected/displayed Video Title"},
        {"Delete current &Volume...", "Delete the currently selected Volume and ALL the Titles it contains"},
        {"&Set up custom filter...", "Design a custom 'filter' to display only matching records in the data grid"},
        {"&Erase existing filter", "Erase the custom filter in effect and display all records in the data grid"},
        {"Full listing by &Titles", "Preview/print a full report sorted by the Video Titles"},
        {"Full listing by &Star(s)", "Preview/print a full report sorted by the names of the Star(s)"},
        {"Full listing by &Volume No.", "Preview/print a full report sorted by the Volume Numbers"},
        {"List of titles for &Individual Star...",
         "Preview/print a report of Titles that include the individual Star that you'll specify"},
        {"Currently displayed records &Grid",
         "Preview/print a report containing the records currently displayed in the Grid"},
        {"&Custom report...", "Preview/print a 'custom' report that you'll design in the dialog that will appear"},
        {"E&xport 'Browse' grid to text file...",
         "Export the currently displayed data grid to a 'Comma Separated Values' text file"},
        {"&Import titles from a file...",
         "Add titles from a spreadsheet (CSV) file or another collection program's file to this data file"},
        {"&Backup/Restore data files...", "Backup or restore your Reelshelf data files"},
        {"&Compact a data file...", "Pack the data file, reducing fragmentation and regaining wasted space"},
        {"&Repair a corrupt data file...", "Attempt to repair any problems present in a Reelshelf data file"},
        {"&File statistics...", "View the statistics for the currently opened data file"},
        {"&Contents", "Display the Help file's contents"},
        {"&Index", "Search the Help file for a keyword"},
        {"&What's This Help", "Display pop-up help for the next field/control clicked"},
        {"Tip &of the Day...", "Display the \"Tip of the Day\" window"},
        {"&Program Overview", "Display the Program Overview help topic"},
        {"Main &Menu help", "Display the Main Menu's help topic"},
        {"Main &Data Form help", "Display the main Data Form's help topic"},
        {"Show &Tool Tips", "Mark to show 'fly-over' Tool Tips help"},
        {"Check internet for &updates...", "Check the Internet for latest version and upgrade patches"},
        {"&About Reelshelf...", "Show the program's version and information about your system"},
    };
    // The platform reads at most 64 characters of an item's text.
    return hints.value(itemText.left(64), msg::gridHelp);
}

} // namespace rs
