/*
 * Builds the preferences form as a local object for each call and runs it through the dialogs
 * service, so its working values end with the call; override cursors still set are then removed.
 */
#include "settings/ui/PrefsCommands.h"

#include "common/Dialogs.h"
#include "common/Services.h"

#include <QGuiApplication>

namespace rs {

PrefsCommands::PrefsCommands(ProcessState& state, const Services& services, frmPrefs::Host host, QWidget& window)
    : m_state(state), m_services(services), m_host(std::move(host)), m_window(window)
{
}

void PrefsCommands::mnuEditPrefs_Click(int tab)
{
    frmPrefs dialog(m_state, m_services, m_host, tab, &m_window);
    m_services.dialogs->run(dialog);
    // A failed save may leave the hourglass behind.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace rs
