/*
 * Compacts or repairs a catalogue file picked in a dialog. If the file is the one now open, it is
 * closed first and, when the work succeeds, opened again; another file is handled without touching
 * the open one. Once a file has been chosen, the paths through run end in finish, which restores
 * the window for whatever file is then current. The reopen flag links the steps: it is set by the
 * close, shapes the completion message and is cleared by a failure.
 */
#include "commands/ui/MaintenanceCommands.h"

#include "browse/BrowseViewHost.h"
#include "commands/DataFileCommands.h"
#include "common/BusyIndicator.h"
#include "common/Dialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/WindowFrame.h"
#include "engine/Engine.h"
#include "maintenance/DbUtilProcedures.h"
#include "maintenance/DbUtilRules.h"
#include "maintenance/MaintenanceMessages.h"
#include "maintenance/UtilitiesMenuHost.h"
#include "maintenance/ui/frmDBUtil.h"

#include <QDir>
#include <QFileInfo>

namespace rs {

MaintenanceCommands::MaintenanceCommands(ProcessState& state, const Services& services, Engine& engine,
                                         DataFileCommands& files, Roles roles, QWidget* dialogParent,
                                         std::function<bool(int)> help)
    : m_state(state), m_services(services), m_engine(engine), m_files(files), m_roles(roles),
      m_dialogParent(dialogParent), m_help(std::move(help))
{
}

void MaintenanceCommands::mnuToolsUtilCompact() { run(dbutil::Compact); }

void MaintenanceCommands::mnuToolsUtilRepair() { run(dbutil::Repair); }

void MaintenanceCommands::run(const QString& action)
{
    // The inner block destroys the dialog before the work begins; only the chosen path outlives
    // it.
    QString path;
    {
        frmDBUtil::Setup setup;
        setup.mode = frmDBUtil::Mode::Catalogue;
        setup.startFolder = m_state.prefs.defaultDir.trimmed();
        setup.programFolder = m_state.programFolder;
        setup.showToolTips = m_state.prefs.showToolTips;
        setup.currentFile = m_state.currentFile;
        setup.help = m_help;
        frmDBUtil dialog(m_services, setup, m_dialogParent);
        dialog.setAction(action);
        m_services.dialogs->run(dialog);
        m_roles.menu.bringToFront();
        path = dialog.tag();
    }
    if (path.trimmed().isEmpty() || path == dbutil::Cancelled)
        return;

    BusyIndicator& busy = m_roles.busy;
    const bool compact = action == dbutil::Compact;
    bool reopen = false;
    if (dbutil::sameFile(path, m_state.currentFile)) {
        // Cleared before closing, so that a number left from earlier is not taken for a failure of
        // this close.
        m_roles.frame.setUtilitiesTag(QString());
        m_files.closeOperation();
        m_roles.menu.bringToFront();
        // Empty or non-numeric text converts to 0 and counts as closed. Any other number stops the
        // command before the file is worked on.
        const int number = m_roles.menu.utilitiesTag().toInt();
        if (number != 0) {
            // Stays empty when no engine error has this number; if several have it, the last one's
            // text is used.
            QString description;
            for (const EngineErrorInfo& e : m_engine.errors())
                if (e.number == number)
                    description = e.description;
            m_services.prompt->message(dbmsg::abortingProcedure(path, number, description));
            finish();
            return;
        }
        reopen = true;
    }

    // Has to be read before the procedure runs, since compacting changes the size that the message
    // compares.
    const qint64 before = QFileInfo(path).size();
    busy.showHoldIt(compact ? dbmsg::compacting(path) : dbmsg::repairing(path), false);
    busy.setBusyCursor(true);
    DbUtilProcedures procedures(m_engine, m_services, [&busy](const QString& text) { busy.showHoldIt(text, false); });
    // Only the repair call is given outcome, so it stays 0 when compacting and the -99 message
    // below can follow a repair only.
    int outcome = 0;
    const bool ok = compact ? procedures.CompactDataFile(path) : procedures.RepairDataFile(path, outcome);
    busy.closeHoldIt();
    busy.setBusyCursor(false);
    if (ok && compact) {
        const qint64 after = QFileInfo(path).size();
        const QString oldKb = dbutil::kilobytes(before);
        const QString newKb = dbutil::kilobytes(after);
        // Sizes are shown as a pair or not at all: if either comes out as "0", both are passed as
        // empty strings.
        const bool sized = oldKb != QLatin1String("0") && newKb != QLatin1String("0");
        m_services.prompt->message(
            dbmsg::compactComplete(path, sized ? oldKb : QString(), sized ? newKb : QString(), reopen));
    } else if (ok) {
        m_services.prompt->message(dbmsg::repairComplete(path, reopen));
    } else {
        // A file whose compacting or repair failed is not opened again by this command.
        reopen = false;
        if (outcome == -99)
            m_services.prompt->message(dbmsg::repairCompactFailed(path, false));
    }

    if (reopen) {
        busy.setBusyCursor(true);
        try {
            // The path becomes the current file only when opening reports success. An engine error
            // clears it, so finish then shows the window without a file.
            if (m_files.OpenFile(path))
                m_state.currentFile = path;
        } catch (const EngineError& e) {
            busy.setBusyCursor(false);
            m_state.currentFile.clear();
            m_services.prompt->message(dbmsg::errorDuringOpen(e.number(), e.description()));
        }
    }
    finish();
}

// The window as it was: its lists and captions for the current file (or none), the view on the
// preferred sort, the grid focused.
void MaintenanceCommands::finish()
{
    m_roles.frame.ProgInit(1);
    // Sorting needs an open file; without one only the captions, focus, status text and menus are
    // restored.
    if (!m_state.currentFile.isEmpty()) {
        m_roles.view.applyPreferredSort();
        if (m_state.recordCount <= 0)
            m_roles.view.FixGridCols();
    }
    m_roles.view.focusGrid();
    m_roles.frame.setStatusText(DataFileCommands::gridHelpText());
    QDir::setCurrent(m_state.programFolder);
    m_roles.frame.setUtilitiesTag(QString());
    m_roles.frame.EnableMenus();
    // Also ends the busy cursor that a successful reopening leaves on.
    m_roles.busy.setBusyCursor(false);
}

} // namespace rs
