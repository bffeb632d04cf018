#pragma once

// The main window routes; the subsystems' command classes do the work.
//
// Adding a command class (say EditCommands in src/catalogue/, ReportCommands in src/reports/):
//  1. Write it in its subsystem's folder. It takes what it works on (ProcessState, Services,
//     Engine, the data sources) and the window's roles it needs, never the window itself:
//       BusyIndicator  (common/BusyIndicator.h)  hourglass and the please-wait box
//       BrowseViewHost (browse/BrowseViewHost.h) grid, detail panel, BrowseView and count label
//       WindowFrame    (common/WindowFrame.h)    ProgInit, EnableMenus, captions, status bar,
//                                                recent-files entries
//     A command that changes Data1's record source does it through RecordSourceSwitch
//     (browse/), and writes the count label by showing a BrowseView. Its message texts go into
//     its subsystem's ...Messages.h; its modal windows through services.dialogs->run().
//  2. Hold it here in a std::unique_ptr beside the others, with an accessor for the tests.
//  3. Create it in createCommands() and connect its menu items, toolbar buttons and side-bar
//     entries in connectCommands(), in the block of its subsystem (frmVideoDB.cpp). The side bar
//     and toolbar trigger the menu actions, so a menu connection covers them too.
//  4. Enabling rules go into MenuRules (menuFlagsFor) and are applied in EnableMenus().
// A role the window does not offer yet is added as a new small interface the window implements,
// not as methods on an existing one.

#include "app/AppContext.h"
#include "app/MainMenus.h"
#include "browse/BrowseView.h"
#include "browse/BrowseViewHost.h"
#include "browse/SearchControls.h"
#include "commands/EditCommands.h"
#include "common/BusyIndicator.h"
#include "common/WindowFrame.h"
#include "common/ui/HoldIt.h"
#include "engine/Engine.h"
#include "maintenance/UtilitiesMenuHost.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QLockFile;

namespace rs {

struct ProcessState;
class BrowseCommands;
class BrowsePanel;
class DataFileCommands;
class EditorWindowsUi;
class BackupLauncher;
class ExportCommands;
class FilterCommands;
class SearchCommands;
class HelpCommands;
class ImportCommands;
class MaintenanceCommands;
class ListBar;
class MainToolbar;
class PlacementCommands;
class ReportsHost;
class PrefsCommands;
class SortSearchBar;
class UserStore;
class frmHelp;

// The catalogue program's main window: it owns the engine, the three data sources and the
// controls (menus, toolbar, side bar, sort and search bar, grid and detail panel, status bar),
// routes every action to a command object, and runs the start-up (Load) and shut-down
// (closeEvent) sequences.
//
// Construction only builds the controls and the commands; Load() runs the load sequence. Tests
// build the window over an AppContext with a temporary program folder and store, fake services
// and a lock path of their own, call Load(), and drive it through the menus' actions (found by
// objectName).
class frmVideoDB final : public QMainWindow,
                         public BusyIndicator,
                         public BrowseViewHost,
                         public WindowFrame,
                         public EditViewHost,
                         public UtilitiesMenuHost,
                         public GridCursor {
    Q_OBJECT
public:
    explicit frmVideoDB(AppContext& ctx, QWidget* parent = nullptr);
    ~frmVideoDB() override;

    // The load sequence. False when start-up was refused (another copy is running); the caller
    // then closes the window, which saves nothing.
    bool Load();

    // WindowFrame
    void ProgInit(int full) override;
    void EnableMenus() override;
    void setFileLoadedCaption(const QString& text) override;
    void setStatusText(const QString& text) override;
    void setRecentFileMenu(const QStringList& captions) override;
    void setUtilitiesTag(const QString& tag) override;

    // BusyIndicator
    void setBusyCursor(bool busy) override;
    void showHoldIt(const QString& message, bool meter) override;
    void closeHoldIt() override;

    // BrowseViewHost
    void InitGrid() override;
    void FixGridCols() override;
    void clearDetails() override;
    void selectFirstRow() override;
    void focusGrid() override;
    const BrowseView& view() const override { return m_view; }
    void showView(const BrowseView& view) override;
    int gridCurrentRow() const override;
    void setGridRows(int rows) override;
    void setGridCurrentRow(int row) override;
    void applyPreferredSort() override;

    // EditViewHost (frmVideoDBEditing.cpp)
    QString detailText(int index) override;
    void reloadGridRows(int count) override;
    void showGridRow(int row) override;
    void setGridRepaint(bool on) override;
    void typeListReloaded(const QString& listWord) override;

    // GridCursor
    void showFoundRow(int row) override;
    int gridRowCount() const override;

    void SetToolTips();
    void mnuHelpToolTips_Click();
    // Routing of the side bar and the toolbar to the menu actions.
    void ListBar1_ItemClick(const QString& folderKey, int index);
    void btnTBar_Click(int index);

    // The command objects.
    DataFileCommands& dataFiles() { return *m_files; }
    BrowseCommands& browseCommands() { return *m_browseCommands; }
    SearchCommands& search() { return *m_search; }
    FilterCommands& filter() { return *m_filter; }
    ExportCommands& exportCommands() { return *m_export; }
    HelpCommands& help() { return *m_helpCommands; }
    PlacementCommands& placement() { return *m_placement; }
    EditCommands& edits() { return *m_edits; }
    ImportCommands& importCommands() { return *m_import; }
    ReportsHost& reports() { return *m_reports; }
    MaintenanceCommands& maintenance() { return *m_maintenance; }
    PrefsCommands& prefsCommands() { return *m_prefs; }

    ProcessState& state() { return m_state; }
    AppContext& context() { return m_ctx; }
    Engine& engine() { return m_engine; }
    DataSource& data1() { return *m_data1; }
    DataSource& categories() { return *m_dcCats; }
    DataSource& mediaTypes() { return *m_dcMedia; }
    BrowsePanel* browse() const { return m_browse; }
    MainMenus& menus() { return m_menus; }
    ListBar* listBar() const { return m_listBar; }
    MainToolbar* toolbar() const { return m_toolbar; }
    SortSearchBar* sortSearch() const { return m_sortSearch; }
    HoldItHost& holdIt() { return m_holdIt; }
    UserStore& userStore() { return *m_store; }
    QString statusText() const;
    QString fileLoadedCaption() const;
    // UtilitiesMenuHost
    QString utilitiesTag() const override;
    void bringToFront() override;
    int lastHelpTopic() const;
    frmHelp* helpWindow() const;
    int appliedViewIndex() const { return m_view.letterIndex(); }
    bool isStarting() const { return m_starting; }

    // The main window's rectangle in twips (outer frame), and placing it from twips.
    QRect geometryTwips() const;
    void setGeometryTwips(const QRect& twips);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void createCommands();
    void connectCommands();
    void onFocusChanged(QWidget* old, QWidget* now);
    void onMenuHighlighted(QAction* item);
    void applyHighColor(bool on);

    // Start-up pieces.
    bool refuseSecondCopy();
    void autoLoad();
    void waitForSplash(int seconds);
    void closeSplash();
    // The sort and search lists from the settings file, the preferred entries selected.
    void fillSortAndSearchLists();
    void fillCodedList(const QString& section, int which);
    void fillTypeLists();

    // Shut-down pieces.
    void releaseFile();
    void CloseAllForms();

    AppContext& m_ctx;
    ProcessState& m_state;
    Engine m_engine;
    DataSource* m_data1 = nullptr;
    DataSource* m_dcCats = nullptr;
    DataSource* m_dcMedia = nullptr;
    std::unique_ptr<UserStore> m_store;
    std::unique_ptr<QLockFile> m_lock;
    BrowseView m_view = BrowseView::noFile();

    // Command objects, one per subsystem (see the top of this file).
    std::unique_ptr<DataFileCommands> m_files;
    std::unique_ptr<BrowseCommands> m_browseCommands;
    std::unique_ptr<SearchCommands> m_search;
    std::unique_ptr<FilterCommands> m_filter;
    std::unique_ptr<ExportCommands> m_export;
    std::unique_ptr<HelpCommands> m_helpCommands;
    std::unique_ptr<BackupLauncher> m_backupLauncher;
    std::unique_ptr<PlacementCommands> m_placement;
    std::unique_ptr<EditorWindowsUi> m_editWindows;
    std::unique_ptr<EditCommands> m_edits;
    std::unique_ptr<ImportCommands> m_import;
    std::unique_ptr<ReportsHost> m_reports;
    std::unique_ptr<MaintenanceCommands> m_maintenance;
    std::unique_ptr<PrefsCommands> m_prefs;

    MainMenus m_menus;
    MainToolbar* m_toolbar = nullptr;
    SortSearchBar* m_sortSearch = nullptr;
    ListBar* m_listBar = nullptr;
    BrowsePanel* m_browse = nullptr;
    QLabel* m_statusLabel = nullptr;
    HoldItHost m_holdIt;

    bool m_starting = false;
    bool m_exiting = false;
    bool m_cursorBusy = false;
};

} // namespace rs
