/*
 * Runs compaction and repair through the engine and turns EngineError into messages for the user,
 * so callers get only a result. A repair can lead on to a compaction of the same file, when the
 * user answers Yes to the report.
 */
#include "maintenance/DbUtilProcedures.h"

#include "engine/WorkingFile.h"
#include "maintenance/MaintenanceMessages.h"

namespace rs {

DbUtilProcedures::DbUtilProcedures(Engine& engine, const Services& services,
                                   std::function<void(const QString&)> setWaitMessage)
    : m_engine(engine), m_services(services), m_setWaitMessage(std::move(setWaitMessage))
{
}

bool DbUtilProcedures::CompactDataFile(const QString& path)
{
    if (path.trimmed().isEmpty()) {
        m_services.prompt->beep();
        return false;
    }
    const QString workingCopy = WorkingFile::compactionCopyFor(resolvedCataloguePath(path));
    try {
        m_engine.compactInPlace(path, workingCopy);
    } catch (const EngineError& e) {
        // Here the finished copy still exists, so the message names both paths; after other errors
        // there is no copy to point to.
        if (e.number() == err::ReplaceFailed)
            m_services.prompt->message(dbmsg::processIncomplete(path, workingCopy));
        else
            m_services.prompt->message(dbmsg::compactFailed(e.number(), e.description()));
        return false;
    }
    return true;
}

bool DbUtilProcedures::RepairDataFile(const QString& path, int& outcome, bool program)
{
    // Cleared first, so that after a failed repair lastRepair() does not return the figures of an
    // earlier file.
    m_report = RepairReport();
    if (program)
        m_engine.closeDefaultWorkspace();
    try {
        m_report = m_engine.repairDatabase(path);
    } catch (const EngineError&) {
        for (const EngineErrorInfo& e : m_engine.errors())
            m_services.prompt->message(dbmsg::repairFailed(path, e.number, e.description));
        outcome = 0;
        return false;
    }
    if (m_services.prompt->message(dbmsg::fileRepaired(m_report)) == MsgAnswer::Yes) {
        if (m_setWaitMessage)
            m_setWaitMessage(dbmsg::compactingRepaired(path));
        // CompactDataFile has already told the user what went wrong; the outcome only lets the
        // caller see that the repair itself succeeded.
        if (!CompactDataFile(path)) {
            outcome = -99;
            return false;
        }
    }
    outcome = 0;
    return true;
}

} // namespace rs
