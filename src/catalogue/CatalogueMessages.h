#pragma once

#include "common/Prompt.h"

#include <QChar>
#include <QString>
#include <optional>

namespace rs {

class EngineError;

// The texts of the catalogue commands' message boxes (data files, the title editor, the deletions
// and the list editor), and the one way an engine error is shown.
namespace msg {

// An engine error as message boxes show it: its description, ": " and its number.
QString engineError(const EngineError& e);

// File system failures reported by the data file commands, in the numbering the messages have
// always shown.
struct FileFailure {
    int number = 0;
    QString description;
};
FileFailure fileNotFound(); // 53
FileFailure accessError();  // 75
FileFailure pathNotFound(); // 76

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

// Title editor.
// The refusal of a typed character, or nothing when the character is accepted.
std::optional<Message> refusedCharacter(QChar c);
Message requiredFieldsMissing(const QString& lines);
Message editSaved();
Message titleAdded();
Message volumeTitleAdded();
Message titleNotSaved(int number, const QString& description);
Message discardEntries();
Message editorClosing();
Message imdbNeedsTitle();
Message browserFailed(const QString& homePage);

// Deletions.
Message confirmDeleteTitle(const QString& title, const QString& volume);
Message confirmDeleteVolume(const QString& volume);
Message volumeNotFound(const QString& volume);
Message volumeDeleted(int count, const QString& volume, const QString& titleLines);
Message deletionFailed(int number, const QString& description);
// A volume deletion that failed was rolled back as a whole: the same message, saying so.
Message volumeDeletionFailed(int number, const QString& description, const QString& volume);

// List editor.
Message itemInUse(const QString& listWord, const QString& item);
Message listNotSaved(int number, const QString& description);
Message nothingToUndo();
Message confirmUndo();
Message listClosing();
Message itemAlreadyListed(const QString& item);

} // namespace msg
} // namespace rs
