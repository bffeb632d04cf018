#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace rs {

// Stamp in the file header that marks a catalogue file ('RSCF') and the schema revision.
inline constexpr int CatalogueApplicationId = 1381188422;
inline constexpr int CatalogueSchemaVersion = 1;

// The statements that make an empty catalogue with its starting lists.
QString catalogueSchemaSql();

// The title record fields in table order, and the three tables and six sort views.
QStringList recordingFieldNames();
QStringList catalogueTableNames();
QStringList sortViewNames();

// Makes a fresh empty catalogue at path, identical to the shipped template.
// Throws EngineError when the file exists already or cannot be written.
void createCatalogueFile(const QString& path);

// Runs the schema on an open, empty connection (the dialect must be registered).
void createCatalogueSchema(sqlite3* db);

} // namespace rs
