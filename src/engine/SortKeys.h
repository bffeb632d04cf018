#pragma once

// The six sort orders of a catalogue live in the table rs_SortKeys: one row per title holding the
// sort key (jet::appendSortKey) of each sorted field. Indexes on the keys use SQLite's plain binary
// order, so every SQLite tool finds the file sound. Triggers in the file mark a title's keys stale
// when any tool adds or changes it; these functions renew them with the program's collation.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace rs {

// Renews the keys marked stale and drops the keys of titles that are gone; returns how many keys
// were renewed. One step: inside the caller's transaction when one is open. Throws EngineError.
int refreshSortKeys(sqlite3* db);

// Computes every key afresh and rebuilds the key indexes (a file just filled or upgraded).
void rebuildSortKeys(sqlite3* db);

// (Re)makes the sort keys table, its indexes and triggers and the six sort views as this version
// makes them, then computes every key; the catalogue's own tables are not touched. For an upgraded
// or repaired file, or one whose objects another tool removed or altered. One step, like refresh.
void installSortKeys(sqlite3* db);

// True when the file holds the sort keys' objects and the six views exactly as this version makes them.
bool sortKeysIntact(sqlite3* db);

// What opening a catalogue does on the program's connection: reinstalls the sort keys when they
// are not intact, else renews the stale ones. Throws EngineError.
void prepareSortKeys(sqlite3* db);

// Runs statements that build indexes with SQLite's sorter on helper threads, which makes each
// index build of a large table markedly quicker. Throws EngineError.
void buildIndexes(sqlite3* db, const QStringList& statements);

// The query that gives the RecIDs of a saved sort view in its order from the keys alone (no row
// of Recordings read), or an empty text for any other name.
QString sortViewKeysSql(const QString& view);

// The definition of a saved sort view as this version stores it, or an empty text.
QString sortViewSql(const QString& view);

} // namespace rs
