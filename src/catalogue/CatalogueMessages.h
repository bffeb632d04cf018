#pragma once

#include "common/Prompt.h"

namespace rs {

class EngineError;

// The texts of the data file commands' message boxes, and the one way an engine error is shown.
namespace msg {

// An engine error as message boxes show it: its description, ": " and its number.
QString engineError(const EngineError& e);

// File system failures reported by the data file commands, in the numbering the messages have
// always shown.
struct FileFailure {
    int number = 0;
    QString description;
};
FileFailure fileNotFound();  // 53
FileFailure accessError();   // 75
FileFailure pathNotFound();  // 76

// The default folder of the preferences is missing or cannot be entered (File New: a warning,
// the code on a line of its own; File Open: information, the code right after the text).
Message defaultPathError(bool forNewFile, const FileFailure& failure);
Message invalidNewExtension(const QString& fileName);
Message newFileExists(const QString& path);
Message unableToDeleteExisting();
Message unableToCreate(const QString& path, const FileFailure& failure);
Message errorCreatingNewFile(const EngineError& e);
Message invalidFileType(const QString& fileName);
Message cannotFindFile(const QString& path);       // File Open
Message unableToOpenRecent(const QString& path);   // a recent-files entry
Message errorDuringOpen(const EngineError& e);     // File Open
Message errorDuringFileOpen(const EngineError& e); // a recent-files entry, the autoload
Message fileAlreadyOpen();
Message cannotWriteSettings();

QString creatingAndLoading();
QString loadingData();

} // namespace msg
} // namespace rs
