/*
 * Assembles the main window and sits between the user and the command objects. A click on the
 * menu, toolbar or side bar mostly ends up as a triggered menu action, whose connection calls a
 * command; the command then calls back through the interfaces the window implements, and those
 * methods forward to the grid panel, toolbar, status label or please-wait box. ProcessState is
 * shared by nearly all of them: commands and showView change it, and EnableMenus turns it into
 * enabled and visible flags. Controls must exist before commands, and commands before connections,
 * because each stage takes references or pointers to the one before.
 */
#include "app/frmVideoDB.h"
#include "app/ReportsHost.h"

#include "app/AppMessages.h"
#include "app/HelpCommands.h"
#include "app/Icons.h"
#include "app/ListBar.h"
#include "app/MainToolbar.h"
#include "app/MenuHints.h"
#include "app/MenuRules.h"
#include "app/PlacementCommands.h"
#include "app/ScreenUnits.h"
#include "backup/BackupLauncher.h"
#include "browse/BrowseCommands.h"
#include "browse/ExportCommands.h"
#include "browse/FilterCommands.h"
#include "browse/SearchCommands.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "browse/ui/frmFilter.h"
#include "commands/DataFileCommands.h"
#include "commands/ui/EditorWindowsUi.h"
#include "commands/ui/ImportCommands.h"
#include "commands/ui/MaintenanceCommands.h"
#include "common/Dialogs.h"
#include "common/HelpTopics.h"
#include "common/ProcessState.h"
#include "settings/SettingsMessages.h"
#include "settings/UserStore.h"
#include "settings/ui/PrefsCommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace rs {

namespace {

// Doubles as the resting text of the status bar: buildWindow starts the label with it, and
// setStatusText puts it back whenever it is given an empty text.
const QString kProductCaption = QStringLiteral("Reelshelf  \u2022  your home video catalogue");
const QString kFilterLabelHelp =
    QStringLiteral("Select 'Records > Custom records filter > Erase existing filter' to view all records in file");

} // namespace

// The steps depend on each other. The data sources come before buildWindow, since BrowsePanel
// takes *m_data1; the store comes before createCommands, since PlacementCommands takes *m_store;
// the connections come last, since they fetch pointers from the finished commands.
frmVideoDB::frmVideoDB(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_state(ctx.state), m_holdIt(this)
{
    // More than a label: eventFilter passes this name to help::topicOf to find the F1 topic, so
    // renaming the window changes that lookup.
    setObjectName(QStringLiteral("frmVideoDB"));
    setWindowTitle(QStringLiteral("Reelshelf"));
    setWindowIcon(pictureIcon(Picture::AddTitle));

    m_data1 = new DataSource(m_engine, this);
    m_data1->setObjectName(QStringLiteral("Data1"));
    m_dcCats = new DataSource(m_engine, this);
    m_dcCats->setObjectName(QStringLiteral("dcCats"));
    m_dcMedia = new DataSource(m_engine, this);
    m_dcMedia->setObjectName(QStringLiteral("dcMedia"));
    // A file of an earlier revision is brought up to date as it opens: the please-wait box shows how far.
    m_engine.setUpgradeProgress([this](int percent) {
        // A box that is already open without a meter is shown again with its own message and the
        // meter on. Once the meter is visible this is skipped, so later calls only move the
        // percentage.
        if (HoldIt* box = m_holdIt.box(); box && !box->meterVisible())
            m_holdIt.show(box->message(), true);
        m_holdIt.meter(percent);
    });

    // A path given in the context wins over the store named in ProcessState. That lets a caller
    // point the window at a separate store, as the tests do.
    m_store = m_ctx.userStorePath.isEmpty()
                  ? std::make_unique<UserStore>(QStringLiteral("Reelshelf"), m_state.storeName)
                  : std::make_unique<UserStore>(m_ctx.userStorePath);

    buildWindow();
    createCommands();
    connectCommands();
    // Installed on the application object, so eventFilter is called for events of every widget,
    // including those in other windows; it has to check the window itself.
    qApp->installEventFilter(this);
}

// The filter goes first, so that no key press can reach eventFilter while the command objects it
// uses are being destroyed. The wait cursor belongs to the whole application, not to this window,
// and would stay on after the window is gone if it were not restored here.
frmVideoDB::~frmVideoDB()
{
    qApp->removeEventFilter(this);
    m_holdIt.close();
    if (m_cursorBusy)
        QApplication::restoreOverrideCursor();
}

void frmVideoDB::buildWindow()
{
    buildMainMenus(menuBar(), m_menus);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new MainToolbar(central);
    // Forwards to m_toolbar, so it can only be called once the toolbar has been made.
    setFileLoadedCaption(QStringLiteral("File loaded: (none)"));
    layout->addWidget(m_toolbar);

    m_sortSearch = new SortSearchBar(central);
    layout->addWidget(m_sortSearch);

    auto* vseMain = new QWidget(central);
    vseMain->setObjectName(QStringLiteral("vseMain"));
    auto* centre = new QHBoxLayout(vseMain);
    centre->setContentsMargins(2, 2, 2, 2);
    centre->setSpacing(3);
    m_listBar = new ListBar(vseMain);
    // Sizes are given in twips, 1440 to the inch: 1845 twips is 123 pixels at 96 dots per inch.
    // The bar keeps this width, and the stretch factor of 1 on the browse panel below gives that
    // panel all the extra room.
    m_listBar->setFixedWidth(twipsToPixels(1845));
    centre->addWidget(m_listBar);
    m_browse = new BrowsePanel(m_state, *m_data1, vseMain);
    centre->addWidget(m_browse, 1);
    layout->addWidget(vseMain, 1);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("pnlStatBar"));
    bar->setSizeGripEnabled(true);
    m_statusLabel = new QLabel(kProductCaption, bar);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));
    bar->addWidget(m_statusLabel, 1);
    auto* picture = new QLabel(bar);
    picture->setObjectName(QStringLiteral("picStatBar"));
    picture->setPixmap(pictureIcon(Picture::AddTitle).pixmap(16, 16));
    // The 16 is the width asked for the picture, taken off so that picture and right margin
    // together fill 1275 twips. At 96 dots per inch that is 85 pixels, which leaves a margin of
    // 69.
    picture->setContentsMargins(0, 0, twipsToPixels(1275) - 16, 0);
    bar->addPermanentWidget(picture);
    setStatusBar(bar);

    // Controls that show help text in the status bar carry it in their tag; What's This shows it too.
    m_browse->grid()->setProperty("tag", msg::gridHelp);
    // Runs last because findChildren sees only the controls that exist by now; one added later
    // gets no What's This text from its tag. A control that already has its own text keeps it.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString tag = w->property("tag").toString();
        if (!tag.isEmpty() && w->whatsThis().isEmpty())
            w->setWhatsThis(tag);
    }
}

// ---- Commands ------------------------------------------------------------------------------
// Each subsystem's command object is made here and its actions connected below, in its block.

void frmVideoDB::createCommands()
{
    // The same window is handed out under several interface types, so a command can reach only the
    // role it was given. Order matters where one object takes another: m_files is made before
    // m_maintenance, and m_editWindows before m_edits.
    BusyIndicator& busy = *this;
    BrowseViewHost& view = *this;
    WindowFrame& frame = *this;
    m_files = std::make_unique<DataFileCommands>(m_state, m_ctx.services, m_engine, *m_data1, *m_dcCats, *m_dcMedia,
                                                 busy, view, frame);
    m_browseCommands =
        std::make_unique<BrowseCommands>(m_state, *m_data1, busy, view, *m_sortSearch, frame, *m_ctx.services.prompt);
    m_helpCommands = std::make_unique<HelpCommands>(m_ctx, *this);
    m_backupLauncher = std::make_unique<BackupLauncher>(m_ctx.services, m_state.programFolder);
    m_import = std::make_unique<ImportCommands>(
        m_state, m_ctx.services, *m_data1, busy, view, frame, [this](int percent) { m_holdIt.meter(percent); }, this);
    // The lambda captures the window and looks up m_helpCommands when it is called, not now. The
    // other help callbacks below work the same way.
    m_import->showHelp = [this](int topic) { return m_helpCommands->showHelpTopic(topic); };
    m_search = std::make_unique<SearchCommands>(m_state, m_ctx.services, *m_data1, busy, view, *this, *m_sortSearch);
    m_filter =
        std::make_unique<FilterCommands>(m_state, m_ctx.services, *m_data1, busy, view, *m_sortSearch, frame,
                                         [this]() -> std::optional<QString> {
                                             // A new dialog is built for each request, so nothing
                                             // typed in an earlier one is carried over by the
                                             // window. It is run through the dialogs service
                                             // rather than directly, which lets a test supply its
                                             // own.
                                             frmFilter dialog(
                                                 m_state.categories, m_state.media, *m_ctx.services.prompt,
                                                 [this](int topic) { return m_helpCommands->showHelpTopic(topic); },
                                                 this);
                                             m_ctx.services.dialogs->run(dialog);
                                             // The tag is how the dialog reports its outcome. Only
                                             // "FILTER" hands the statement on; with any other
                                             // value the caller gets nullopt, which is distinct
                                             // from an empty statement.
                                             if (dialog.tag() != QLatin1String("FILTER"))
                                                 return std::nullopt;
                                             return dialog.statement();
                                         });
    m_export =
        std::make_unique<ExportCommands>(m_state, m_ctx.services, *m_data1, *m_dcCats, *m_dcMedia, busy, view, frame);
    m_placement = std::make_unique<PlacementCommands>(m_ctx, *m_store, m_menus, *this, busy,
                                                      [this](bool on) { applyHighColor(on); });
    m_editWindows = std::make_unique<EditorWindowsUi>(m_state, m_ctx.services, *m_data1, this);
    m_editWindows->toolTipsOn = [this] { return m_menus.mnuHelpToolTips->isChecked(); };
    m_editWindows->showHelp = [this](int topic) {
        // When the topic cannot be shown, the message names the window the user is working in.
        // That is the active modal window if there is one, since the editors open over this
        // window, and otherwise the main window.
        if (!m_helpCommands->showHelpTopic(topic)) {
            QWidget* over = QApplication::activeModalWidget();
            m_ctx.services.prompt->message(msg::noHelpForProject(over ? over->windowTitle() : windowTitle()));
        }
    };
    m_edits = std::make_unique<EditCommands>(m_state, m_ctx.services, *m_data1, *m_editWindows, view, frame,
                                             static_cast<EditViewHost&>(*this));
    m_reports = std::make_unique<ReportsHost>(*this);
    m_maintenance =
        std::make_unique<MaintenanceCommands>(m_state, m_ctx.services, m_engine, *m_files,
                                              MaintenanceCommands::Roles{busy, view, frame, *this}, this,
                                              [this](int topic) { return m_helpCommands->showHelpTopic(topic); });
    frmPrefs::Host prefsHost;
    prefsHost.toolTipsOn = [this] { return m_menus.mnuHelpToolTips->isChecked(); };
    prefsHost.setToolTips = [this](bool on) {
        // setChecked does not emit triggered, so the menu item's own handler does not run.
        // SetToolTips therefore has to be called here for the new choice to take effect.
        m_menus.mnuHelpToolTips->setChecked(on);
        SetToolTips();
    };
    prefsHost.showHelp = [this](int topic) { return m_helpCommands->showHelpTopic(topic); };
    m_prefs = std::make_unique<PrefsCommands>(m_state, m_ctx.services, prefsHost, *this);
}

// Call once, after createCommands. The handlers capture raw pointers taken from the unique_ptr
// members, so replacing a command object later would leave its connections pointing at a deleted
// one.
void frmVideoDB::connectCommands()
{
    // Ticked items: the handlers decide the tick themselves, so undo the automatic flip first.
    auto ticked = [this](QAction* item, auto handler) {
        connect(item, &QAction::triggered, this, [item, handler](bool checked) {
            // Qt flips a checkable item before it emits triggered, and passes the new state. An
            // unticked item arrives with checked = true and is set back to false, so the handler
            // sees the state from before the click and can refuse the change by doing nothing.
            item->setChecked(!checked);
            handler();
        });
    };

    // Data files (catalogue)
    connect(m_menus.mnuFileNew, &QAction::triggered, this, [this] { m_files->NewFile(); });
    connect(m_menus.mnuFileOpen, &QAction::triggered, this, [this] { m_files->OpenFileCommand(); });
    connect(m_menus.mnuFileClose, &QAction::triggered, this, [this] { m_files->CloseFile(); });
    // Only slots 1 to 4 of the array open files; setRecentFileMenu treats slots 0 and 5
    // differently. The index is captured by value, so each item keeps its own number after the
    // loop ends.
    for (int i = 1; i <= 4; ++i)
        connect(m_menus.mnuFileMRU[static_cast<size_t>(i)], &QAction::triggered, this,
                [this, i] { m_files->OpenRecentFile(i); });
    connect(m_menus.mnuFileExit, &QAction::triggered, this, &QWidget::close);

    // Titles, volumes and the two lists (catalogue)
    EditCommands* edits = m_edits.get();
    connect(m_menus.mnuRecsNewTitle, &QAction::triggered, this, [edits] { edits->AddTitle(); });
    connect(m_menus.mnuRecsNewVol, &QAction::triggered, this, [edits] { edits->AddVolume(); });
    connect(m_menus.mnuRecsEditTitle, &QAction::triggered, this, [edits] { edits->EditTitle(); });
    connect(m_menus.mnuRecsDelTitle, &QAction::triggered, this, [edits] { edits->DeleteTitle(); });
    connect(m_menus.mnuRecsDelVol, &QAction::triggered, this, [edits] { edits->DeleteVolume(); });
    connect(m_menus.mnuEditListCat, &QAction::triggered, this, [edits] { edits->EditCategories(); });
    connect(m_menus.mnuEditListMedia, &QAction::triggered, this, [edits] { edits->EditMediaTypes(); });
    // Import (catalogue)
    connect(m_menus.mnuToolsImport, &QAction::triggered, this, [this] { m_import->mnuToolsImport_Click(); });
    // Database maintenance (maintenance)
    MaintenanceCommands* maintenance = m_maintenance.get();
    connect(m_menus.mnuToolsUtilCompact, &QAction::triggered, this,
            [maintenance] { maintenance->mnuToolsUtilCompact(); });
    connect(m_menus.mnuToolsUtilRepair, &QAction::triggered, this,
            [maintenance] { maintenance->mnuToolsUtilRepair(); });

    // Settings: the side bar's Preferences items name the tab in the side bar's tag.
    connect(m_menus.mnuEditPrefs, &QAction::triggered, this,
            [this] { m_prefs->mnuEditPrefs_Click(m_listBar->tag.toInt()); });

    // Placement and display (app)
    PlacementCommands* placement = m_placement.get();
    ticked(m_menus.mnuFileWinposMain, [placement] { placement->mnuFileWinposMain_Click(); });
    ticked(m_menus.mnuFileWinposPrvu, [placement] { placement->mnuFileWinposPrvu_Click(); });
    ticked(m_menus.mnuFileHiColor, [placement] { placement->mnuFileHiColor_Click(); });

    // Reports (reports): the full listings and the grid; the side bar's report items trigger these same items.
    const std::pair<QAction*, ReportKind> listings[] = {{m_menus.mnuReptTitles, ReportKind::Titles},
                                                        {m_menus.mnuReptStars, ReportKind::Stars},
                                                        {m_menus.mnuReptVolume, ReportKind::Volume}};
    // The kind is copied into the lambda by an init-capture, because C++17 does not allow a
    // structured binding to be captured by name. The copy is also needed because the array is
    // local and the handler runs long after it is gone.
    for (const auto& [item, kind] : listings)
        connect(item, &QAction::triggered, this, [this, kind = kind] { m_reports->commands().fullListing(kind); });
    connect(m_menus.mnuReptGrid, &QAction::triggered, this, [this] { m_reports->commands().gridReport(); });
    // The two reports over a dialog.
    connect(m_menus.mnuReptIndivStar, &QAction::triggered, this, [this] { m_reports->individualStarReport(); });
    connect(m_menus.mnuReptCustom, &QAction::triggered, this, [this] { m_reports->customReport(); });

    // Browse view (browse)
    BrowseCommands* browse = m_browseCommands.get();
    connect(m_sortSearch, &SortSearchBar::sortPicked, this, [browse] { browse->cboSort_Click(); });
    connect(m_sortSearch, &SortSearchBar::viewPicked, this, [browse] { browse->cboViewRecs_Click(); });
    connect(m_menus.mnuRecsFilter, &QMenu::aboutToShow, this, [this] {
        // The two items exclude each other: exactly one is enabled, according to filterInEffect at
        // the moment the submenu opens. EnableMenus handles only the submenu as a whole, not these
        // two.
        m_menus.mnuRecsFilterSet->setEnabled(!m_state.filterInEffect);
        m_menus.mnuRecsFilterErase->setEnabled(m_state.filterInEffect);
    });

    // Backup and restore (backup): the utility starts, then the catalogue program closes the ordinary way.
    connect(m_menus.mnuToolsBkup, &QAction::triggered, this, [this] { m_backupLauncher->run([this] { close(); }); });
    // Search, custom filter, grid export and statistics (browse)
    SearchCommands* search = m_search.get();
    // Installed as a callback and not connected as a signal, because the bar needs an answer back
    // about the text.
    m_sortSearch->setSearchTextCheck([search](const QString& text) { return search->acceptSearchText(text); });
    connect(m_sortSearch, &SortSearchBar::searchFieldPicked, this, [search] { search->fieldChanged(); });
    connect(m_sortSearch, &SortSearchBar::searchFieldLeft, this, [search] { search->fieldLostFocus(); });
    connect(m_sortSearch, &SortSearchBar::criterionPicked, this, [search] { search->criterionChanged(); });
    connect(m_sortSearch, &SortSearchBar::typePicked, this, [search] { search->pickChanged(); });
    connect(m_sortSearch, &SortSearchBar::searchTextChanged, this, [search] { search->searchTextChanged(); });
    connect(m_sortSearch, &SortSearchBar::searchButtonClicked, this, [search](int i) { search->cmdSrch_Click(i); });
    connect(m_sortSearch, &SortSearchBar::gridFocusRequested, this, [this] { focusGrid(); });
    FilterCommands* filter = m_filter.get();
    connect(m_menus.mnuRecsFilterSet, &QAction::triggered, this, [filter] { filter->mnuRecsFilterSet_Click(); });
    connect(m_menus.mnuRecsFilterErase, &QAction::triggered, this, [filter] { filter->mnuRecsFilterErase_Click(); });
    ExportCommands* exporter = m_export.get();
    connect(m_menus.mnuToolsExport, &QAction::triggered, this, [exporter] { exporter->mnuToolsExport_Click(); });
    connect(m_menus.mnuToolsStats, &QAction::triggered, this, [exporter] { exporter->mnuToolsStats_Click(); });

    // Help (app)
    HelpCommands* help = m_helpCommands.get();
    ticked(m_menus.mnuHelpToolTips, [this] { mnuHelpToolTips_Click(); });
    connect(m_menus.mnuHelpTip, &QAction::triggered, this, [help] { help->mnuHelpTip_Click(); });
    connect(m_menus.mnuHelpWhatsThis, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
    connect(m_menus.mnuHelpOverview, &QAction::triggered, this, [help] { help->showHelpTopic(10); });
    connect(m_menus.mnuHelpMainMenu, &QAction::triggered, this, [help] { help->showHelpTopic(15); });
    connect(m_menus.mnuHelpDataForm, &QAction::triggered, this, [help] { help->showHelpTopic(20); });
    connect(m_menus.mnuHelpContents, &QAction::triggered, this, [help] { help->showHelpTopic(0); });
    connect(m_menus.mnuHelpIndex, &QAction::triggered, this, [help] { help->showHelpTopic(-1); });
    connect(m_menus.mnuHelpUpdates, &QAction::triggered, this, [help] { help->mnuHelpUpdates_Click(); });
    connect(m_menus.mnuHelpAbout, &QAction::triggered, this, [help] { help->mnuHelpAbout_Click(); });

    // The window's own routing: toolbar and side bar to the menu actions, help texts to the status bar.
    connect(m_toolbar, &MainToolbar::buttonClicked, this, &frmVideoDB::btnTBar_Click);
    connect(m_listBar, &ListBar::itemClick, this, &frmVideoDB::ListBar1_ItemClick);
    connect(m_browse, &BrowsePanel::statusTextRequested, this, &frmVideoDB::setStatusText);
    // This signal reports focus changes in the whole application, so onFocusChanged has to drop
    // those that belong to other windows.
    connect(qApp, &QApplication::focusChanged, this, &frmVideoDB::onFocusChanged);

    // Menu hints in the status bar while an item is highlighted.
    connect(menuBar(), &QMenuBar::hovered, this, &frmVideoDB::onMenuHighlighted);
    // The search is recursive, so submenus are connected along with the top-level menus. It covers
    // the menus that exist now; one created later has to be connected separately to show hints.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::hovered, this, &frmVideoDB::onMenuHighlighted);
}

// Leaves the status bar alone until start-up is complete, so that moving over a menu cannot wipe a
// start-up message. After that the label is cleared first, so a separator or a submenu entry
// leaves it blank instead of showing the previous item's hint.
void frmVideoDB::onMenuHighlighted(QAction* item)
{
    if (!m_state.startupComplete || !item)
        return;
    m_statusLabel->clear();
    if (item->isSeparator())
        return;
    if (item->menu())
        return; // an item that opens a submenu has no hint
    QString text = item->text();
    // The hint is looked up by caption and shortcut joined by a tab, for example "&Open" with
    // Ctrl+O gives "&Open\tCtrl+O". PortableText keeps the shortcut's spelling the same on every
    // platform and in every language.
    if (!item->shortcut().isEmpty())
        text += QLatin1Char('\t') + item->shortcut().toString(QKeySequence::PortableText);
    m_statusLabel->setText(menuHint(text));
}

// ---- BusyIndicator -------------------------------------------------------------------------

void frmVideoDB::showHoldIt(const QString& message, bool meter) { m_holdIt.show(message, meter); }

void frmVideoDB::closeHoldIt() { m_holdIt.close(); }

// Qt keeps override cursors on a stack, so each one set must be restored exactly once.
// m_cursorBusy makes repeated calls harmless: two calls with true push one cursor and a single
// false removes it. Calls are not counted, so in nested work the first false already ends the
// hourglass.
void frmVideoDB::setBusyCursor(bool busy)
{
    if (busy && !m_cursorBusy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && m_cursorBusy)
        QApplication::restoreOverrideCursor();
    m_cursorBusy = busy;
}

// ---- BrowseViewHost ------------------------------------------------------------------------

void frmVideoDB::InitGrid() { m_browse->InitGrid(); }

void frmVideoDB::FixGridCols() { m_browse->FixGridCols(); }

void frmVideoDB::clearDetails() { m_browse->clearDetails(); }

void frmVideoDB::selectFirstRow() { m_browse->selectFirstRow(); }

void frmVideoDB::focusGrid() { m_browse->focusGrid(); }

// Keeps a copy of the view and writes its count label; it does not load any rows. The filter flag
// is only cleared here, never set. EnableMenus reads that flag, so the erase button and the filter
// label follow only when EnableMenus next runs.
void frmVideoDB::showView(const BrowseView& view)
{
    m_view = view;
    // Only the filter's own view keeps it in effect: a new file, or all titles again, ends it.
    if (view.applied() != BrowseView::Applied::CustomFilter)
        m_state.filterInEffect = false;
    m_browse->setRecordCountLabel(m_view.countLabel());
}

int frmVideoDB::gridCurrentRow() const { return m_browse->gridCurrentRow(); }

void frmVideoDB::setGridRows(int rows) { m_browse->setGridRows(rows); }

void frmVideoDB::setGridCurrentRow(int row) { m_browse->setGridCurrentRow(row); }

// Works only after createCommands, because it passes the call back to a command object instead of
// a control.
void frmVideoDB::applyPreferredSort() { m_browseCommands->applyPreferredSort(); }

// ---- GridCursor ----------------------------------------------------------------------------

void frmVideoDB::showFoundRow(int row)
{
    // The grid scrolls only when the found row is out of sight, and then the row goes to the top.
    // A row already in view is selected where it stands, so stepping through nearby matches does
    // not make the grid jump.
    m_browse->setGridCurrentRow(row);
    if (!m_browse->isRowVisible(row))
        m_browse->setTopRow(row);
    m_browse->selectRow(row);
}

int frmVideoDB::gridRowCount() const { return m_browse->gridRows(); }

// ---- WindowFrame ---------------------------------------------------------------------------

void frmVideoDB::setFileLoadedCaption(const QString& text) { m_toolbar->setCaption(text); }

QString frmVideoDB::fileLoadedCaption() const { return m_toolbar->caption(); }

// An empty text brings back the product caption, so callers cannot blank the bar this way.
// onMenuHighlighted writes to the label directly because it does need it blank.
void frmVideoDB::setStatusText(const QString& text) { m_statusLabel->setText(text.isEmpty() ? kProductCaption : text); }

QString frmVideoDB::statusText() const { return m_statusLabel->text(); }

// Captions count from 0 and menu slots from 1. With two captions, slots 1 and 2 show them, value()
// returns an empty string for the missing ones so slots 3 and 4 are hidden, and slot 5 appears
// because at least one file is listed. An empty list hides slots 1 to 5; captions beyond the
// fourth are ignored.
void frmVideoDB::setRecentFileMenu(const QStringList& captions)
{
    bool any = false;
    for (int i = 1; i <= 4; ++i) {
        const QString caption = captions.value(i - 1);
        QAction* a = m_menus.mnuFileMRU[static_cast<size_t>(i)];
        a->setText(caption);
        a->setVisible(!caption.isEmpty());
        any = any || !caption.isEmpty();
    }
    m_menus.mnuFileMRU[0]->setVisible(true);
    m_menus.mnuFileMRU[5]->setVisible(any);
}

// The tag is kept as a property on the utilities menu itself, with no copy in the window.
// utilitiesTag reads it back, and gives an empty string if none was ever set.
void frmVideoDB::setUtilitiesTag(const QString& tag) { m_menus.mnuToolsUtil->setProperty("tag", tag); }

QString frmVideoDB::utilitiesTag() const { return m_menus.mnuToolsUtil->property("tag").toString(); }

// repaint draws at once, where update would wait for the event loop, so the window is up to date
// even if the caller goes straight on with long work.
void frmVideoDB::bringToFront()
{
    raise();
    activateWindow();
    repaint();
}

int frmVideoDB::lastHelpTopic() const { return m_helpCommands->lastHelpTopic(); }

frmHelp* frmVideoDB::helpWindow() const { return m_helpCommands->helpWindow(); }

// The rs:: prefix is needed: inside the class the member of the same name hides the free function
// that does the conversion.
QRect frmVideoDB::geometryTwips() const { return rs::geometryTwips(*this); }

void frmVideoDB::setGeometryTwips(const QRect& twips) { rs::setGeometryTwips(*this, twips); }

void frmVideoDB::applyHighColor(bool on)
{
    m_toolbar->setHighColor(on);
    m_browse->setHighColor(on);
}

// ---- Enabling ---------------------------------------------------------------------------

void frmVideoDB::EnableMenus()
{
    // Collects the facts, lets menuFlagsFor decide, and then only applies the flags. Nothing calls
    // this automatically when ProcessState changes, so a command that alters the open file, the
    // record count or the filter must call it afterwards.
    MenuInputs in;
    in.fileOpen = !m_state.currentFile.isEmpty();
    in.recordCount = m_state.recordCount;
    in.filterInEffect = m_state.filterInEffect;
    // A combo box with nothing selected reports -1, which is passed on as 0, the same as its first
    // entry; an index of 3 stays 3.
    in.letterIndex = m_sortSearch->cboViewRecs()->currentIndex() < 0 ? 0 : m_sortSearch->cboViewRecs()->currentIndex();
    const MenuFlags f = menuFlagsFor(in);
    MainMenus& m = m_menus;

    m.mnuFileClose->setEnabled(f.closeFile);
    m.mnuEditListCat->setEnabled(f.categoryList);
    m.mnuEditListMedia->setEnabled(f.mediaList);
    // A whole menu is switched through its menuAction, the entry that shows it in its parent, and
    // not through each of its items.
    m.mnuRecs->menuAction()->setEnabled(f.recordsMenu);
    m.mnuRecsNewTitle->setEnabled(f.addTitle);
    m.mnuRecsNewVol->setEnabled(f.addVolume);
    m.mnuRecsEditTitle->setEnabled(f.editTitle);
    m.mnuRecsDelTitle->setEnabled(f.deleteTitle);
    m.mnuRecsDelVol->setEnabled(f.deleteVolume);
    m.mnuRecsFilter->menuAction()->setEnabled(f.customFilterMenu);
    m.mnuRept->menuAction()->setEnabled(f.reportsMenu);
    m.mnuReptTitles->setEnabled(f.fullListings);
    m.mnuReptStars->setEnabled(f.fullListings);
    m.mnuReptVolume->setEnabled(f.fullListings);
    m.mnuReptIndivStar->setEnabled(f.individualStar);
    m.mnuReptCustom->setEnabled(f.customReport);
    m.mnuTools->menuAction()->setEnabled(f.toolsMenu);
    m.mnuToolsExport->setEnabled(f.exportGrid);
    m.mnuToolsImport->setEnabled(f.importTitles);

    // The numbers are the ones btnTBar_Click switches on: 2 reports, 3 export, 6 set filter, 7
    // erase filter. Button 7 and the filter label are hidden when not needed, while the others are
    // only greyed.
    m_toolbar->button(2)->setEnabled(f.reportsButton);
    m_toolbar->button(3)->setEnabled(f.exportButton);
    m_toolbar->button(6)->setEnabled(f.filterButton);
    m_toolbar->button(7)->setVisible(f.eraseFilterShown);
    m_toolbar->filterLabel()->setVisible(f.eraseFilterShown);

    const QString actions = QStringLiteral("1"), lists = QStringLiteral("2"), prefs = QStringLiteral("3"),
                  reports = QStringLiteral("4");
    m_listBar->setFolderEnabled(actions, f.actionsFolder);
    m_listBar->setFolderEnabled(lists, f.listsFolder);
    m_listBar->setFolderEnabled(prefs, f.preferencesFolder);
    m_listBar->setFolderEnabled(reports, f.reportsFolder);
    // A flag without a value means no decision, and the item keeps the state it had. Flags count
    // from 0 and side bar items from 1, so actionsItems[2] governs item 3, which
    // ListBar1_ItemClick routes to editing a title.
    for (int i = 0; i < 5; ++i)
        if (f.actionsItems[static_cast<size_t>(i)])
            m_listBar->setItemEnabled(actions, i + 1, *f.actionsItems[static_cast<size_t>(i)]);
    for (int i = 0; i < 6; ++i)
        if (f.reportsItems[static_cast<size_t>(i)])
            m_listBar->setItemEnabled(reports, i + 1, *f.reportsItems[static_cast<size_t>(i)]);

    m_sortSearch->cboSort()->setEnabled(f.sortList);
    m_sortSearch->cboViewRecs()->setEnabled(f.letterList);
    for (int i = 0; i < 3; ++i)
        m_sortSearch->cboSrch(i)->setEnabled(f.searchControls);
    m_sortSearch->txtSrch()->setEnabled(f.searchControls);
    // Happens on every call, so refreshing the menus also discards what was typed in the search
    // box. The buttons are set after it, so that the flags decide their final state here.
    m_sortSearch->setSearchText(QString());
    for (int i = 0; i < 3; ++i)
        m_sortSearch->cmdSrch(i)->setEnabled(f.searchButtons);

    // The open folder changes on each call too: Actions if the flags say so, and Preferences for
    // any other value.
    m_listBar->setActiveFolder(f.activeFolder == SideFolder::Actions ? actions : prefs);
}

void frmVideoDB::SetToolTips()
{
    // The tick on the menu item is the only record of the choice. When it is on, each help text
    // gets a space on both sides; when it is off, an empty text is set, which makes Qt show no
    // tip.
    const bool on = m_menus.mnuHelpToolTips->isChecked();
    auto wrap = [on](const QString& help) { return on ? QLatin1Char(' ') + help + QLatin1Char(' ') : QString(); };
    for (int i = 0; i < 3; ++i)
        m_sortSearch->cmdSrch(i)->setToolTip(wrap(SortSearchBar::searchButtonHelp(i)));
    m_toolbar->filterLabel()->setToolTip(wrap(kFilterLabelHelp));
}

// Flips the tick itself, so it relies on the ticked wrapper having undone Qt's flip. From a ticked
// item, Qt turns it off, the wrapper turns it on again, and this turns it off and clears the tips.
// Connected directly, the two flips would cancel out.
void frmVideoDB::mnuHelpToolTips_Click()
{
    m_menus.mnuHelpToolTips->setChecked(!m_menus.mnuHelpToolTips->isChecked());
    SetToolTips();
}

// ---- Side bar, toolbar, keys, focus --------------------------------------------------------

void frmVideoDB::ListBar1_ItemClick(const QString& folderKey, int index)
{
    // Folders are told apart by caption, not by key. If a caption is changed in the side bar it
    // must be changed here too, or clicks in that folder will do no more than raise the window.
    const QString caption = m_listBar->folderCaption(folderKey);
    MainMenus& m = m_menus;
    if (caption == QLatin1String("Actions")) {
        // The order must match the items in the side bar, which count from 1: item 1 triggers
        // commands[0]. An index outside the range is ignored.
        QAction* commands[] = {m.mnuRecsNewTitle, m.mnuRecsNewVol, m.mnuRecsEditTitle, m.mnuRecsDelTitle,
                               m.mnuRecsDelVol};
        if (index >= 1 && index <= 5)
            commands[index - 1]->trigger();
    } else if (caption == QLatin1String("Lists")) {
        if (index == 1)
            m.mnuEditListCat->trigger();
        else if (index == 2)
            m.mnuEditListMedia->trigger();
    } else if (caption == QLatin1String("Preferences")) {
        // The preferences dialog opens on the page named by the tag.
        m_listBar->tag = QString::number(index - 1);
        // trigger runs the handler before it returns, so the tag is read before the next line
        // clears it. The third item leaves "2" there. Chosen from the menu, the tag is empty and
        // toInt gives 0, which is why it must not be left set.
        m.mnuEditPrefs->trigger();
        m_listBar->tag.clear();
    } else if (caption == QLatin1String("Reports")) {
        QAction* commands[] = {m.mnuReptTitles,    m.mnuReptStars, m.mnuReptVolume,
                               m.mnuReptIndivStar, m.mnuReptGrid,  m.mnuReptCustom};
        if (index >= 1 && index <= 6)
            commands[index - 1]->trigger();
        m_listBar->tag.clear();
    }
    // Reached after the command has returned, so the main window comes to the front again once a
    // dialog it opened has closed.
    raise();
    activateWindow();
}

void frmVideoDB::btnTBar_Click(int index)
{
    switch (index) {
    case 0: m_menus.mnuFileNew->trigger(); break;
    case 1: m_menus.mnuFileOpen->trigger(); break;
    case 2: {
        QToolButton* b = m_toolbar->button(2);
        // The menu opens just under the button: its bottom-left corner is converted to screen
        // coordinates, which popup expects. popup returns at once and the chosen item arrives
        // through its own connection.
        m_menus.mnuRept->popup(b->mapToGlobal(b->rect().bottomLeft()));
        break;
    }
    case 3:
        // This case calls the command directly and not through the menu action, so it has to check
        // the action's enabled state itself.
        if (m_menus.mnuToolsExport->isEnabled())
            m_export->exportButton_Click();
        break;
    case 4: QWhatsThis::enterWhatsThisMode(); break;
    case 5: m_helpCommands->showHelpTopic(20, true); break;
    case 6: m_menus.mnuRecsFilterSet->trigger(); break;
    case 7: m_menus.mnuRecsFilterErase->trigger(); break;
    default: break;
    }
}

bool frmVideoDB::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees keys before its controls: F1 always opens the main data form's topic.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A dialog is its own window even when this one owns it, so F1 pressed there fails this
        // test and is passed on. Returning true below stops the key from reaching the focused
        // control.
        if (w && w->window() == this) {
            event->accept();
            // Shift+F1 is What's This, as in every other window.
            if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier) {
                QWhatsThis::enterWhatsThisMode();
                return true;
            }
            // Lets events already waiting be handled before the help opens.
            QApplication::processEvents();
            m_helpCommands->showHelpTopic(help::topicOf(objectName()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// now is null when the application loses focus, and the status text then stays as it was. It also
// stays when the newly focused control has no tag, so the last help text remains until something
// else replaces it.
void frmVideoDB::onFocusChanged(QWidget*, QWidget* now)
{
    if (!now || now->window() != this)
        return;
    const QString tag = now->property("tag").toString();
    if (!tag.isEmpty())
        setStatusText(tag);
}

} // namespace rs
