/*
 * Connects the report commands to the main window. The constructor builds the preview launcher and
 * then the commands, which get this object as their browse view and window frame; the preview gets
 * it as progress display and grid row source. The methods read and change the window and its
 * ProcessState directly, keeping no copy of either. The two dialog reports give the commands a
 * callback that runs the dialog and returns the choice, or nothing if it was not confirmed.
 */
#include "app/ReportsHost.h"

#include "app/HelpCommands.h"
#include "app/MainMenus.h"
#include "app/frmVideoDB.h"
#include "browse/BrowseGridModel.h"
#include "browse/BrowseView.h"
#include "browse/RecordSourceSwitch.h"
#include "browse/ViewRules.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "reports/ui/PreviewLauncher.h"
#include "reports/ui/frmCustomRept.h"
#include "reports/ui/frmIndivStar.h"

#include <QAction>
#include <QComboBox>

namespace rs {

ReportsHost::ReportsHost(frmVideoDB& window) : m_window(window)
{
    // The context is filled in when the launcher calls this function, not here, so it carries the
    // data file and menu ticks of that moment. It holds plain pointers to this object and to the
    // window's members and must not be used after they are gone.
    m_launcher = std::make_unique<PreviewLauncher>(
        [this] {
            ProcessState& state = m_window.state();
            PreviewContext ctx;
            ctx.services = m_window.context().services;
            ctx.prefs = &state.prefs;
            ctx.dataFile = state.currentFile;
            ctx.programFolder = state.programFolder;
            ctx.store = &m_window.userStore();
            ctx.rememberPlacement = m_window.menus().mnuFileWinposPrvu->isChecked();
            ctx.showToolTips = m_window.menus().mnuHelpToolTips->isChecked();
            ctx.holdIt = this;
            ctx.closeHoldIt = [this] { m_window.closeHoldIt(); };
            ctx.showHelp = [this](int topic) { return m_window.help().showHelpTopic(topic); };
            ctx.input.data1 = &m_window.data1();
            ctx.input.grid = this;
            return ctx;
        },
        &m_window);
    // Must follow the launcher, which it dereferences. As the last member it is also destroyed
    // first, while the launcher still exists.
    m_commands = std::make_unique<ReportCommands>(*this, *this, *m_launcher, *m_window.context().services.prompt);
}

// Defined here because the header only forward-declares PreviewLauncher, and unique_ptr needs the
// complete type to delete it.
ReportsHost::~ReportsHost() = default;

void ReportsHost::customReport()
{
    m_commands->customReport([this]() -> std::optional<CustomDesign> {
        const ProcessState& state = m_window.state();
        frmCustomRept::Host host;
        host.categories = state.categories;
        host.media = state.media;
        host.toolTipsOn = [this] { return m_window.menus().mnuHelpToolTips->isChecked(); };
        host.showHelp = [this](int topic) { return m_window.help().showHelpTopic(topic); };
        frmCustomRept dialog(*m_window.context().services.prompt, std::move(host), &m_window);
        m_window.context().services.dialogs->run(dialog);
        // Redraws what the dialog covered at once, without waiting for the event loop, before the
        // command goes on.
        m_window.repaint();
        if (dialog.tag() != QLatin1String("GO"))
            return std::nullopt;
        return dialog.design();
    });
}

void ReportsHost::individualStarReport()
{
    m_commands->individualStarReport(m_window.detailText(1), [this](const QString& stars) -> std::optional<StarChoice> {
        frmIndivStar dialog(
            *m_window.context().services.prompt, [this](int topic) { return m_window.help().showHelpTopic(topic); },
            &m_window);
        dialog.setCurrentStars(stars);
        m_window.context().services.dialogs->run(dialog);
        m_window.repaint();
        // Two tags confirm this dialog, 0 and 1; with any other the command gets no choice.
        if (dialog.tag() != QLatin1String("0") && dialog.tag() != QLatin1String("1"))
            return std::nullopt;
        return dialog.choice();
    });
}

bool ReportsHost::fileOpen() const { return !m_window.state().currentFile.isEmpty(); }

bool ReportsHost::filterInEffect() const { return m_window.state().filterInEffect; }

// True for every applied view but TitleLetter. A filter does not make it false; filterInEffect
// reports that separately.
bool ReportsHost::showingAll() const { return m_window.view().applied() != BrowseView::Applied::TitleLetter; }

int ReportsHost::recordCount() const { return m_window.state().recordCount; }

QString ReportsHost::sortField() const { return m_window.sortSearch()->cboSort()->currentText(); }

QString ReportsHost::recordSource() const { return m_window.data1().recordSource(); }

int ReportsHost::recordPosition() const { return m_window.gridCurrentRow(); }

void ReportsHost::setRecordPosition(int row)
{
    // Grid rows of records count from 1: with 12 records, 0 and 13 leave the grid row as it is,
    // but the current row's record is still shown.
    if (row >= 1 && row <= m_window.state().recordCount)
        m_window.setGridCurrentRow(row);
    // The report walked the records; the same grid row is no move, so put the record back here.
    m_window.browse()->showCurrentRowRecord();
}

void ReportsHost::switchRecordSource(const QString& source)
{
    RecordSourceSwitch change(m_window.state(), m_window.data1(), m_window);
    change.setSource(source);
    change.layOutGrid();
}

int ReportsHost::countRecords()
{
    Recordset* rs = m_window.data1().recordset();
    if (!rs)
        return 0;
    // The count is read only after going to the last record. The caller's position is lost on the
    // way, so it has to be put back with setRecordPosition.
    rs->moveLast();
    rs->moveFirst();
    return rs->recordCount();
}

// One grid row is not counted: 13 grid rows give 12.
int ReportsHost::rowCount() const { return m_window.browse()->gridRows() - 1; }

QString ReportsHost::cellText(int gridRow, int column) const
{
    return m_window.browse()->model()->cellText(gridRow, column);
}

// Works the source out again from the current sort code, so nothing has to be remembered before a
// report switches it.
void ReportsHost::restoreSortSource() { switchRecordSource(recordSourceForSort(m_window.state().currentSortCode)); }

void ReportsHost::freezeGrid(bool frozen)
{
    BrowsePanel* grid = m_window.browse();
    // Disabling stops input and switching updates off stops repainting. Each freeze needs a
    // matching call with false, or the grid stays dead and unpainted.
    grid->setEnabled(!frozen);
    grid->setUpdatesEnabled(!frozen);
}

void ReportsHost::focusGrid() { m_window.focusGrid(); }

void ReportsHost::resetStatusCaption() { static_cast<WindowFrame&>(m_window).setStatusText(QString()); }

void ReportsHost::setBusyCursor(bool busy) { m_window.setBusyCursor(busy); }

void ReportsHost::showHoldIt(const QString& message, bool meter)
{
    m_window.showHoldIt(crlf + crlf + message, meter);
    // The bar starts from zero each time the box is shown, whatever an earlier report left.
    m_window.holdIt().meter(0);
}

void ReportsHost::closeHoldIt() { m_window.closeHoldIt(); }

void ReportsHost::bringToFront()
{
    m_window.raise();
    m_window.activateWindow();
}

// Rounds to the nearest whole number for positive values, so 41.5 gives 42 and 41.4 gives 41. The
// caption is ignored.
void ReportsHost::setMeter(double value, const QString&) { m_window.holdIt().meter(int(value + 0.5)); }

void ReportsHost::setMessage(const QString& message)
{
    // Without an open box the message is dropped.
    if (HoldIt* box = m_window.holdIt().box())
        box->setMessage(message);
}

} // namespace rs
