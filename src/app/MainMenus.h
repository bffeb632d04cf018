/*
 * Holds the pointers to the main menu's parts, so that other code can tick, enable or connect them
 * without searching by name. The struct owns nothing: buildMainMenus fills it, and the Qt parents
 * of the menus delete them. Before that call the pointers are null and must not be used.
 */
#pragma once

#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace rs {

// The main window's menu tree. Each action's and each menu's objectName is its mnu… name.
struct MainMenus {
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    // Submenu of the File menu that holds the two ticks below.
    QMenu* mnuFileWinpos = nullptr;
    QAction* mnuFileWinposMain = nullptr;
    QAction* mnuFileWinposPrvu = nullptr;
    // PlacementCommands reads this tick as the current choice and copies it into the shared state
    // when it changes.
    QAction* mnuFileHiColor = nullptr;
    std::array<QAction*, 6> mnuFileMRU{}; // 0 and 5 separators, 1..4 the recent files
    QAction* mnuFileExit = nullptr;

    QMenu* mnuEdit = nullptr;
    QAction* mnuEditListCat = nullptr;
    QAction* mnuEditListMedia = nullptr;
    QAction* mnuEditPrefs = nullptr;

    QMenu* mnuRecs = nullptr;
    QAction* mnuRecsNewTitle = nullptr;
    QAction* mnuRecsNewVol = nullptr;
    QAction* mnuRecsEditTitle = nullptr;
    QAction* mnuRecsDelTitle = nullptr;
    QAction* mnuRecsDelVol = nullptr;
    // Submenu of the Records menu that holds the two filter commands below.
    QMenu* mnuRecsFilter = nullptr;
    QAction* mnuRecsFilterSet = nullptr;
    QAction* mnuRecsFilterErase = nullptr;

    QMenu* mnuRept = nullptr;
    QAction* mnuReptTitles = nullptr;
    QAction* mnuReptStars = nullptr;
    QAction* mnuReptVolume = nullptr;
    QAction* mnuReptIndivStar = nullptr;
    QAction* mnuReptGrid = nullptr;
    QAction* mnuReptCustom = nullptr;

    QMenu* mnuTools = nullptr;
    QAction* mnuToolsExport = nullptr;
    // Field order does not set menu order: on screen the import command comes before this one.
    QAction* mnuToolsBkup = nullptr;
    QAction* mnuToolsImport = nullptr;
    QMenu* mnuToolsUtil = nullptr;
    QAction* mnuToolsUtilCompact = nullptr;
    QAction* mnuToolsUtilRepair = nullptr;
    QAction* mnuToolsStats = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpWhatsThis = nullptr;
    QAction* mnuHelpTip = nullptr;
    QAction* mnuHelpOverview = nullptr;
    QAction* mnuHelpMainMenu = nullptr;
    QAction* mnuHelpDataForm = nullptr;
    QAction* mnuHelpToolTips = nullptr;
    QAction* mnuHelpUpdates = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

// Builds the whole tree into bar, with captions, shortcuts, ticks and separators.
void buildMainMenus(QMenuBar* bar, MainMenus& m);

} // namespace rs
