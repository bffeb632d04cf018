#pragma once

#include "backup/ZipReader.h"

#include <QDate>
#include <QString>

namespace rs {

// The texts of the restore tab's information box.
namespace restoretext {

// The listing's heading line and one line per member, 80 columns each, ended by a line break.
QString heading();
QString memberLine(const ZipMember& m);

// The block of totals after a successful run; a list run adds the lead-in to the listing.
QString summary(const QString& archive, const ZipTotals& totals, bool listRun);

// The start of the box after a failed run on the restore tab.
QString failure(int code);

// The reader's printed text as the box shows it: line feeds become line breaks, except that a
// line ending in "Target file exists." is ended by "..". skipped counts those lines.
QString printed(const QString& text, int* skipped = nullptr);

// "· THIS IS THE LAST BACKUP FILE CREATED (m/d/yyyy) ·" and a line break.
QString lastBackup(const QDate& date);

inline const QString equalsLine = QString(70, QLatin1Char('='));

} // namespace restoretext
} // namespace rs
