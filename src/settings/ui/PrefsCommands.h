#pragma once

#include "settings/ui/frmPrefs.h"

class QWidget;

namespace rs {

struct ProcessState;
struct Services;

// "P&references...": runs the preferences dialog on a tab and lets it go when it has closed.
class PrefsCommands {
public:
    PrefsCommands(ProcessState& state, const Services& services, frmPrefs::Host host, QWidget& window);

    // tab: 0 Startup, 1 Files & Printer Defaults, 2 Reports.
    void mnuEditPrefs_Click(int tab);

private:
    ProcessState& m_state;
    const Services& m_services;
    frmPrefs::Host m_host;
    QWidget& m_window;
};

} // namespace rs
