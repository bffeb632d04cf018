#pragma once

#include "import/CsvReader.h"
#include "import/ImportRecord.h"
#include "import/TitleImporter.h"

#include <QVector>
#include <memory>

namespace rs {

class ImportSource;

enum class ImportFileKind { Csv, Collection };

// Everything the import dialog settles: the file, how to read it and what to do with titles that
// are already in the catalogue.
struct ImportRequest {
    QString path;
    ImportFileKind kind = ImportFileKind::Csv;
    CsvOptions csv;                // encoding and separator (CSV)
    bool firstLineHeadings = true; // CSV
    QVector<ImportField> mapping;  // CSV: one field (or Skip) per column
    ExistingTitles existing = ExistingTitles::AddAnyway;

    // A fresh reader over the file. Throws ImportError.
    std::unique_ptr<ImportSource> openSource() const;
};

// The kind of file at path, from its first bytes: a ZIP or an XML collection is a collection file,
// anything else is read as CSV.
ImportFileKind detectImportKind(const QString& path);

// Cuts each value to its field's limit (outer blanks dropped); returns how many were cut.
int cutToFieldLimits(ImportRecord& record);

} // namespace rs
