/*
 * Builds the main window's menu bar and hands back a pointer to each menu and command through the
 * caller's MainMenus. Four small helpers create a menu, a command, a tickable command or a
 * separator, and buildMainMenus calls them from left to right and top to bottom, because each call
 * appends at the end. No command is connected to a handler here; that is left to whoever holds the
 * pointers. The captions also serve as lookup keys in menuHint, so a caption changed here must be
 * changed there too.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace rs {

namespace {

// Creates a menu owned by parent but does not show it anywhere: the caller still has to pass it to
// addMenu on the bar or on the enclosing menu, and the moment of that call fixes its position.
QMenu* menu(QWidget* parent, const char* name, const char* caption)
{
    auto* m = new QMenu(QString::fromUtf8(caption), parent);
    m->setObjectName(QString::fromLatin1(name));
    // The entry that opens a menu is a separate QAction object, so it gets the same name in order
    // to be found by name as well.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// Appends a command to the menu, which owns the new action. With a null shortcut the action keeps
// none, and its text then has no tab and key part when menuHint looks it up.
QAction* item(QMenu* in, const char* name, const char* caption, const char* shortcut = nullptr)
{
    QAction* a = in->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return a;
}

// Goes through item without a shortcut, then makes the action checkable before ticking it, since
// QAction shows a tick only on a checkable action.
QAction* tick(QMenu* in, const char* name, const char* caption, bool ticked = false)
{
    QAction* a = item(in, name, caption);
    a->setCheckable(true);
    a->setChecked(ticked);
    return a;
}

// The name is optional because most separators are never looked up again; without one the object
// name stays empty.
void separator(QMenu* in, const char* name = nullptr)
{
    QAction* s = in->addSeparator();
    if (name)
        s->setObjectName(QString::fromLatin1(name));
}

} // namespace

// Expects to be called once for a given bar, since a second call would append a second set of
// menus and overwrite the pointers in m. The bar owns the top menus and those own their submenus,
// so the pointers in m are valid only as long as the bar lives.
void buildMainMenus(QMenuBar* bar, MainMenus& m)
{
    m.mnuFile = menu(bar, "mnuFile", "&File");
    m.mnuFileNew = item(m.mnuFile, "mnuFileNew", "&New file...", "Ctrl+N");
    m.mnuFileOpen = item(m.mnuFile, "mnuFileOpen", "&Open file...", "Ctrl+O");
    m.mnuFileClose = item(m.mnuFile, "mnuFileClose", "&Close file");
    separator(m.mnuFile);
    m.mnuFileWinpos = menu(m.mnuFile, "mnuFileWinpos", "Remember &window position/size");
    // The submenu is attached before the high-color tick is created, which keeps it above that
    // tick in the File menu.
    m.mnuFile->addMenu(m.mnuFileWinpos);
    m.mnuFileWinposMain = tick(m.mnuFileWinpos, "mnuFileWinposMain", "&Main window");
    m.mnuFileWinposPrvu = tick(m.mnuFileWinpos, "mnuFileWinposPrvu", "&Print Preview window");
    // Starts ticked, but PlacementCommands::placeAtStartup later replaces this with the stored
    // choice.
    m.mnuFileHiColor = tick(m.mnuFile, "mnuFileHiColor", "&Use high-color display settings", true);
    // Reserves six places above Exit for the recent files: i = 0 and 5 become separators, 1 to 4
    // commands with empty text. Making them now fixes their position, so filling the list later
    // needs only a text and a visible flag.
    for (int i = 0; i < 6; ++i) {
        QAction* a = nullptr;
        if (i == 0 || i == 5) {
            a = m.mnuFile->addSeparator();
        } else {
            a = m.mnuFile->addAction(QString());
        }
        a->setObjectName(QStringLiteral("mnuFileMRU_%1").arg(i));
        // Only the first separator shows at first, so with no recent files a single line stands
        // between the high-color tick and Exit.
        a->setVisible(i == 0);
        m.mnuFileMRU[static_cast<size_t>(i)] = a;
    }
    m.mnuFileExit = item(m.mnuFile, "mnuFileExit", "E&xit", "Ctrl+X");
    bar->addMenu(m.mnuFile);

    m.mnuEdit = menu(bar, "mnuEdit", "&Edit");
    m.mnuEditListCat = item(m.mnuEdit, "mnuEditListCat", "&Category Types list...");
    m.mnuEditListMedia = item(m.mnuEdit, "mnuEditListMedia", "&Media Types list...");
    separator(m.mnuEdit);
    m.mnuEditPrefs = item(m.mnuEdit, "mnuEditPrefs", "P&references...");
    bar->addMenu(m.mnuEdit);

    m.mnuRecs = menu(bar, "mnuRecs", "&Records");
    m.mnuRecsNewTitle = item(m.mnuRecs, "mnuRecsNewTitle", "&Add new Title...");
    m.mnuRecsNewVol = item(m.mnuRecs, "mnuRecsNewVol", "Add &new Volume...");
    separator(m.mnuRecs);
    m.mnuRecsEditTitle = item(m.mnuRecs, "mnuRecsEditTitle", "&Edit current Title...");
    separator(m.mnuRecs);
    m.mnuRecsDelTitle = item(m.mnuRecs, "mnuRecsDelTitle", "&Delete current Title...");
    m.mnuRecsDelVol = item(m.mnuRecs, "mnuRecsDelVol", "Delete current &Volume...");
    separator(m.mnuRecs);
    m.mnuRecsFilter = menu(m.mnuRecs, "mnuRecsFilter", "&Custom records filter");
    m.mnuRecs->addMenu(m.mnuRecsFilter);
    m.mnuRecsFilterSet = item(m.mnuRecsFilter, "mnuRecsFilterSet", "&Set up custom filter...");
    m.mnuRecsFilterErase = item(m.mnuRecsFilter, "mnuRecsFilterErase", "&Erase existing filter");
    // Starts disabled because no filter exists yet when the menus are built.
    m.mnuRecsFilterErase->setEnabled(false);
    bar->addMenu(m.mnuRecs);

    m.mnuRept = menu(bar, "mnuRept", "Re&ports");
    m.mnuReptTitles = item(m.mnuRept, "mnuReptTitles", "Full listing by &Titles");
    m.mnuReptStars = item(m.mnuRept, "mnuReptStars", "Full listing by &Star(s)");
    m.mnuReptVolume = item(m.mnuRept, "mnuReptVolume", "Full listing by &Volume No.");
    separator(m.mnuRept);
    m.mnuReptIndivStar = item(m.mnuRept, "mnuReptIndivStar", "List of titles for &Individual Star...");
    separator(m.mnuRept);
    m.mnuReptGrid = item(m.mnuRept, "mnuReptGrid", "Currently displayed records &Grid");
    m.mnuReptCustom = item(m.mnuRept, "mnuReptCustom", "&Custom report...");
    bar->addMenu(m.mnuRept);

    m.mnuTools = menu(bar, "mnuTools", "&Tools");
    m.mnuToolsExport = item(m.mnuTools, "mnuToolsExport", "E&xport 'Browse' grid to text file...");
    m.mnuToolsImport = item(m.mnuTools, "mnuToolsImport", "&Import titles from a file...");
    separator(m.mnuTools);
    m.mnuToolsBkup = item(m.mnuTools, "mnuToolsBkup", "&Backup/Restore data files...");
    separator(m.mnuTools);
    m.mnuToolsUtil = menu(m.mnuTools, "mnuToolsUtil", "&Database utilities");
    // Attached before the statistics command is added, so the submenu comes above it.
    m.mnuTools->addMenu(m.mnuToolsUtil);
    m.mnuToolsUtilCompact = item(m.mnuToolsUtil, "mnuToolsUtilCompact", "&Compact a data file...");
    m.mnuToolsUtilRepair = item(m.mnuToolsUtil, "mnuToolsUtilRepair", "&Repair a corrupt data file...");
    m.mnuToolsStats = item(m.mnuTools, "mnuToolsStats", "&File statistics...");
    bar->addMenu(m.mnuTools);

    m.mnuHelp = menu(bar, "mnuHelp", "&Help");
    m.mnuHelpContents = item(m.mnuHelp, "mnuHelpContents", "&Contents");
    m.mnuHelpIndex = item(m.mnuHelp, "mnuHelpIndex", "&Index");
    m.mnuHelpWhatsThis = item(m.mnuHelp, "mnuHelpWhatsThis", "&What's This Help");
    m.mnuHelpTip = item(m.mnuHelp, "mnuHelpTip", "Tip &of the Day...");
    separator(m.mnuHelp);
    m.mnuHelpOverview = item(m.mnuHelp, "mnuHelpOverview", "&Program Overview");
    m.mnuHelpMainMenu = item(m.mnuHelp, "mnuHelpMainMenu", "Main &Menu help");
    m.mnuHelpDataForm = item(m.mnuHelp, "mnuHelpDataForm", "Main &Data Form help");
    separator(m.mnuHelp);
    m.mnuHelpToolTips = tick(m.mnuHelp, "mnuHelpToolTips", "Show &Tool Tips");
    separator(m.mnuHelp);
    m.mnuHelpUpdates = item(m.mnuHelp, "mnuHelpUpdates", "Check internet for &updates...");
    m.mnuHelpAbout = item(m.mnuHelp, "mnuHelpAbout", "&About Reelshelf...");
    bar->addMenu(m.mnuHelp);
}

} // namespace rs
