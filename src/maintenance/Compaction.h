#pragma once

#include <QString>

namespace rs {

// Compacts the catalogue at path into workingCopy (a leftover there of any size is replaced), checks
// the copy and renames it over the original. Writers of the file are held off from start to end, so a
// change made elsewhere meanwhile fails instead of being lost. Throws EngineError: err::ReplaceFailed
// when only the rename failed (the checked copy then stays at workingCopy); anything else leaves the
// original as it was and no working copy behind.
void compactCatalogue(const QString& path, const QString& workingCopy);

} // namespace rs
