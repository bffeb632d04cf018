#pragma once

#include <QString>
#include <array>

namespace rs {

// User text as a literal inside a Jet Like pattern: the pattern characters * ? # and [ are
// bracketed ([*] [?] [#] [[]) so they match themselves. Quotes are not touched.
QString likeLiteral(const QString& text);
// Text as the inside of a single-quoted literal: every ' doubled.
QString quoteDoubled(const QString& text);
// Blanks trimmed from both ends (blanks only, not tabs).
QString trimBlanks(const QString& text);

// The six lines of the custom filter dialog, in its order: Video Title, Star(s), Category Type,
// Media Type, Volume Number, Location.
struct FilterLine {
    QString value;         // text typed, or the list entry picked ("" for the blank entry)
    bool fullWord = false; // "Full word (exact) match"
};
using FilterLines = std::array<FilterLine, 6>;

// The bracketed field name of a line ("[Video Title]" .. "[Location]").
QString filterFieldName(int line);
// Lines 2 and 3 are lists; their full-word box is always ticked.
bool isFilterListLine(int line);

// The statement built from the lines: conditions joined by " AND " (allTrue) or " OR ",
// "SELECT * FROM RECORDINGS WHERE (" ... ") ORDER BY [Video Title];". Empty when no line holds
// a condition.
QString buildFilterStatement(const FilterLines& lines, bool allTrue);

} // namespace rs
