#pragma once

#include "reports/TableFormat.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace rs {

// Attributes of TableCell(attr, row, col): row 0 is the heading row, body rows count from 1,
// columns from 1; column 0 addresses every cell of the row.
enum class TableCellAttr {
    Rows, // body row count (the row and column are ignored)
    Text,
    ColSpan,
    RowSpan,
    Align, // 0 left, 1 centred, 2 right, 4 left and vertically centred
    FontSize,
    FontBold,
    FontItalic,
    KeepWithNext,
    SpaceAbove, // twips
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
    int border = 0; // 0 none, 7 all lines
    int align = 0;  // table position between the margins: 0 left, 1 centred, 2 right
    // Reads the texts of body row r again. When set, body rows holding nothing but their texts
    // give their cells up once they are laid out, and the outputs written later read them back,
    // so a long table is never held whole; it must then outlive the table.
    std::function<QStringList(int r)> reread;

    int columnCount() const { return int(columns.size()); }
    // Row r as composed: a row that gave its cells up is read back into scratch.
    const TableRow& row(int r, TableRow& scratch) const
    {
        const TableRow& kept = rows[r];
        if (!reread || r == 0 || kept.cells.size() == columnCount())
            return kept;
        scratch = kept;
        const QStringList texts = reread(r);
        scratch.cells.resize(columnCount());
        for (int c = 0; c < columnCount(); ++c)
            scratch.cells[c].text = texts.value(c);
        return scratch;
    }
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
