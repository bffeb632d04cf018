#pragma once

#include "common/Prompt.h"

namespace rs {

// The fixed texts of the catalogue program's own message boxes.
namespace msg {

Message alreadyRunning();
Message autoLoadFailed(const QString& path);
QString autoLoading(const QString& fileName);
Message colorsTooLow();
Message colors256();
Message remindLater();
Message rememberMainWindow();
Message confirmDefaultMainWindow();
Message rememberPreviewWindow();
Message confirmDefaultPreviewWindow();
Message updatePageFailed(const QString& address);
Message helpTopicNotFound(int topic);
Message systemInfoUnavailable();

inline const QString gridHelp = QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid");

} // namespace msg
} // namespace rs
