#include "app/AppContext.h"
#include "app/frmSplash.h"
#include "app/frmVideoDB.h"
#include "common/Platform.h"
#include "common/ProcessState.h"
#include "common/ui/DesktopServices.h"
#include "settings/SettingsPlacement.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reelshelf"));
    QApplication::setOrganizationName(QStringLiteral("Reelshelf"));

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
    ctx.lockPath = QDir::temp().filePath(QStringLiteral("kfwsReelshlf1.lock"));
    ctx.splash = &splash;

    rs::frmVideoDB window(ctx);
    desktop.setParentWindow(&window);
    if (!window.Load()) {
        window.close();
        return 0;
    }
    return QApplication::exec();
}
