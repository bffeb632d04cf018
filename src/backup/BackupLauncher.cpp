/*
 * Looks for the utility, asks the user, starts it, and only then runs the caller's closing step,
 * so each early return leaves the catalogue program open.
 */
#include "backup/BackupLauncher.h"

#include "backup/BackupMessages.h"
#include "common/Platform.h"
#include "common/Shell.h"

namespace rs {

QString BackupLauncher::programPath() const
{
    return joinPath(m_programFolder, executableName(QStringLiteral("RsBackup")));
}

bool BackupLauncher::run(const std::function<void()>& closeCatalogue)
{
    const QString program = programPath();
    if (!FileExists(program)) {
        m_services.prompt->message(bkmsg::utilityMissing(program));
        return false;
    }
    if (m_services.prompt->message(bkmsg::closeCatalogueFirst()) != MsgAnswer::Yes)
        return false;
    if (!m_services.shell->startProgram(program, {})) {
        m_services.prompt->message(bkmsg::utilityStartFailed());
        return false;
    }
    // An empty function is accepted; the start still counts as done.
    if (closeCatalogue)
        closeCatalogue();
    return true;
}

} // namespace rs
