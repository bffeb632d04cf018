#pragma once

#include "app/AppContext.h"
#include "app/MainMenus.h"
#include "catalogue/DataFileHost.h"
#include "catalogue/Engine.h"
#include "common/ui/HoldIt.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QLockFile;

namespace rs {

struct ProcessState;
class BrowsePanel;
class DataFileCommands;
class ListBar;
class MainToolbar;
class SortSearchBar;
class UserStore;
class frmTip;
class frmHelp;

// The catalogue program's main window and hub. It owns the engine, the three data sources, the
// grid and detail panel, the data file commands, the menus, toolbar, side bar, sort and search
// bar and status bar, and runs the start-up (Load) and shut-down (closeEvent) sequences.
//
// Construction only builds the controls; Load() runs the load sequence. Tests build the window
// over an AppContext with a temporary program folder and store, fake services and a lock path of
// their own, call Load(), and drive it through the menus' actions (found by objectName).
class frmVideoDB final : public QMainWindow, public DataFileHost {
    Q_OBJECT
public:
    explicit frmVideoDB(AppContext& ctx, QWidget* parent = nullptr);
    ~frmVideoDB() override;

    // The load sequence. False when start-up was refused (another copy is running); the caller
    // then closes the window, which saves nothing.
    bool Load();

    // DataFileHost
    void ProgInit(int full) override;
    void EnableMenus() override;
    void showHoldIt(const QString& message, bool meter) override;
    void closeHoldIt() override;
    void setBusyCursor(bool busy) override;
    void InitGrid() override;
    void FixGridCols() override;
    void clearDetails() override;
    void selectFirstRow() override;
    void focusGrid() override;
    void setFileLoadedCaption(const QString& text) override;
    void setRecordCountLabel(const QString& text) override;
    void setStatusText(const QString& text) override;
    void applyPreferredSort() override;
    void setRecentFileMenu(const QStringList& captions) override;
    void setUtilitiesTag(const QString& tag) override;

    void SetToolTips();

    // Handlers of the sort field list and the title-letter list.
    void cboSort_Click();
    void cboViewRecs_Click();
    // Handlers of the side bar and the toolbar.
    void ListBar1_ItemClick(const QString& folderKey, int index);
    void btnTBar_Click(int index);
    // The placement and display commands of the File menu.
    void mnuFileWinposMain_Click();
    void mnuFileWinposPrvu_Click();
    void mnuFileHiColor_Click();
    void mnuHelpToolTips_Click();
    void mnuHelpTip_Click();
    // Opens the help file on a topic (10 overview, 15 main menu, 20 main data form; 0 the
    // contents, -1 the index).
    void showHelpTopic(int topic);
    void mnuHelpUpdates_Click();
    void mnuHelpAbout_Click();
    // The product's update page.
    static QString updatePage();

    ProcessState& state() { return m_state; }
    AppContext& context() { return m_ctx; }
    Engine& engine() { return m_engine; }
    DataSource& data1() { return *m_data1; }
    DataSource& categories() { return *m_dcCats; }
    DataSource& mediaTypes() { return *m_dcMedia; }
    DataFileCommands& dataFiles() { return *m_files; }
    BrowsePanel* browse() const { return m_browse; }
    MainMenus& menus() { return m_menus; }
    ListBar* listBar() const { return m_listBar; }
    MainToolbar* toolbar() const { return m_toolbar; }
    SortSearchBar* sortSearch() const { return m_sortSearch; }
    HoldItHost& holdIt() { return m_holdIt; }
    UserStore& userStore() { return *m_store; }
    QString statusText() const;
    QString fileLoadedCaption() const;
    QString utilitiesTag() const;
    int lastHelpTopic() const { return m_lastHelpTopic; }
    frmHelp* helpWindow() const { return m_help; }
    int appliedViewIndex() const { return m_appliedView; }
    bool isStarting() const { return m_starting; }

    // The main window's rectangle in twips (outer frame), and placing it from twips.
    QRect geometryTwips() const;
    void setGeometryTwips(const QRect& twips);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void connectCommands();
    void onFocusChanged(QWidget* old, QWidget* now);
    void onMenuHighlighted(QAction* item);

    // Start-up pieces.
    void placeAtStartup();
    bool refuseSecondCopy();
    void autoLoad();
    void waitForSplash(int seconds);
    void closeSplash();
    void showTipAtStartup();
    void checkColorDepth();
    int colorBits() const;
    void applyHighColor();
    void fillCodedList(const QString& section, int which);
    void fillTypeLists();

    // Shut-down pieces.
    void savePlacementOnExit();
    void releaseFile();
    void CloseAllForms();

    QRect workAreaPixels() const;

    AppContext& m_ctx;
    ProcessState& m_state;
    Engine m_engine;
    DataSource* m_data1 = nullptr;
    DataSource* m_dcCats = nullptr;
    DataSource* m_dcMedia = nullptr;
    std::unique_ptr<DataFileCommands> m_files;
    std::unique_ptr<UserStore> m_store;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<frmTip> m_tip; // kept loaded once shown from the Help menu
    frmHelp* m_help = nullptr;     // the help viewer, built on first use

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
    int m_appliedView = 0;
    int m_lastHelpTopic = 0;
    bool m_reportHelpErrors = false;
};

} // namespace rs
