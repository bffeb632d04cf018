#pragma once

#include "reports/ReportTable.h"

#include <vector>

namespace rs {

// The boxes of a table after its spans are settled, row-major (rows x columns): a span set on a
// cell inside another span stretches the outer one; the heading row spans no body rows; a column
// span stops short of a box that is already there.
struct SpanInfo {
    int rowSpan = 1;
    int colSpan = 1;
    bool covered = false;
    int ownerRow = -1; // for a covered cell: the cell whose box covers it
    int ownerCol = -1;
};

std::vector<SpanInfo> resolveSpans(const ReportTable& table);

} // namespace rs
