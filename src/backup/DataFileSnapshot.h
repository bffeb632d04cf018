#pragma once

#include <QString>

namespace rs {

// True when a rollback journal or write-ahead log with content stands beside the data file, so
// the file alone may not be a consistent catalogue.
bool hasPendingJournal(const QString& path);

// Writes a consistent copy of the SQLite data file at path to target (which must not exist)
// through SQLite's online backup. A hot journal is played back first, as any open of the file
// would. Returns an empty text on success, else what went wrong.
QString snapshotDataFile(const QString& path, const QString& target);

} // namespace rs
