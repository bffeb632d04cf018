#pragma once

#include "import/ImportSource.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace rs {

class Database;
class SortKeyLoader;

enum class ExistingTitles { AddAnyway, Skip };

// What an import would do or did.
struct ImportSummary {
    qint64 rowsRead = 0;
    qint64 added = 0; // rows to add (plan) or added (run)
    qint64 skippedNoTitle = 0;
    qint64 skippedExisting = 0;
    qint64 valuesCut = 0;      // values shortened to their field's limit
    QStringList newCategories; // items added to the Categories list
    QStringList newMedia;      // items added to the Media list
};

// Progress from 0 to 100; returning false cancels the import (nothing is written).
using ImportProgress = std::function<bool(int percent)>;

// Writes titles read from a file into the open catalogue. Values are cut to the editor's field
// limits; rows without a title are skipped; a category or media type the catalogue's lists do not
// hold is added to that list. "Already exists" means a title equal (without regard to case or
// trailing blanks) to one the catalogue held before the import. The whole import is one
// transaction: an error or a cancel leaves the catalogue exactly as it was.
class TitleImporter {
public:
    explicit TitleImporter(Database& db);

    // Reads the whole source and counts; writes nothing.
    ImportSummary plan(ImportSource& source, ExistingTitles existing, const ImportProgress& progress = {});
    // Throws EngineError on a database failure and ImportError on a bad file (both after rolling
    // back); returns nullopt-like summary with added 0 when cancelled (cancelled() then true).
    ImportSummary run(ImportSource& source, ExistingTitles existing, const ImportProgress& progress = {});
    bool cancelled() const { return m_cancelled; }

    // The comparison key of a title: case-folded, trailing blanks dropped.
    static QString titleKey(const QString& title);

private:
    // Writes when write is true; keys, when given, takes each added title's sort keys.
    ImportSummary pass(ImportSource& source, ExistingTitles existing, const ImportProgress& progress,
                       SortKeyLoader* keys, bool write = true);
    void loadExisting();

    Database& m_db;
    QSet<QString> m_existingTitles;
    QSet<QString> m_categories;
    QSet<QString> m_media;
    bool m_loaded = false;
    bool m_cancelled = false;
};

} // namespace rs
