#include "app/AppContext.h"
#include "app/frmSplash.h"
#include "app/frmVideoDB.h"
#include "common/Platform.h"
#include "common/ProcessState.h"
#include "common/TerminationSignals.h"
#include "common/ui/DesktopServices.h"
#include "settings/SettingsPlacement.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reelshelf"));
    QApplication::setOrganizationName(QStringLiteral("Reelshelf"));
    // Caught from here on; answered once the main window has loaded.
    rs::TerminationSignals termination;

    rs::ProcessState state;
    state.setProgramFolder(rs::executableFolder());
    state.settingsPath =
        rs::placeSettingsFile(state.programFolder, rs::standardUserFolders(), true).settingsPath;

    // The entry routine: the splash first, painted at once.
    rs::frmSplash splash;
    splash.show();
    splash.raise();
    splash.repaint();
    QApplication::processEvents();

    rs::DesktopServices desktop;
    rs::AppContext ctx{state, desktop.services()};
    ctx.lockPath = rs::instanceLockPath(QStringLiteral("kfwsReelshlf1"));
    ctx.splash = &splash;

    rs::frmVideoDB window(ctx);
    desktop.setParentWindow(&window);
    if (!window.Load()) {
        window.close();
        return 0;
    }
    // SIGTERM (a logout, `kill`) and the end of the desktop session close the main window, which
    // runs the normal shut-down: placement stored, the open file into the recent list.
    QObject::connect(&termination, &rs::TerminationSignals::terminationRequested, &window, [&window] { window.close(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager&) { window.close(); });
    termination.setEnabled(true);
    return QApplication::exec();
}
