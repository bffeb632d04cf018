// The main window's life: the load sequence, ProgInit and the unload sequence.
#include "app/frmVideoDB.h"

#include "app/AppMessages.h"
#include "app/HelpCommands.h"
#include "app/ListBar.h"
#include "app/PlacementCommands.h"
#include "app/SideBarItems.h"
#include "app/SplashWait.h"
#include "app/frmSplash.h"
#include "browse/BrowseCommands.h"
#include "browse/ViewRules.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "catalogue/CatalogueMessages.h"
#include "commands/DataFileCommands.h"
#include "common/BusyScope.h"
#include "common/Clock.h"
#include "common/Platform.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/VbConvert.h"
#include "settings/IniFile.h"
#include "settings/LoadPrefs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLockFile>
#include <QSignalBlocker>
#include <QTableView>
#include <QThread>

namespace rs {

// Returns false only when refuseSecondCopy finds the lock taken; main then closes the window.
// Until startupComplete is set near the end, closeEvent stores no placement, so a refused start
// leaves the stored one alone.
bool frmVideoDB::Load()
{
    m_starting = true;
    m_state.busy = true;
    m_state.startTime = m_ctx.services.clock->now();
    m_state.storeName = QStringLiteral("Reelshelf%1").arg(RS_VERSION_MAJOR);
    m_state.busy = true;

    m_placement->placeAtStartup();

    if (refuseSecondCopy())
        return false;

    setBusyCursor(true);
    LoadPrefs(m_state, m_ctx.services);
    m_placement->applyHighColor();
    m_menus.mnuHelpToolTips->setChecked(m_state.prefs.showToolTips);
    m_files->LoadMRU();
    {
        // InitGrid must run with busy set; the earlier value is put back afterwards instead of
        // assuming what it was.
        const bool wasBusy = m_state.busy;
        m_state.busy = true;
        InitGrid();
        m_state.busy = wasBusy;
    }

    // An auto-load shows the window (and may report a failure over it): the lists already show
    // the preferred fields then, not the first entries of their built-in lists.
    fillSortAndSearchLists();
    if (m_state.autoload && !m_state.recentFiles[0].trimmed().isEmpty())
        autoLoad();

    // Set again, whatever value the steps above left behind, because ProgInit fills the lists and
    // the view next.
    m_state.busy = true;
    // The 0 marks the start-up call: it builds the side bar and leaves the title buffer alone.
    ProgInit(0);
    setFileLoadedCaption(m_state.currentFile.isEmpty() ? QStringLiteral("File loaded: (none)")
                                                       : QStringLiteral("File loaded: ") + m_state.currentFile);
    SetToolTips();
    EnableMenus();

    // After an auto-load the splash is already closed, and this returns at once.
    waitForSplash(4);
    closeSplash();
    if (m_holdIt.isVisible())
        m_holdIt.close();

    show();
    repaint();
    m_state.busy = false;
    setBusyCursor(false);

    m_browseCommands->applyPreferredSort();
    if (m_state.recordCount < 1)
        FixGridCols();
    m_state.skipRowChange = false;

    m_helpCommands->showTipAtStartup();
    m_placement->checkColorDepth();

    m_starting = false;
    // From here on closeEvent may store the placement.
    m_state.startupComplete = true;
    return true;
}

bool frmVideoDB::refuseSecondCopy()
{
    // An empty lock path switches the check off, so several copies can run.
    if (m_ctx.lockPath.isEmpty())
        return false;
    m_lock = std::make_unique<QLockFile>(m_ctx.lockPath);
    // Held for the whole run: never let age alone make it stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return false;
    // Dropping the lock object leaves closeEvent nothing to unlock, as this copy never held it.
    m_lock.reset();
    setBusyCursor(false);
    m_ctx.services.prompt->message(msg::alreadyRunning());
    closeSplash();
    return true;
}

// Opens the most recent file during Load. Failures are reported here and leave currentFile empty,
// so Load carries on and ProgInit shows the view for no file.
void frmVideoDB::autoLoad()
{
    setBusyCursor(true);
    if (m_ctx.splash && m_ctx.splash->isVisible()) {
        m_ctx.splash->raise();
        waitForSplash(2);
    }
    closeSplash();
    show();
    repaint();

    const QString path = m_state.recentFiles[0];
    m_state.currentFile = path;
    if (FileExists(path)) {
        showHoldIt(msg::autoLoading(fileNamePart(path)), false);
        // currentFile stays empty while the file is opened and is set only on success; a false
        // return or an EngineError therefore leaves no file recorded.
        m_state.currentFile.clear();
        try {
            if (m_files->OpenFile(path))
                m_state.currentFile = path;
        } catch (const EngineError& e) {
            // The engine left the data sources released; start-up goes on with no file open.
            m_holdIt.close();
            setBusyCursor(false);
            m_ctx.services.prompt->message(msg::errorDuringFileOpen(e));
        }
        repaint();
        // The working folder goes back to the program folder whether or not the open succeeded, so
        // relative paths keep resolving from there.
        QDir::setCurrent(m_state.programFolder);
    } else {
        m_ctx.services.prompt->message(msg::autoLoadFailed(path));
        m_state.currentFile.clear();
        setBusyCursor(false);
    }
}

// The seconds count from startTime, not from this call: if loading has already taken 3 seconds, a
// wait for 4 lasts about 1 more.
void frmVideoDB::waitForSplash(int seconds)
{
    frmSplash* splash = m_ctx.splash;
    if (!splash || !splash->isVisible())
        return;
    splash->raise();
    // Blocks without processing events, as the wait always has; a click on the splash lands
    // afterwards and finds it already closed.
    while (splashSecondsElapsed(m_state.startTime.time(), m_ctx.services.clock->now().time()) < seconds) {
        // A pause supplied by the context replaces the real sleep. Either way the clock is read
        // again after each step of 50 ms.
        if (m_ctx.pause)
            m_ctx.pause(50);
        else
            QThread::msleep(50);
    }
}

void frmVideoDB::closeSplash()
{
    if (m_ctx.splash && m_ctx.splash->isVisible())
        m_ctx.splash->close();
}

void frmVideoDB::fillCodedList(const QString& section, int which)
{
    QComboBox* box = which == 0 ? m_sortSearch->cboSort() : m_sortSearch->cboSrch(0);
    // A whole number of 16 bits; anything beyond reads as no entries rather than overflowing.
    const int n = ToInt16(Val(ReadIniKey(section, QStringLiteral("nbr"), m_state.settingsPath))).value_or(0);
    QVector<CodedEntry> entries;
    // The upper bound is included: nbr=3 reads keys 0, 1, 2 and 3, four entries in all. A missing,
    // zero or negative nbr reads none.
    for (int i = 0; n > 0 && i <= n; ++i)
        entries << splitCodedEntry(ReadIniKey(section, QString::number(i), m_state.settingsPath));
    SortSearchBar::fillSorted(box, entries);
}

void frmVideoDB::fillTypeLists()
{
    QComboBox* pick = m_sortSearch->cboSrch(2);
    // Reads the first field of each record into a list, and into a box as well if one is given.
    // The list is emptied first, so a source without records leaves it empty.
    auto walk = [](DataSource& source, QStringList& into, QComboBox* alsoInto) {
        into.clear();
        source.refresh();
        Recordset* rs = source.recordset();
        if (!rs || rs->recordCount() == 0)
            return;
        // The return above keeps these moves off an empty recordset, which has no record to move
        // to.
        rs->moveLast();
        rs->moveFirst();
        while (!rs->eof()) {
            const QString item = rs->field(0).toString();
            into << item;
            if (alsoInto)
                SortSearchBar::addSorted(alsoInto, item);
            rs->moveNext();
        }
        rs->moveFirst();
    };
    try {
        // Only the categories also go into the value box. An error in this walk skips the media
        // walk too, as both share one try block.
        walk(*m_dcCats, m_state.categories, pick);
        walk(*m_dcMedia, m_state.media, nullptr);
    } catch (const EngineError&) {
        // The lists stay as far as they were read; the browse view does not depend on them.
    }
}

void frmVideoDB::fillSortAndSearchLists()
{
    fillCodedList(QStringLiteral("Sorts"), 0);
    fillCodedList(QStringLiteral("Srch0"), 1);
    m_browseCommands->resetLists();
    const QString videoTitle = QStringLiteral("Video Title");
    // The boxes must be filled before anything can be selected. A preferred field that is blank or
    // not in the list is replaced in the preferences too, so that they agree with the box.
    if (m_state.prefs.searchField.isEmpty()
        || !SortSearchBar::selectText(m_sortSearch->cboSrch(0), m_state.prefs.searchField)) {
        m_state.prefs.searchField = videoTitle;
        SortSearchBar::selectText(m_sortSearch->cboSrch(0), videoTitle);
    }
    if (m_state.prefs.criterion.isEmpty()
        || !SortSearchBar::selectText(m_sortSearch->cboSrch(1), m_state.prefs.criterion)) {
        m_state.prefs.criterion = QStringLiteral("Contains");
        SortSearchBar::selectText(m_sortSearch->cboSrch(1), m_state.prefs.criterion);
    }
}

// Resets the lists and the view to match currentFile. Pass 0 at start-up to build the side bar;
// any other value clears the title buffer instead.
void frmVideoDB::ProgInit(int full)
{
    // A title buffer belongs to the file it was filled from.
    if (m_edits && full != 0)
        m_edits->titleBuffer().clear();
    fillSortAndSearchLists();
    {
        // Emptied before fillTypeLists appends to it, or the categories of the previous file would
        // remain. With no file open the box stays empty.
        const QSignalBlocker block(m_sortSearch->cboSrch(2));
        m_sortSearch->cboSrch(2)->clear();
    }

    if (m_state.currentFile.isEmpty()) {
        clearDetails();
        setFileLoadedCaption(QStringLiteral("File loaded: (none)"));
        m_state.recordCount = 0;
        showView(BrowseView::noFile());
    } else {
        fillTypeLists();
        setFileLoadedCaption(QStringLiteral("File loaded: ") + m_state.currentFile);
        showView(BrowseView::allTitles(m_state.recordCount));
    }

    if (full == 0)
        buildSideBar(*m_listBar);
}

// ---- Shut-down ------------------------------------------------------------------------------

void frmVideoDB::closeEvent(QCloseEvent* event)
{
    // Shut-down steps run once; a further close event while or after they run is simply accepted.
    if (m_exiting) {
        event->accept();
        return;
    }
    m_exiting = true;
    // This must come before startupComplete is cleared and the window hidden, while its state and
    // geometry are still those the user left.
    if (m_state.startupComplete)
        m_placement->savePlacementOnExit();
    setBusyCursor(true);
    releaseFile();
    m_state.startupComplete = false;
    hide();
    CloseAllForms();
    // The lock goes last, so another copy can start only after this one has let go of its file.
    if (m_lock)
        m_lock->unlock();
    setBusyCursor(false);
    event->accept();
}

// Does nothing without an open file. Each step swallows its own errors, so that one failure cannot
// stop the rest of the shut-down.
void frmVideoDB::releaseFile()
{
    if (m_state.currentFile.isEmpty())
        return;
    try {
        // The recent list is saved while currentFile still names the open file; it is cleared just
        // below.
        m_files->SaveMRU();
    } catch (...) {
    }
    m_state.currentFile.clear();
    m_state.busy = true;
    // The data sources are released before the workspace they depend on is closed, each in its own
    // try block so that one failure does not skip the others.
    for (DataSource* source : {m_dcCats, m_dcMedia, m_data1}) {
        try {
            if (!source->recordSource().isEmpty())
                source->release();
        } catch (const EngineError&) {
        }
    }
    try {
        m_engine.closeDefaultWorkspace();
    } catch (const EngineError&) {
    }
    m_state.currentFile.clear();
}

void frmVideoDB::CloseAllForms()
{
    m_state.startupComplete = false;
    m_holdIt.close();
    m_helpCommands->closeTip();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* w = windows.at(i);
        // This window is left out because it is already inside its own closeEvent.
        if (w != this && w->isVisible())
            w->close();
    }
}

} // namespace rs
