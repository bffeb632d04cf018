#pragma once

namespace rs {

struct ProcessState;
struct Services;

// Reads section "Prefs" (and "Files" autol) into state.prefs and state.autoload, with every
// default and bad-value rule, writing back ddrv and dprtr where they are repaired; then reads
// the recent-files list (ReadRecentFiles). Window ticks and colours are applied by the window.
void LoadPrefs(ProcessState& state, const Services& services);

// The reading half of LoadMRU: state.recentFiles from "Files" 1recf..4recf, trimmed, entries
// holding a path first in stored order. Without a settings file: all empty, autoload false.
// Returns the number of entries that hold a path.
int ReadRecentFiles(ProcessState& state);

} // namespace rs
