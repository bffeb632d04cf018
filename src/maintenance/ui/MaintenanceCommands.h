#pragma once

#include "common/Services.h"

#include <QString>
#include <functional>

namespace rs {

struct ProcessState;
class Engine;
class MaintenanceHost;

// Tools → Database utilities: "&Compact a data file..." and "&Repair a corrupt data file...".
class MaintenanceCommands {
public:
    MaintenanceCommands(ProcessState& state, const Services& services, Engine& engine, MaintenanceHost& host,
                        std::function<bool(int topic)> help = {});

    void mnuToolsUtilCompact();
    void mnuToolsUtilRepair();

private:
    void run(const QString& action);

    ProcessState& m_state;
    Services m_services;
    Engine& m_engine;
    MaintenanceHost& m_host;
    std::function<bool(int)> m_help;
};

} // namespace rs
