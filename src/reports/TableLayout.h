#pragma once

#include "reports/FontStyle.h"
#include "reports/ReportTable.h"

#include <QStringList>
#include <vector>

namespace rs {

class PageEngine;

// Flows one table onto the engine's pages from its current y: rows measured with wrapped cell
// texts, the heading row repeated on every page, keep-with-next chains and the rows of a spanned
// cell moved whole when they fit on a page, a row split only when it alone is taller than a page.
// A spanned cell cut by a break goes on with its next line on the next page; once all its lines
// were shown, later pieces show it again whole when it fits there.
class TableLayout {
public:
    TableLayout(PageEngine& engine, const ReportTable& table, const FontStyle& baseFont);
    // The whole table at once.
    void run()
    {
        start();
        finish();
    }
    // Row by row while the table is still being composed: start() at the engine's current y,
    // advance() with the number of rows no later setting will change (the heading row counts),
    // finish() when the table is complete.
    void start();
    void advance(int settledRows);
    void finish();
    const FontStyle& baseFont() const { return m_base; }
    // Rows above this one are placed for good: the layout reads them no more.
    int firstHeldRow() const { return m_cellBase; }

    // Inner padding of a cell, twips.
    static constexpr double HPad = 36;
    static constexpr double VPad = 20;

private:
    struct Cell {
        int rowSpan = 1;
        int colSpan = 1;
        bool covered = false;
        int ownerRow = -1; // for a covered cell: the cell whose box covers it
        int ownerCol = -1;
        quint16 font = 0;
        QStringList lines;
    };
    struct OpenSpan {
        int row = -1; // owner row; -1: none
        int endRow = -1;
        double segTop = 0;
        int nextLine = 0; // first line not shown yet
    };

    Cell& cell(int r, int c)
    {
        return r < m_cellBase ? m_head[size_t(c)] : m_cells[size_t(r - m_cellBase) * size_t(m_cols) + size_t(c)];
    }
    const Cell& cell(int r, int c) const
    {
        return r < m_cellBase ? m_head[size_t(c)] : m_cells[size_t(r - m_cellBase) * size_t(m_cols) + size_t(c)];
    }
    // Drops the cells of rows that were placed and own no open span.
    void trimPlaced();
    void settle(int rows); // resolves and measures rows up to rows
    void resolveRow(int r);
    void measureRow(int r);
    void placeChain(int r, int end);
    // Opens the table's part on the current page: the heading row (again), the top line.
    void startSegment();
    double freshRoom() const;      // room for rows on a new page below the heading row
    double pendingHeading() const; // height of a heading row not yet drawn on this page
    // Last row of the run starting at r that goes on one page: keep-with-next rows and the rows of
    // spanned cells that fit on a page; -1 while that run reaches past the settled rows.
    int chainEnd(int r) const;
    void placeRow(int r, int firstLine = 0, double pieceHeight = -1, bool lastPiece = true);
    // Extra height row r needs so the spans ending in it show their remaining lines.
    double spanShortfall(int r, double top) const;
    // Draws the piece of an open span between its segment top and bottom.
    void drawSpanPiece(int c, double bottom);
    void placeTallRow(int r);
    void breakPage();
    // Returns the number of lines drawn.
    int drawBox(int r, int c, double top, double bottom, int firstLine, bool shade);
    double innerHeight(int r, double top, double bottom, int firstLine) const;
    void drawRowLines(int r, double top, double bottom);
    void fullWidthLine(double y);
    double bottom() const;

    PageEngine& m_engine;
    const ReportTable& m_table;
    FontStyle m_base;
    int m_rows = 0; // rows settled: resolved and measured
    int m_cols = 0;
    int m_next = 1; // next row to place
    bool m_started = false;
    bool m_final = false;
    std::vector<int> m_colOwner, m_colEnd; // open row spans by column while resolving
    int m_firstBody = 1;
    double m_x0 = 0;
    std::vector<double> m_colX; // left edge of each column, plus the right edge at the end
    std::vector<Cell> m_cells;  // rows from m_cellBase on
    std::vector<Cell> m_head;   // the heading row once the rows above m_cellBase are dropped
    int m_cellBase = 0;
    std::vector<double> m_height;
    std::vector<OpenSpan> m_spans;
    double m_y = 0;
    bool m_fresh = false;         // nothing of the table on this page and nothing above it
    bool m_segmentPending = true; // the heading row is still to be drawn on this page
    float m_lineWidth = 10;
};

} // namespace rs
