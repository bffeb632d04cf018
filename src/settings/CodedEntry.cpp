/*
 * Splits a line by position: the last two characters hold the code, the rest is the text.
 */
#include "settings/CodedEntry.h"

#include <algorithm>

namespace rs {

CodedEntry splitCodedEntry(const QString& line)
{
    CodedEntry e;
    e.text = line.left(std::max<qsizetype>(0, line.size() - 2));
    bool ok = false;
    // "Title 7" gives "Title" and 7; an ending that is not a number gives code 0.
    const int code = line.right(2).trimmed().toInt(&ok);
    e.code = ok ? code : 0;
    return e;
}

} // namespace rs
