/*
 * Turns table rows into boxes with known spans, measures them, and places them in chains of rows
 * that share a page. Rows are settled (resolved and measured) as they become final, and a chain is
 * placed once its last row is settled. Drawing appends fills, lines and texts to the engine's
 * current page, while m_y holds the position and is written back to the engine after each advance
 * and at the end. A cell spanning rows is only noted when its first row is placed; it is drawn
 * when its last row or a page break fixes its bottom.
 */
#include "reports/TableLayout.h"

#include "reports/PageEngine.h"
#include "reports/TableSpans.h"
#include "reports/TextWrap.h"

#include <algorithm>
#include <cmath>

namespace rs {

TableLayout::TableLayout(PageEngine& engine, const ReportTable& table, const FontStyle& baseFont)
    : m_engine(engine), m_table(table), m_base(baseFont)
{
    m_rows = 0;
    m_cols = table.columnCount();
    m_firstBody = 1;
    const double left = engine.marginLeft();
    const double right = engine.pageWidth() - engine.marginRight();
    const double width = table.width();
    // Align 1 centers the table between the margins, 2 sets it at the right margin, other values
    // at the left. With margins at 1000 and 9000 and a width of 4000, the left edge is 3000, 5000
    // or 1000.
    m_x0 = table.align == 1 ? (left + right - width) / 2 : table.align == 2 ? right - width : left;
    double x = m_x0;
    for (const auto& col : table.columns) {
        m_colX.push_back(x);
        x += col.width;
    }
    // One extra entry lets the right edge of a box be read as m_colX[c + colSpan], even in the
    // last column.
    m_colX.push_back(x);
}

void TableLayout::resolveRow(int r)
{
    const auto& cells = m_table.rows[r].cells;
    const int total = int(m_table.rows.size());
    for (int c = 0; c < m_cols; ++c) {
        Cell& cl = cell(r, c);
        if (cl.covered)
            continue; // covered by a box spanning columns from the left
        cl.colSpan = c < cells.size() ? std::clamp(cells[c].colSpan, 1, m_cols - c) : 1;
        cl.rowSpan = r == 0 || c >= cells.size() ? 1 : std::clamp(cells[c].rowSpan, 1, total - r);
    }
    if (r == 0)
        return;
    // Row spans, column by column: a span set inside another stretches the outer one.
    for (int c = 0; c < m_cols; ++c) {
        Cell& cl = cell(r, c);
        int& owner = m_colOwner[size_t(c)];
        int& end = m_colEnd[size_t(c)];
        // The owner and end of a column's open span persist between calls, so rows must be
        // resolved in ascending order. An owner in row 2 spanning 3 rows ends at row 4; a span of
        // 4 starting in row 3 moves that end to row 6 and makes the owner's rowSpan 5.
        if (owner >= 0 && r <= end) {
            if (cl.rowSpan > 1) {
                end = std::min(total - 1, std::max(end, r + cl.rowSpan - 1));
                cell(owner, c).rowSpan = end - owner + 1;
            }
            cl = Cell{};
            cl.covered = true;
            cl.ownerRow = owner;
            cl.ownerCol = c;
            // A box spanning rows and columns covers the same columns here.
            const int wide = cell(owner, c).colSpan;
            for (int k = 1; k < wide && c + k < m_cols; ++k) {
                Cell& next = cell(r, c + k);
                next = Cell{};
                next.covered = true;
                next.ownerRow = owner;
                next.ownerCol = c;
            }
            continue;
        }
        // The loop above has put this cell inside a wide box from the left, so it opens no span of
        // its own.
        if (cl.covered)
            continue;
        owner = cl.rowSpan > 1 ? r : -1;
        end = r + cl.rowSpan - 1;
    }
    // Column spans stop short of a box that is already there.
    for (int c = 0; c < m_cols; ++c) {
        Cell& cl = cell(r, c);
        if (cl.covered || cl.colSpan <= 1)
            continue;
        for (int k = 1; k < cl.colSpan; ++k) {
            Cell& next = cell(r, c + k);
            // A colSpan of 3 at column 1 becomes 2 when column 3 belongs to a box from above.
            if (next.covered && next.ownerCol != c) {
                cl.colSpan = k;
                break;
            }
            next = Cell{};
            next.covered = true;
            next.ownerRow = r;
            next.ownerCol = c;
        }
    }
}

void TableLayout::measureRow(int r)
{
    FontTable& fonts = m_engine.m_fonts;
    if (r == 0 && !m_table.hasHeading)
        return;
    const quint16 baseIndex = fonts.indexOf(m_base);
    const TableRow& row = m_table.rows[r];
    double textMax = fonts.lineHeight(baseIndex);
    bool firstFont = true;
    for (int c = 0; c < m_cols; ++c) {
        Cell& cl = cell(r, c);
        const TableCell& src = row.cells[c];
        FontStyle style = m_base;
        if (src.fontSize)
            style.size = *src.fontSize;
        if (src.bold)
            style.bold = *src.bold;
        if (src.italic)
            style.italic = *src.italic;
        cl.font = style == m_base ? baseIndex : fonts.indexOf(style);
        // The first column's font sets the minimum, so a row without text is still one line high.
        if (firstFont) {
            textMax = fonts.lineHeight(cl.font);
            firstFont = false;
        }
        if (cl.covered)
            continue;
        const double pad = m_table.columns[c].underscore ? 0 : HPad;
        const double width = m_colX[size_t(c + cl.colSpan)] - m_colX[size_t(c)] - 2 * pad;
        if (!src.text.isEmpty()) {
            FittedText fitted = fitText(src.text, fonts, cl.font, width);
            cl.font = fitted.font;
            cl.lines = std::move(fitted.lines);
        }
        // The text of a cell spanning rows is left out here; settle adds its need once the heights
        // of its rows are known.
        if (cl.rowSpan == 1)
            textMax = std::max(textMax, cl.lines.size() * fonts.lineHeight(cl.font));
    }
    m_height[size_t(r)] = textMax + 2 * VPad + row.spaceAbove + row.spaceBelow;
}

void TableLayout::settle(int rows)
{
    rows = std::min(rows, int(m_table.rows.size()));
    if (rows <= m_rows)
        return;
    const int from = m_rows;
    // Cells are stored relative to m_cellBase but heights by absolute row, since trimming drops
    // cells and leaves heights.
    m_cells.resize(size_t(rows - m_cellBase) * size_t(m_cols));
    m_height.resize(size_t(rows), 0);
    for (int r = from; r < rows; ++r)
        resolveRow(r);
    for (int r = from; r < rows; ++r)
        measureRow(r);
    m_rows = rows;
    // A spanning cell taller than its rows makes its last row taller. Spans of settled rows end
    // inside them.
    FontTable& fonts = m_engine.m_fonts;
    for (int r = std::max(from, m_firstBody); r < rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            const Cell& cl = cell(r, c);
            if (cl.covered || cl.rowSpan <= 1)
                continue;
            const int last = std::min(rows - 1, r + cl.rowSpan - 1);
            const double need = cl.lines.size() * fonts.lineHeight(cl.font) + 2 * VPad + m_table.rows[r].spaceAbove
                                + m_table.rows[last].spaceBelow;
            // If a span needs 1000 and its rows total 800, the last row grows by 200. Heights
            // change in place, so a later span over that row counts the gain.
            double have = 0;
            for (int k = r; k <= last; ++k)
                have += m_height[size_t(k)];
            if (have < need)
                m_height[size_t(last)] += need - have;
        }
}

double TableLayout::bottom() const { return m_engine.contentBottom(); }

double TableLayout::freshRoom() const
{
    return bottom() - m_engine.marginTop() - (m_table.hasHeading ? m_height[0] : 0);
}

double TableLayout::pendingHeading() const { return m_segmentPending && m_table.hasHeading ? m_height[0] : 0; }

void TableLayout::start()
{
    if (m_started || m_cols == 0)
        return;
    m_started = true;
    m_colOwner.assign(size_t(m_cols), -1);
    m_colEnd.assign(size_t(m_cols), -1);
    // The room on a page depends on the heading's height, so row 0 is settled before any row is
    // placed.
    settle(1); // the heading row
    m_spans.assign(size_t(m_cols), OpenSpan{});
    m_y = m_engine.m_y;
    m_fresh = m_y <= m_engine.marginTop() + 1;
    m_segmentPending = true;
    m_next = m_firstBody;
}

void TableLayout::advance(int settledRows)
{
    if (m_cols == 0)
        return;
    start();
    settle(settledRows);
    while (m_next < m_rows) {
        // A chain waits until its last row is settled, since rows still to come could join it.
        // Rows left over are taken up by the next call.
        const int end = chainEnd(m_next);
        if (end < 0)
            break; // its last row is not settled yet
        placeChain(m_next, end);
        m_next = end + 1;
        // Erasing from the front of the vector moves the cells behind, so it waits until more than
        // 4096 rows have built up.
        if (m_next - m_cellBase > 4096)
            trimPlaced();
    }
    m_engine.m_y = m_y;
}

void TableLayout::trimPlaced()
{
    // Rows before the earliest one still needed can go. With m_next at 4097 and an open span owned
    // by row 4090, rows 0 to 4089 are dropped.
    int keep = m_next;
    for (const OpenSpan& span : m_spans)
        if (span.row >= 0)
            keep = std::min(keep, span.row);
    // Resolving goes on from the open row spans' owners, so they stay too.
    for (int c = 0; c < m_cols; ++c)
        if (m_colOwner[size_t(c)] >= 0 && m_colEnd[size_t(c)] >= m_rows)
            keep = std::min(keep, m_colOwner[size_t(c)]);
    if (keep - m_cellBase < 1024)
        return;
    // The heading row is copied before the first erase because later pages draw it again. From
    // then on cell() answers for any row above m_cellBase with this copy, so dropped body rows
    // must not be asked for.
    if (m_cellBase == 0)
        m_head.assign(m_cells.begin(), m_cells.begin() + m_cols);
    m_cells.erase(m_cells.begin(), m_cells.begin() + ptrdiff_t(size_t(keep - m_cellBase) * size_t(m_cols)));
    m_cellBase = keep;
}

void TableLayout::finish()
{
    if (m_cols == 0)
        return;
    start();
    m_final = true;
    advance(int(m_table.rows.size()));
    startSegment(); // a table of a heading row alone still shows it
    for (int c = 0; c < m_cols; ++c)
        if (m_spans[size_t(c)].row >= 0) {
            drawSpanPiece(c, m_y);
            m_spans[size_t(c)].row = -1;
        }
    fullWidthLine(m_y);
    m_engine.m_y = m_y;
    m_engine.m_x = m_engine.marginLeft();
}

void TableLayout::placeChain(int r, int end)
{
    double h = 0;
    for (int k = r; k <= end; ++k)
        h += m_height[size_t(k)];
    // freshRoom tells whether the chain can stay whole at all, the inner test whether it can do so
    // on this page. With the bottom at 14000, m_y at 13000 and no heading pending, a chain of 1200
    // moves on, unless the page is fresh and a break would gain nothing.
    if (h <= freshRoom()) {
        // The heading row goes with the rows below it, never alone at the foot of a page.
        if (m_y + pendingHeading() + h > bottom() + 0.5 && !m_fresh)
            breakPage();
        for (int k = r; k <= end; ++k)
            placeRow(k);
    } else {
        // A chain taller than a page goes row by row.
        for (int k = r; k <= end; ++k)
            placeTallRow(k);
    }
    // Placed rows keep no wrapped lines but those of spans still open.
    for (int k = r; k <= end; ++k)
        for (int c = 0; c < m_cols; ++c) {
            Cell& cl = cell(k, c);
            if (cl.rowSpan <= 1 || m_spans[size_t(c)].row != k)
                cl.lines = QStringList();
        }
}

int TableLayout::chainEnd(int r) const
{
    const double room = freshRoom();
    const int known = m_final ? int(m_table.rows.size()) : m_rows;
    // The end moves while the loop runs, so rows pulled in are checked as well. If row 3 keeps
    // with row 4, and row 4 has a cell spanning 3 rows that fit on a page, the end goes from 3 to
    // 4 to 6.
    int end = r;
    for (int k = r; k <= end; ++k) {
        if (k >= m_rows)
            return -1;
        if (m_table.rows[k].keepWithNext && k + 1 < int(m_table.rows.size()))
            end = std::max(end, k + 1);
        for (int c = 0; c < m_cols; ++c) {
            const Cell& cl = cell(k, c);
            if (cl.covered || cl.rowSpan <= 1)
                continue;
            const int last = k + cl.rowSpan - 1;
            if (last <= end)
                continue;
            if (last >= m_rows)
                return -1;
            // A span taller than a page cannot stay together; its rows flow on.
            double h = 0;
            for (int j = k; j <= last && h <= room; ++j)
                h += m_height[size_t(j)];
            if (h <= room)
                end = last;
        }
    }
    return end < known ? end : -1;
}

void TableLayout::placeTallRow(int r)
{
    const double h = m_height[size_t(r)];
    if (m_y + pendingHeading() + h <= bottom() + 0.5) {
        placeRow(r);
        return;
    }
    if (h <= freshRoom()) {
        if (!m_fresh)
            breakPage();
        placeRow(r);
        return;
    }
    // Taller than a page: split between lines, as many as fit on each page.
    double lh = 0;
    int lines = 0;
    for (int c = 0; c < m_cols; ++c) {
        const Cell& cl = cell(r, c);
        // Lines are counted by the tallest font in the row, and all cells begin the next piece at
        // the same line index.
        lh = std::max(lh, m_engine.m_fonts.lineHeight(cl.font));
        if (!cl.covered)
            lines = std::max(lines, int(cl.lines.size()));
    }
    const TableRow& row = m_table.rows[r];
    int first = 0;
    while (first < lines) {
        const double avail = bottom() - m_y - pendingHeading() - 2 * VPad - (first == 0 ? row.spaceAbove : 0);
        int fit = int(avail / lh);
        if (fit < 1) {
            // The row is tried again on a new page; if the page is already fresh, one line is
            // forced, or the loop would never end.
            if (!m_fresh) {
                breakPage();
                continue;
            }
            fit = 1; // a page that cannot hold one line still takes one
        }
        fit = std::min(fit, lines - first);
        const bool last = first + fit >= lines;
        const double piece = fit * lh + 2 * VPad + (first == 0 ? row.spaceAbove : 0) + (last ? row.spaceBelow : 0);
        placeRow(r, first, piece, last);
        first += fit;
        if (!last)
            breakPage();
    }
}

void TableLayout::startSegment()
{
    // The flag makes this run once per page. The heading's lines survive for the redraw because
    // placeChain clears only body rows.
    if (!m_segmentPending)
        return;
    m_segmentPending = false;
    if (m_table.hasHeading) {
        const double top = m_y;
        const double bot = top + m_height[0];
        for (int c = 0; c < m_cols; ++c)
            if (!cell(0, c).covered)
                drawBox(0, c, top, bot, 0, true);
        fullWidthLine(top);
        drawRowLines(0, top, bot);
        m_y = bot;
    }
    fullWidthLine(m_y);
    // Open spans go on below the repeated heading, so their next piece starts here and not at the
    // top of the page.
    for (auto& span : m_spans)
        span.segTop = m_y;
}

void TableLayout::placeRow(int r, int firstLine, double pieceHeight, bool lastPiece)
{
    // Must come first: it may draw the heading and move m_y, from which the row's top and the span
    // shortfall are taken.
    startSegment();
    double height = pieceHeight > 0 ? pieceHeight : m_height[size_t(r)];
    if (lastPiece) {
        // Spans ending here may still have lines to show after a break cut them.
        double extra = spanShortfall(r, m_y);
        // The extra height can push a row past the bottom although its chain was found to fit.
        // After the break the shortfall is worked out again, because breakPage may have shown some
        // lines and the spans have a new segment top.
        if (extra > 0 && pieceHeight <= 0 && !m_fresh && m_y + height + extra > bottom() + 0.5) {
            breakPage();
            startSegment();
            extra = spanShortfall(r, m_y);
        }
        height += std::max(0.0, extra);
    }
    const double top = m_y;
    const double bot = top + height;
    for (int c = 0; c < m_cols; ++c) {
        const Cell& cl = cell(r, c);
        if (cl.covered)
            continue;
        // The bottom of a cell spanning rows is not known yet, so only its start and last row are
        // recorded.
        if (cl.rowSpan == 1)
            drawBox(r, c, top, bot, firstLine, true);
        else
            m_spans[size_t(c)] = OpenSpan{r, r + cl.rowSpan - 1, top, 0};
    }
    drawRowLines(r, top, bot);
    m_y = bot;
    m_fresh = false;
    if (!lastPiece)
        return;
    for (int c = 0; c < m_cols; ++c) {
        OpenSpan& span = m_spans[size_t(c)];
        if (span.row >= 0 && span.endRow == r) {
            drawSpanPiece(c, bot);
            span.row = -1;
        }
    }
}

double TableLayout::spanShortfall(int r, double top) const
{
    double extra = 0;
    for (int c = 0; c < m_cols; ++c) {
        const OpenSpan& span = m_spans[size_t(c)];
        if (span.row < 0 || span.endRow != r)
            continue;
        const Cell& cl = cell(span.row, c);
        const int left = int(cl.lines.size()) - span.nextLine;
        if (left <= 0)
            continue;
        // Three lines of 240 left need 720 plus 40 of padding; with 500 between the segment top
        // and the row's bottom, the row must grow by 260.
        const double need = left * m_engine.m_fonts.lineHeight(cl.font) + 2 * VPad + m_table.rows[span.row].spaceAbove
                            + m_table.rows[r].spaceBelow;
        const double have = top + m_height[size_t(r)] - span.segTop;
        extra = std::max(extra, need - have);
    }
    return extra;
}

void TableLayout::drawSpanPiece(int c, double bottom)
{
    OpenSpan& span = m_spans[size_t(c)];
    const Cell& cl = cell(span.row, c);
    const int n = int(cl.lines.size());
    if (span.nextLine < n) {
        // nextLine moves on by the lines that fit, so the piece after a break resumes with the
        // first one not drawn.
        span.nextLine += drawBox(span.row, c, span.segTop, bottom, span.nextLine, true);
        return;
    }
    // Every line was shown above the break: show the cell again when it fits whole.
    const double lh = m_engine.m_fonts.lineHeight(cl.font);
    const bool whole = n > 0 && innerHeight(span.row, span.segTop, bottom, 0) + 0.5 >= n * lh;
    drawBox(span.row, c, span.segTop, bottom, whole ? 0 : n, true);
}

void TableLayout::breakPage()
{
    // Spans cut by the break show their part here and their text again on the next page.
    for (int c = 0; c < m_cols; ++c)
        if (m_spans[size_t(c)].row >= 0) {
            // The pieces belong to the page being left, so they are drawn before newPage. The
            // heading is not drawn here; the pending flag leaves it to startSegment when the next
            // row is placed.
            drawSpanPiece(c, m_y);
            m_spans[size_t(c)].segTop = m_y;
        }
    fullWidthLine(m_y);
    m_engine.newPage();
    m_y = m_engine.m_y;
    m_fresh = true;
    m_segmentPending = true;
}

void TableLayout::fullWidthLine(double y)
{
    if (m_table.border == 0)
        return;
    m_engine.target().lines.push_back(
        PageLine{float(m_colX.front()), float(y), float(m_colX.back()), float(y), m_lineWidth});
}

double TableLayout::innerHeight(int r, double top, double bottom, int firstLine) const
{
    const TableRow& row = m_table.rows[r];
    return bottom - VPad - (top + VPad + (firstLine == 0 ? row.spaceAbove : 0));
}

int TableLayout::drawBox(int r, int c, double top, double bottom, int firstLine, bool shade)
{
    const Cell& cl = cell(r, c);
    Page& page = m_engine.target();
    const double left = m_colX[size_t(c)];
    const double right = m_colX[size_t(c + cl.colSpan)];
    if (shade) {
        const QColor& color = r == 0 ? m_table.headingShade : m_table.bodyShade;
        if (color.isValid())
            page.fills.push_back(
                PageFill{float(left), float(top), float(right - left), float(bottom - top), color.rgb()});
    }
    // The shade is already added, so a box with no lines left to show is still colored.
    if (cl.lines.isEmpty() || firstLine >= cl.lines.size())
        return 0;
    const TableRow& row = m_table.rows[r];
    const ColumnFormat& fmt = m_table.columns[c];
    const CellAlign align = m_table.rows[r].cells[c].align.value_or(fmt.align);
    const QFontMetricsF& fm = m_engine.m_fonts.metrics(cl.font);
    const double lh = fm.lineSpacing();
    const double pad = fmt.underscore ? 0 : HPad;
    // Later pieces of a spanning cell keep the space above, matching the need worked out in
    // spanShortfall; a cell of a single split row has it only in its first piece.
    const double innerTop = top + VPad + (firstLine == 0 || cl.rowSpan > 1 ? row.spaceAbove : 0);
    const double innerBottom = bottom - VPad;
    // Lines that fit the box; the first one may use the padding.
    int fit = std::max(0, int(std::floor((innerBottom - innerTop + 0.5) / lh)));
    if (fit == 0 && innerTop + lh <= bottom + 0.5)
        fit = 1;
    fit = std::min(fit, int(cl.lines.size()) - firstLine);
    double textTop = innerTop;
    if (align == CellAlign::LeftMiddle || (fmt.plus && cl.rowSpan > 1)) {
        // Centering counts only the lines drawn in this piece: 300 of free height moves the text
        // down by 150.
        const double free = innerBottom - innerTop - fit * lh;
        if (free > 0)
            textTop += free / 2;
    }
    for (int i = firstLine; i < firstLine + fit; ++i) {
        const double lineTop = textTop + (i - firstLine) * lh;
        const QString& text = cl.lines[i];
        if (text.isEmpty())
            continue;
        double x = left + pad;
        if (align == CellAlign::Center || align == CellAlign::Right) {
            const double w = m_engine.m_fonts.width(cl.font, text);
            x = align == CellAlign::Center ? (left + right - w) / 2 : right - pad - w;
        }
        page.texts.push_back(PageText{float(x), float(lineTop + fm.ascent()), cl.font, text});
    }
    return fit;
}

void TableLayout::drawRowLines(int r, double top, double bot)
{
    if (m_table.border == 0)
        return;
    Page& page = m_engine.target();
    // Top edge over every run of columns whose box starts in this row.
    int c = 0;
    // Columns that a box from above runs through get no top edge. With 4 columns and column 1
    // covered that way, one line runs over column 0 and another over columns 2 and 3.
    while (c < m_cols) {
        const int start = c;
        while (c < m_cols && !(cell(r, c).covered && cell(r, c).ownerRow < r))
            ++c;
        if (c > start)
            page.lines.push_back(
                PageLine{float(m_colX[size_t(start)]), float(top), float(m_colX[size_t(c)]), float(top), m_lineWidth});
        while (c < m_cols && cell(r, c).covered && cell(r, c).ownerRow < r)
            ++c;
    }
    // Column edges, except inside a box that spans columns.
    for (int k = 0; k <= m_cols; ++k) {
        // The edge at k lies inside a box when cell k is owned by a column further left. The outer
        // edges at 0 and m_cols are drawn in any case.
        if (k > 0 && k < m_cols && cell(r, k).covered && cell(r, k).ownerCol < k)
            continue;
        const float x = float(m_colX[size_t(k)]);
        page.lines.push_back(PageLine{x, float(top), x, float(bot), m_lineWidth});
    }
}

} // namespace rs
