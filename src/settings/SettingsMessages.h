#pragma once

#include "common/Prompt.h"

namespace rs::msg {

// A settings file could not be written back.
Message dataNotSaved(const QString& file);

// The preferences dialog.
// The default data drive or folder could not be used; the error numbers in square brackets.
Message defaultPathError(bool driveFailed, bool folderFailed, const QString& errors);
Message noValidPrinter();
Message selectPrinterFont();
Message prefsSaved();
Message prefsSaveError(const QString& error);
Message confirmResetPrefs();
Message noHelpForProject(const QString& caption);

} // namespace rs::msg
