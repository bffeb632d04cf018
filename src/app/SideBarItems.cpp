/*
 * Holds the side bar's fixed contents as two tables, folders and items, and copies them into a
 * ListBar. An item is tied to its folder by the folder's key, so the tables have to agree on those
 * keys. Both tables are built on first use and live until the program ends, which keeps the
 * returned references valid.
 */
#include "app/SideBarItems.h"

#include "app/ListBar.h"

namespace rs {

const QVector<SideBarFolder>& sideBarFolders()
{
    static const QVector<SideBarFolder> folders{
        {QStringLiteral("1"), QStringLiteral("Actions")},
        {QStringLiteral("2"), QStringLiteral("Lists")},
        {QStringLiteral("3"), QStringLiteral("Preferences")},
        {QStringLiteral("4"), QStringLiteral("Reports")},
    };
    return folders;
}

const QVector<SideBarItem>& sideBarItems()
{
    // Item keys start again at 1 in each folder, so only the folder key and item key together
    // identify an entry: 2 and 1 is Edit Categories, while 3 and 1 is Startup Defaults. Code that
    // reacts to a click needs both.
    static const QVector<SideBarItem> items{
        {"1", "1", "Add New Title", Picture::AddTitle, "Add a new Title to an existing or new Volume"},
        {"1", "2", "Add New Volume", Picture::AddVolume,
         "Add a new Volume (and the Titles it contains) to your database"},
        {"1", "3", "Edit Current Title", Picture::EditTitle, "Edit the currently selected/displayed Title"},
        {"1", "4", "Delete Current\r\nTitle", Picture::DeleteTitle, "Delete the currently selected/displayed Title"},
        {"1", "5", "Delete Current\r\nVolume", Picture::DeleteVolume,
         "Delete the currently selected Volume and ALL the Titles it contains"},
        {"2", "1", "Edit Categories", Picture::ListEdit, "View/Edit your saved Category Types"},
        {"2", "2", "Edit Media Types", Picture::ListEdit, "View/Edit your saved Media Types"},
        {"3", "1", "Startup Defaults", Picture::Settings, "View/Edit the program's Startup defaults"},
        {"3", "2", "File/Printer Defaults", Picture::Settings, "View/Edit your File and Printer defaults"},
        {"3", "3", "Reports Defaults", Picture::Settings, "View/Edit your printed Reports defaults"},
        {"4", "1", "Full Listing\r\nby Titles", Picture::FullListing,
         "Preview/print a full report sorted by the Video Titles"},
        {"4", "2", "Full Listing\r\nby Star(s)", Picture::FullListing,
         "Preview/print a full report sorted by the names of the Star(s)"},
        {"4", "3", "Full Listing by\r\nVolume Number", Picture::FullListing,
         "Preview/print a full report sorted by the Volume Numbers"},
        {"4", "4", "List of Titles for\r\nIndividual Star", Picture::StarReport,
         "Preview/print a report of Titles that include the individual Star that you'll specify"},
        {"4", "5", "Currently displayed\r\nRecords Grid", Picture::GridReport,
         "Preview/print a report containing the records currently displayed in the Grid"},
        {"4", "6", "Design your own\r\ncustom report", Picture::CustomReport,
         "Preview/print a 'custom' report that you'll design in the dialog that will appear"},
    };
    return items;
}

void buildSideBar(ListBar& bar)
{
    // Clearing first lets the bar be built again without doubling its folders.
    bar.clearFolders();
    // Folders go in before the items, since each item names the folder it belongs to. Both are
    // added in table order.
    for (const SideBarFolder& f : sideBarFolders())
        bar.addFolder(f.key, f.caption);
    for (const SideBarItem& i : sideBarItems())
        bar.addItem(i.folderKey, i.key, i.caption, pictureIcon(i.picture), i.toolTip);
}

} // namespace rs
