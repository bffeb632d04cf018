#pragma once

#include "CatalogueFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rs::test {

// n title records with short notes (none overflows its page), RecIDs 1..n; deterministic.
QList<TitleRow> generatedRows(int n);

// Every title record on a plain connection, by RecID, its fields joined by "|".
QStringList titleRows(const QString& path);

// The leaf pages of Recordings in key order with the number of records each holds (from SQLite's
// page statistics).
QList<QPair<int, int>> recordingLeaves(const QString& path);

// Overwrites page (1-based, 4096 bytes) with bytes from a seeded generator.
void garbagePage(const QString& path, int page, quint32 seed);

// Runs the stock sqlite3 tool on path and gives its output, trimmed.
QString sqliteCli(const QString& path, const QString& sql);

// Files in dir, hidden ones included.
QStringList filesIn(const QString& dir);

} // namespace rs::test
