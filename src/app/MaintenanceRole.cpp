/*
 * Carries out the main window's side of the compact and repair commands by passing each request on
 * to the window or its data file commands. It keeps no state of its own, so the window's state is
 * the single source. Only restoreAfterMaintenance has steps whose order matters.
 */
#include "app/MaintenanceRole.h"

#include "app/frmVideoDB.h"
#include "catalogue/DataFiles.h"
#include "common/ProcessState.h"

namespace rs {

void MaintenanceRole::closeCurrentFile() { m_window.dataFiles().closeOperation(); }

QString MaintenanceRole::utilitiesTag() const { return m_window.utilitiesTag(); }

void MaintenanceRole::setUtilitiesTag(const QString& tag) { m_window.setUtilitiesTag(tag); }

bool MaintenanceRole::openCurrentFile(const QString& path) { return m_window.dataFiles().OpenFile(path); }

void MaintenanceRole::restoreAfterMaintenance()
{
    // Held by reference, so the tests below see the values as ProgInit leaves them.
    ProcessState& state = m_window.state();
    m_window.ProgInit(1);
    // A reopened file starts on its title order; the view follows the sort box again.
    if (!state.currentFile.isEmpty())
        m_window.applyPreferredSort();
    // An open file without records needs its grid columns set here; with no file open, this step
    // and the sort are both skipped.
    if (!state.currentFile.isEmpty() && state.recordCount <= 0)
        m_window.FixGridCols();
    m_window.focusGrid();
    m_window.setStatusText(DataFileCommands::gridHelpText());
}

void MaintenanceRole::EnableMenus() { m_window.EnableMenus(); }

void MaintenanceRole::showHoldIt(const QString& message, bool meter) { m_window.showHoldIt(message, meter); }

void MaintenanceRole::closeHoldIt() { m_window.closeHoldIt(); }

void MaintenanceRole::setBusyCursor(bool busy) { m_window.setBusyCursor(busy); }

void MaintenanceRole::bringToFront()
{
    m_window.raise();
    m_window.activateWindow();
    // Paints at once instead of waiting for the event loop, which a long operation may hold up.
    m_window.repaint();
}

QWidget* MaintenanceRole::window() { return &m_window; }

} // namespace rs
