/*
 * Runs the compact and repair commands from the catalogue program's menu. Both go through run(),
 * which lets the user choose a file in frmDBUtil, closes that file first if it is the current one,
 * hands it to DbUtilProcedures and then opens it again. The flags reopen and abort carry the
 * result of the close to the later steps. Once a file has been chosen, the closing steps that
 * restore the window run even if the work was aborted or failed.
 */
#include "maintenance/ui/MaintenanceCommands.h"

#include "catalogue/Engine.h"
#include "common/Dialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "maintenance/DbUtilProcedures.h"
#include "maintenance/DbUtilRules.h"
#include "maintenance/MaintenanceHost.h"
#include "maintenance/MaintenanceMessages.h"
#include "maintenance/ui/frmDBUtil.h"

#include <QDir>
#include <QFileInfo>

namespace rs {

MaintenanceCommands::MaintenanceCommands(ProcessState& state, const Services& services, Engine& engine,
                                         MaintenanceHost& host, std::function<bool(int)> help)
    : m_state(state), m_services(services), m_engine(engine), m_host(host), m_help(std::move(help))
{
}

void MaintenanceCommands::mnuToolsUtilCompact() { run(dbutil::Compact); }

void MaintenanceCommands::mnuToolsUtilRepair() { run(dbutil::Repair); }

void MaintenanceCommands::run(const QString& action)
{
    QString path;
    {
        frmDBUtil::Setup setup;
        setup.mode = frmDBUtil::Mode::Catalogue;
        setup.startFolder = m_state.prefs.defaultDir.trimmed();
        setup.programFolder = m_state.programFolder;
        setup.showToolTips = m_state.prefs.showToolTips;
        setup.currentFile = m_state.currentFile;
        setup.help = m_help;
        frmDBUtil dialog(m_services, setup, m_host.window());
        // The action must be set before the dialog runs, because the form reads it when first
        // shown.
        dialog.setAction(action);
        m_services.dialogs->run(dialog);
        m_host.bringToFront();
        // The tag is copied out while the dialog still exists; the enclosing block destroys the
        // dialog before the file is touched.
        path = dialog.tag();
    }
    if (path.trimmed().isEmpty() || path == dbutil::Cancelled) {
        m_host.bringToFront();
        return;
    }

    const bool compact = action == dbutil::Compact;
    bool reopen = false;
    bool abort = false;
    if (dbutil::sameFile(path, m_state.currentFile)) {
        // Cleared first, so that a number found after the close comes from this close. An empty
        // tag converts to 0, which counts as success.
        m_host.setUtilitiesTag(QString());
        m_host.closeCurrentFile();
        m_host.bringToFront();
        const int number = m_host.utilitiesTag().toInt();
        if (number != 0) {
            // The description stays empty if the engine's error list has no entry with this
            // number.
            EngineErrorInfo info{number, QString()};
            for (const EngineErrorInfo& e : m_engine.errors())
                if (e.number == number)
                    info = e;
            m_services.prompt->message(dbmsg::abortingProcedure(path, number, info.description));
            abort = true;
        } else {
            reopen = true;
        }
    }

    if (!abort) {
        // The old size has to be read now, since the procedure changes the file at this path.
        const qint64 before = QFileInfo(path).size();
        m_host.showHoldIt(compact ? dbmsg::compacting(path) : dbmsg::repairing(path), false);
        m_host.setBusyCursor(true);
        DbUtilProcedures procedures(m_engine, m_services, [this](const QString& text) { m_host.showHoldIt(text, false); });
        // Only a repair writes to outcome, so the test for -99 below cannot be met after a
        // compact.
        int outcome = 0;
        const bool ok = compact ? procedures.CompactDataFile(path) : procedures.RepairDataFile(path, outcome);
        m_host.closeHoldIt();
        m_host.setBusyCursor(false);
        if (ok) {
            if (compact) {
                const qint64 after = QFileInfo(path).size();
                const QString oldKb = dbutil::kilobytes(before);
                const QString newKb = dbutil::kilobytes(after);
                // Sizes are reported as a pair or not at all: if either is missing or comes to "0"
                // in kilobytes, both are left blank.
                const bool sized = before > 0 && after > 0 && oldKb != QLatin1String("0") && newKb != QLatin1String("0");
                m_services.prompt->message(
                    dbmsg::compactComplete(path, sized ? oldKb : QString(), sized ? newKb : QString(), reopen));
            } else {
                m_services.prompt->message(dbmsg::repairComplete(path, reopen));
            }
        } else {
            // After a failed procedure the file is not opened again here.
            reopen = false;
            if (outcome == -99)
                m_services.prompt->message(dbmsg::repairCompactFailed(path, false));
        }
    }

    // Finish: the file back when it was the current one, and the window as it was.
    if (reopen) {
        m_host.setBusyCursor(true);
        try {
            // The current file is set only when the open succeeds; an EngineError clears it
            // instead.
            if (m_host.openCurrentFile(path))
                m_state.currentFile = path;
        } catch (const EngineError& e) {
            m_host.setBusyCursor(false);
            m_state.currentFile.clear();
            m_services.prompt->message(dbmsg::errorDuringOpen(e.number(), e.description()));
        }
    }
    m_host.restoreAfterMaintenance();
    QDir::setCurrent(m_state.programFolder);
    m_host.setUtilitiesTag(QString());
    m_host.EnableMenus();
    m_host.setBusyCursor(false);
}

} // namespace rs
