#include "common/ProcessState.h"

#include "common/Platform.h"

namespace rs {

void ProcessState::setProgramFolder(const QString& folder)
{
    programFolder = folder;
    settingsPath = joinPath(folder, QStringLiteral("Reelshlf.ini"));
    helpPath = joinPath(folder, QStringLiteral("Reelshlf.chm"));
    popupHelpPath = joinPath(folder, QStringLiteral("RS1pops.hlp"));
}

} // namespace rs
