#pragma once

#include "engine/Engine.h"

#include <QString>

namespace rs {

// Rebuilds the catalogue at path from what can still be read: every readable title record and
// list item goes into a fresh catalogue written beside it, which then takes the original's place in
// one rename. The original is left untouched on any failure. Throws EngineError.
RepairReport rebuildCatalogue(const QString& path);

} // namespace rs
