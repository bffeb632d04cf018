#pragma once

#include <QString>

#include <functional>

namespace rs {

// Reports how far an upgrade has come, 0 to 100, now and then while it works.
using UpgradeProgress = std::function<void(int percent)>;

// Brings a catalogue of an earlier schema revision at path to this one. The work happens on a copy
// beside the file while the file is held against every writer; the copy, checked, then takes the
// file's place in one rename, so the file is at every moment either wholly old or wholly new.
// Working copies that an interrupted upgrade left behind are cleared first. Returns false when
// the file needed no upgrade (another process may have done it meanwhile). Throws EngineError.
bool upgradeCatalogue(const QString& path, const UpgradeProgress& progress = {});

// The suffix of an upgrade's working copy, named ".<file name>.<8 hex digits>" + this.
inline constexpr const char* UpgradeSuffix = ".upgrade";

} // namespace rs
