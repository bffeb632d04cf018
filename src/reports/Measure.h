#pragma once

#include "common/Twips.h"

#include <QString>
#include <optional>

namespace rs {

inline constexpr double TwipsPerPoint = 20.0;

// A measure in twips from a number ("720") or a number with a unit: "in", "pt", "cm", "mm",
// "tw" ("1in", ".5in", "3pt"). Blanks around number and unit are allowed. nullopt when the
// text is not a measure.
std::optional<double> parseMeasure(const QString& text);

} // namespace rs
