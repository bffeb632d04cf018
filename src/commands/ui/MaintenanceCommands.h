#pragma once

#include "common/Services.h"

#include <QString>
#include <functional>

class QWidget;

namespace rs {

struct ProcessState;
class Engine;
class DataFileCommands;
class BusyIndicator;
class BrowseViewHost;
class WindowFrame;
class UtilitiesMenuHost;

// Tools → Database utilities: "&Compact a data file..." and "&Repair a corrupt data file...".
// The current file is closed and opened again through the data file commands.
class MaintenanceCommands {
public:
    struct Roles {
        BusyIndicator& busy;
        BrowseViewHost& view;
        WindowFrame& frame;
        UtilitiesMenuHost& menu;
    };

    MaintenanceCommands(ProcessState& state, const Services& services, Engine& engine, DataFileCommands& files,
                        Roles roles, QWidget* dialogParent = nullptr, std::function<bool(int topic)> help = {});

    void mnuToolsUtilCompact();
    void mnuToolsUtilRepair();

private:
    void run(const QString& action);
    void finish();

    ProcessState& m_state;
    Services m_services;
    Engine& m_engine;
    DataFileCommands& m_files;
    Roles m_roles;
    QWidget* m_dialogParent;
    std::function<bool(int)> m_help;
};

} // namespace rs
