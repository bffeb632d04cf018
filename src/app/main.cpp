#include "app/AppContext.h"
#include "app/frmSplash.h"
#include "app/frmVideoDB.h"
#include "commands/DataFileCommands.h"
#include "common/Dialogs.h"
#include "common/Platform.h"
#include "common/ProcessState.h"
#include "common/TerminationSignals.h"
#include "common/ui/DesktopServices.h"
#include "settings/SettingsPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>

namespace {

// The modal windows of the start-up (the tip of the day) with an end requested: SIGTERM is taken
// only while one is up, so it can close it and let the start-up finish; a window that would
// come after the request is not shown. Kept signals wait in the pipe until the start-up is over.
class StartupDialogs final : public rs::Dialogs {
public:
    StartupDialogs(rs::Dialogs& inner, rs::TerminationSignals& termination) : m_inner(inner), m_termination(termination)
    {
    }
    int run(QDialog& dialog) override
    {
        if (!starting)
            return m_inner.run(dialog);
        if (endRequested)
            return QDialog::Rejected;
        m_termination.setEnabled(true);
        const int result = m_inner.run(dialog);
        m_termination.setEnabled(false);
        return result;
    }
    bool starting = true;
    bool endRequested = false;

private:
    rs::Dialogs& m_inner;
    rs::TerminationSignals& m_termination;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reelshelf"));
    QApplication::setOrganizationName(QStringLiteral("Reelshelf"));
    // Caught from here on; answered once the main window has loaded.
    rs::TerminationSignals termination;

    rs::ProcessState state;
    state.setProgramFolder(rs::executableFolder());
    state.settingsPath = rs::placeSettingsFile(state.programFolder, rs::standardUserFolders(), true).settingsPath;

    // The entry routine: the splash first, painted at once.
    rs::frmSplash splash;
    splash.show();
    splash.raise();
    splash.repaint();
    QApplication::processEvents();

    rs::DesktopServices desktop;
    StartupDialogs startupDialogs(*desktop.services().dialogs, termination);
    rs::AppContext ctx{state, desktop.services()};
    ctx.services.dialogs = &startupDialogs;
    ctx.lockPath = rs::instanceLockPath(QStringLiteral("kfwsReelshlf1"));
    ctx.splash = &splash;

    rs::frmVideoDB window(ctx);
    desktop.setParentWindow(&window);

    // SIGTERM (a logout, `kill`) and the end of the desktop session close the main window, which
    // runs the normal shut-down: placement stored, the open file into the recent list. No window
    // asks about unsaved entries then: nobody may be there to answer. During
    // the start-up they close its modal window, and the window closes once the start-up is done.
    const auto shutDown = [&] {
        rs::setProcessEnding(true);
        if (startupDialogs.starting) {
            startupDialogs.endRequested = true;
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        window.close();
    };
    QObject::connect(&termination, &rs::TerminationSignals::terminationRequested, &window, shutDown);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&](QSessionManager&) { shutDown(); });

    const bool loaded = window.Load();
    startupDialogs.starting = false;
    if (!loaded || startupDialogs.endRequested) {
        window.close();
        return 0;
    }
    termination.setEnabled(true);
    // A catalogue named on the command line (opened from the file manager) is opened at once.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && !args.at(1).startsWith(u'-'))
        window.dataFiles().OpenFileCommand(QFileInfo(args.at(1)).absoluteFilePath());
    return QApplication::exec();
}
