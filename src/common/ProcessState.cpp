/*
 * Derives the settings file and help folder from the program folder, so the three change together.
 */
#include "common/ProcessState.h"

#include "common/HelpTopics.h"
#include "common/Platform.h"

namespace rs {

void ProcessState::setProgramFolder(const QString& folder)
{
    programFolder = folder;
    settingsPath = joinPath(folder, QStringLiteral("Reelshlf.ini"));
    helpPath = help::folderOf(folder);
}

} // namespace rs
