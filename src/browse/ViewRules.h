#pragma once

#include "settings/CodedEntry.h"

#include <QString>
#include <QStringList>

namespace rs {

// The saved query behind a sort code: 2 StarSort ... 6 LocationSort, anything else TitleSort.
QString recordSourceForSort(int sortCode);

// The 28 entries of the title-letter list: "Show All", "0 - 9", "A".."Z".
QStringList titleLetterEntries();

// The query text for a title-letter entry (1..27); empty for 0 ("Show All") and out of range.
QString titleLetterStatement(int index);

} // namespace rs
