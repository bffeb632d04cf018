#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace rs {

// Checks that path is a catalogue this process may use, without writing a byte to it or leaving
// a file beside it: the path is a regular file that may be read (and changed, when needWrite),
// starts with a SQLite header, carries the catalogue stamp, the three tables with their fields, the
// six sort views giving the records of Recordings, no triggers but the program's own, and is not
// locked by another process. Returns a read-only connection on it (the caller closes it); throws
// EngineError otherwise.
sqlite3* checkCatalogue(const QString& path, bool needWrite);

// Plays back the journal a crash left beside a catalogue (header: its first 100 bytes), so the file is
// again as after its last whole change. Does nothing without such a journal.
void recoverInterruptedChange(const QString& path, const QByteArray& header);

// Checks existence, that the path is a regular file, permissions and the SQLite header only;
// returns the first 100 bytes.
QByteArray checkFileHeader(const QString& path, bool needWrite);

} // namespace rs
