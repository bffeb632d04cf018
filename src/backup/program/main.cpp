// RsBackup: the backup and restore utility, a program of its own beside the catalogue program.
#include "backup/ui/frmBakup.h"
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
    // The utility writes its own key (the last backup), so it needs the user's own copy too.
    state.settingsPath = rs::placeSettingsFile(state.programFolder, rs::standardUserFolders(), true).settingsPath;

    rs::DesktopServices desktop;
    rs::BackupContext ctx;
    ctx.programFolder = state.programFolder;
    ctx.settingsFile = state.settingsPath;
    ctx.restoreRoot = QDir::rootPath(); // restores go back below the root of the program's drive
    ctx.services = desktop.services();

    rs::frmBakup window(ctx);
    desktop.setParentWindow(&window);
    window.Load();
    return QApplication::exec();
}
