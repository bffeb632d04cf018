#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace rs::bench {

// Writes a new catalogue at path (which must not exist) holding titles title records with
// RecIDs 1..titles. The same seed always gives the same file content. Titles come a few to a
// volume; a few percent begin with an accented letter or a digit; about a third carry notes;
// categories and media types are the template's lists. Throws EngineError on failure.
void generateCatalogue(const QString& path, int titles, quint32 seed = 1);

// The folder that keeps generated catalogues between runs: $RS_BENCH_DIR, else
// <temp>/reelshelf-bench; made when missing.
QString benchFolder();

// The title counts given on the command line, else the defaults.
QList<int> benchSizes(int argc, char** argv, const QList<int>& defaults);

// The catalogue as the first revision of the program wrote it, for files an upgrade starts from:
// its tables and sort views, and the text indexes it kept on Recordings.
extern const char* const PreviousRevisionSchema;
extern const char* const PreviousRevisionIndexes;

} // namespace rs::bench
