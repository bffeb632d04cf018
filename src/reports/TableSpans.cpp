/*
 * Settles a table's requested spans into one grid in three passes over a shared array. Requests
 * are first clamped to the table, then row spans are merged down each column, and last column
 * spans spread right over their neighbours. The last pass must follow the second, because it uses
 * the settled row spans and covered marks.
 */
#include "reports/TableSpans.h"

#include <algorithm>

namespace rs {

std::vector<SpanInfo> resolveSpans(const ReportTable& table)
{
    const int rows = int(table.rows.size());
    const int cols = table.columnCount();
    std::vector<SpanInfo> out(size_t(rows) * size_t(cols));
    auto at = [&](int r, int c) -> SpanInfo& { return out[size_t(r) * size_t(cols) + size_t(c)]; };
    for (int r = 0; r < rows; ++r) {
        const auto& cells = table.rows[r].cells;
        for (int c = 0; c < cols && c < cells.size(); ++c) {
            // Both upper bounds are at least 1 inside this loop, so a span of 0 or less becomes 1.
            at(r, c).colSpan = std::clamp(cells[c].colSpan, 1, cols - c);
            at(r, c).rowSpan = r == 0 ? 1 : std::clamp(cells[c].rowSpan, 1, rows - r);
        }
    }
    for (int c = 0; c < cols; ++c) {
        int owner = -1, end = -1;
        for (int r = 1; r < rows; ++r) {
            SpanInfo& s = at(r, c);
            if (owner >= 0 && r <= end) {
                s.covered = true;
                s.ownerRow = owner;
                s.ownerCol = c;
                if (s.rowSpan > 1) {
                    // An owner in row 1 spanning 3 ends at row 3; a cell there spanning 2 moves
                    // the end to 4, so the owner spans 4.
                    end = std::min(rows - 1, std::max(end, r + s.rowSpan - 1));
                    at(owner, c).rowSpan = end - owner + 1;
                }
                s.rowSpan = 1;
                s.colSpan = 1;
                continue;
            }
            owner = s.rowSpan > 1 ? r : -1;
            end = r + s.rowSpan - 1;
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            SpanInfo& s = at(r, c);
            if (s.covered || s.colSpan <= 1)
                continue;
            for (int k = 1; k < s.colSpan; ++k) {
                if (at(r, c + k).covered) {
                    s.colSpan = k;
                    break;
                }
                for (int rr = r; rr < r + s.rowSpan; ++rr) {
                    SpanInfo& next = at(rr, c + k);
                    next.covered = true;
                    next.ownerRow = r;
                    next.ownerCol = c;
                    next.rowSpan = 1;
                    next.colSpan = 1;
                }
            }
        }
    return out;
}

} // namespace rs
