#pragma once

#include "common/Services.h"
#include "engine/Engine.h"

#include <QString>
#include <functional>

namespace rs {

// CompactDataFile and RepairDataFile, shared by the catalogue program and the database utilities
// program. Messages go through the prompt; the please-wait box is reached through setWaitMessage.
class DbUtilProcedures {
public:
    DbUtilProcedures(Engine& engine, const Services& services, std::function<void(const QString&)> setWaitMessage);

    // The working copy is always "~tmpdata.mdb" beside the chosen file, so it lands on the same
    // filesystem and can take the original's place in one rename. Gives true on success.
    bool CompactDataFile(const QString& path);
    // Gives true on success; outcome is -99 when the repair succeeded but the compaction after it
    // failed, 0 otherwise. program: the utilities program's way (closes the workspace first).
    bool RepairDataFile(const QString& path, int& outcome, bool program = false);

    const RepairReport& lastRepair() const { return m_report; }

private:
    Engine& m_engine;
    Services m_services;
    std::function<void(const QString&)> m_setWaitMessage;
    RepairReport m_report;
};

} // namespace rs
