// RsDbUtil: compacts or repairs a chosen data file without the catalogue program.

#include "common/HelpTopics.h"
#include "common/Platform.h"
#include "common/Prompt.h"
#include "common/ui/DesktopServices.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/WindowHelpers.h"
#include "engine/Engine.h"
#include "maintenance/MaintenanceMessages.h"
#include "maintenance/ui/frmDBUtil.h"
#include "settings/IniFile.h"
#include "settings/SettingsPlacement.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// One copy per user: the lock lives in the user's runtime folder and goes with the process.
QString lockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QDir(folder).filePath(QStringLiteral("kfwsRsDbUtil1-%1.lock").arg(user));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RsDbUtil"));
    QApplication::setOrganizationName(QStringLiteral("Reelshelf"));

    const QString programFolder = rs::executableFolder();
    rs::DesktopServices desktop;

    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        desktop.services().prompt->message(rs::dbmsg::utilitiesAlreadyRunning());
        return 0;
    }

    // Only the start folder is read; this program writes nothing to the settings file, nor makes one.
    const QString settings = rs::placeSettingsFile(programFolder, rs::standardUserFolders(), false).settingsPath;
    rs::frmDBUtil::Setup setup;
    setup.mode = rs::frmDBUtil::Mode::Utility;
    setup.programFolder = programFolder;
    setup.startFolder = rs::ReadIniKey(QStringLiteral("Prefs"), QStringLiteral("ddir"), settings).trimmed();

    rs::Engine engine;
    setup.engine = &engine;
    // The same help pages and viewer as the catalogue program.
    rs::HelpViewer help(rs::help::folderOf(programFolder));
    QWidget* owner = nullptr;
    setup.help = [&help, &owner](int topic) { return help.show(topic, owner); };
    rs::frmDBUtil window(desktop.services(), setup);
    owner = &window;
    desktop.setParentWindow(&window);
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    window.show();
    rs::CenterOnWorkArea(window);
    return QApplication::exec();
}
