#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace rs {

// Stamp in the file header that marks a catalogue file ('RSCF') and the schema revision.
inline constexpr int CatalogueApplicationId = 1381188422;
inline constexpr int CatalogueSchemaVersion = 2;

// Longest category or media item. An item is also a title's "Category Type" or "Media Type", which
// hold 50 characters, so the lists keep that cap rather than leaving their columns unsized. The list
// editor's new-item box is limited to this length (as the title editor's boxes are to their fields),
// so a longer item is never typed and the engine's refusal (3163) never reaches the user.
inline constexpr int ListItemMaxLength = 50;

// The statements that make an empty catalogue with its starting lists: the tables, then the
// sort keys with their indexes, triggers and the six sort views (sortKeysSql()).
QString catalogueSchemaSql();
QString sortKeysSql();

// One object of a catalogue as SQLite records it in sqlite_master.
struct SchemaObject {
    QString type; // "table", "index", "trigger" or "view"
    QString name;
    QString table;
    QString sql;
};

// Every object a catalogue of this version holds, in the order they are made. The program's own
// additions (the sort keys table, its indexes and triggers) are named "rs_…".
const QList<SchemaObject>& catalogueSchemaObjects();

// The triggers this program puts on a catalogue, and whether a trigger found in a file is one of
// them exactly as made (same name, same definition as stored in sqlite_master).
QStringList catalogueTriggerNames();
bool isCatalogueTrigger(const QString& name, const QString& sql);
QStringList ownTriggerNames(); // the same as catalogueTriggerNames()

// The tables the six sort views read: the titles and their sort keys.
QStringList sortViewTables();

// The title record fields in table order, and the three tables and six sort views.
QStringList recordingFieldNames();
QStringList catalogueTableNames();
QStringList sortViewNames();

// Makes a fresh empty catalogue at path, identical to the shipped template.
// Throws EngineError when the file exists already or cannot be written.
void createCatalogueFile(const QString& path);

// Runs the schema on an open, empty connection (the dialect must be registered).
void createCatalogueSchema(sqlite3* db);

// The schema revision stamped in an open file (0 when unreadable).
int catalogueSchemaVersion(sqlite3* db);

} // namespace rs
