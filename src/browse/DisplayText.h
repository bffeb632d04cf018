#pragma once

#include <QString>
#include <QVariant>

namespace rs {

// A value read from a data file may be of any size; laying out megabytes of text would freeze the
// window. The grid and the detail panel show each field up to the length the title editor lets it
// hold, and Notes up to kNotesShown characters followed by notesCutMark(). The file keeps the
// whole value.
inline constexpr int kNotesField = 6;
inline constexpr qsizetype kNotesShown = 32767;

// The most characters shown of the field at position field (0 to 7) of a record source.
qsizetype shownLength(int field);
// The text the grid or a detail box shows for a field's value.
QString displayText(int field, const QVariant& value);
// Follows Notes cut for display; length is the whole value's length in characters.
QString notesCutMark(qsizetype length);

} // namespace rs
