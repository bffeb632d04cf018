#pragma once

#include "reports/TableFormat.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <optional>

namespace rs {

// Attributes of TableCell(attr, row, col): row 0 is the heading row, body rows count from 1,
// columns from 1; column 0 addresses every cell of the row.
enum class TableCellAttr {
    Rows,         // body row count (the row and column are ignored)
    Text,
    ColSpan,
    RowSpan,
    Align,        // 0 left, 1 centred, 2 right, 4 left and vertically centred
    FontSize,
    FontBold,
    FontItalic,
    KeepWithNext,
    SpaceAbove,   // twips
    SpaceBelow,
};

struct TableCell {
    QString text;
    int colSpan = 1;
    int rowSpan = 1;
    std::optional<CellAlign> align;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
};

struct TableRow {
    QVector<TableCell> cells;
    bool keepWithNext = false;
    int spaceAbove = 0;
    int spaceBelow = 0;
};

// The logical table as composed: format, heading row (optional) and body rows.
struct ReportTable {
    QVector<ColumnFormat> columns;
    bool hasHeading = false;
    QVector<TableRow> rows; // rows[0] is the heading row when hasHeading, else an unused empty row
    QColor headingShade;    // invalid: none
    QColor bodyShade;
    int border = 0;         // 0 none, 7 all lines
    int align = 0;          // table position between the margins: 0 left, 1 centred, 2 right

    int columnCount() const { return int(columns.size()); }
    int bodyRowCount() const { return int(rows.size()) - 1; }
    double width() const
    {
        double w = 0;
        for (const auto& c : columns)
            w += c.width;
        return w;
    }
};

} // namespace rs
