/*
 * Builds one report table at a time inside the engine, lays it out on pages and files it in the
 * logical document. A table is opened by startTable or by the first addTable, which parses the
 * column format and fills the rows; cells may then be adjusted, and endTable places the table and
 * hands it over. A long table instead alternates appendTableRow and layTableRows, and endTable
 * only finishes the layout already begun. Row 0 is the heading throughout, so body rows count from
 * 1.
 */
#include "reports/PageEngine.h"

#include "reports/TableLayout.h"

#include <algorithm>

namespace rs {

// ---- Tables --------------------------------------------------------------------------------

void PageEngine::startTable()
{
    m_layout.reset();
    m_released = 1;
    m_table = std::make_shared<ReportTable>();
    m_table->rows.resize(1);
}

// Fits the cells to the column count: with three columns, two texts leave the third cell empty and
// a fourth text is dropped. The first body row returns 1, and -1 means that no table is open.
int PageEngine::appendTableRow(const QStringList& cells)
{
    if (!m_table)
        return -1;
    ReportTable& t = *m_table;
    TableRow row;
    row.cells.resize(t.columnCount());
    for (int c = 0; c < t.columnCount() && c < cells.size(); ++c)
        row.cells[c].text = cells[c];
    t.rows.push_back(std::move(row));
    return int(t.rows.size()) - 1;
}

void PageEngine::layTableRows(int settledRows)
{
    if (!m_table || m_table->columns.isEmpty() || !m_inDoc)
        return;
    if (!m_layout) {
        // The layout is created once per table and takes the font current at this first call;
        // later font changes do not reach it.
        ensurePage();
        m_layout = std::make_unique<TableLayout>(*this, *m_table, m_font);
    }
    m_layout->advance(settledRows);
    // Without a reader the texts could not be recovered, so the rows keep them.
    if (!m_table->reread)
        return;
    // Placed rows that hold nothing but texts give them up: they are read back when written out.
    auto plain = [](const TableCell& c) {
        return c.colSpan == 1 && c.rowSpan == 1 && !c.align && !c.fontSize && !c.bold && !c.italic;
    };
    // m_released starts at 1, so the heading keeps its cells, and it persists between calls so
    // that each row is checked once. With m_released 1 and placed 4, rows 1 to 3 are checked and
    // the next call resumes at 4.
    const int placed = std::min(m_layout->firstHeldRow(), int(m_table->rows.size()));
    for (; m_released < placed; ++m_released) {
        TableRow& row = m_table->rows[m_released];
        // Only the cells go; the row stays in place, so row numbers do not shift.
        if (std::all_of(row.cells.cbegin(), row.cells.cend(), plain))
            row.cells = QVector<TableCell>();
    }
}

void PageEngine::setTableRowReader(std::function<QStringList(int row)> reader)
{
    if (m_table)
        m_table->reread = std::move(reader);
}

static QVector<TableCell> splitCells(const QString& row, QChar sep, int columns)
{
    QVector<TableCell> cells(columns);
    const QStringList parts = row.split(sep);
    for (int c = 0; c < columns && c < parts.size(); ++c)
        cells[c].text = parts[c];
    return cells;
}

bool PageEngine::addTable(const QString& format, const QString& heading, const QString& body,
                          const QColor& headingShade, const QColor& bodyShade)
{
    if (!m_table)
        startTable();
    const auto columns = parseTableFormat(format, m_colSep, m_rowSep);
    if (!columns)
        return false;
    ReportTable& t = *m_table;
    t.columns = *columns;
    t.headingShade = headingShade;
    t.bodyShade = bodyShade;
    t.border = m_tableBorder;
    t.align = m_textAlign == 1 || m_textAlign == 2 ? m_textAlign : 0;
    const int n = t.columnCount();
    QString head = heading;
    // A final separator ends the last row and does not start another. Just one is removed, here
    // and in the body: with ';' as separator, "a;b;" gives two rows, while "a;;" gives "a" and an
    // empty row.
    if (head.endsWith(m_rowSep))
        head.chop(1);
    t.hasHeading = !head.isEmpty();
    t.rows.clear();
    // Row 0 is added even for an empty heading, which keeps body numbering at 1.
    t.rows.push_back(TableRow{splitCells(head, m_colSep, n)});
    QString text = body;
    if (text.endsWith(m_rowSep))
        text.chop(1);
    // Splitting an empty text would yield one empty row, so an empty body is left out.
    if (!text.isEmpty()) {
        const QStringList rows = text.split(m_rowSep);
        t.rows.reserve(rows.size() + 1);
        for (const QString& r : rows)
            t.rows.push_back(TableRow{splitCells(r, m_colSep, n)});
    }
    return true;
}

void PageEngine::setTableCell(TableCellAttr attr, int row, int col, const QVariant& value)
{
    if (!m_table)
        return;
    ReportTable& t = *m_table;
    const int n = t.columnCount();
    if (attr == TableCellAttr::Rows) {
        const int count = qMax(0, value.toInt());
        // The value counts body rows; the extra one is the heading, so 3 gives four rows.
        t.rows.resize(count + 1);
        for (auto& r : t.rows)
            if (r.cells.size() != n)
                r.cells.resize(n);
        return;
    }
    if (row < 0 || row >= int(t.rows.size()) || col < 0 || col > n)
        return;
    TableRow& r = t.rows[row];
    if (r.cells.size() != n)
        return; // gave its cells up after layout
    // These attributes belong to the whole row, so the column is ignored.
    switch (attr) {
    case TableCellAttr::KeepWithNext: r.keepWithNext = value.toBool(); return;
    case TableCellAttr::SpaceAbove: r.spaceAbove = value.toInt(); return;
    case TableCellAttr::SpaceBelow: r.spaceBelow = value.toInt(); return;
    default: break;
    }
    // Column 0 addresses every column of the row.
    const int first = col == 0 ? 1 : col;
    const int last = col == 0 ? n : col;
    for (int c = first; c <= last; ++c) {
        TableCell& cell = r.cells[c - 1];
        switch (attr) {
        case TableCellAttr::Text: cell.text = value.toString(); break;
        // A span stops at the table's right edge: in column 3 of 4 the limit is 4 - 3 + 1 = 2.
        case TableCellAttr::ColSpan: cell.colSpan = qBound(1, value.toInt(), n - c + 1); break;
        case TableCellAttr::RowSpan: cell.rowSpan = qMax(1, value.toInt()); break;
        case TableCellAttr::Align: cell.align = CellAlign(value.toInt()); break;
        case TableCellAttr::FontSize: cell.fontSize = value.toDouble(); break;
        case TableCellAttr::FontBold: cell.bold = value.toBool(); break;
        case TableCellAttr::FontItalic: cell.italic = value.toBool(); break;
        default: break;
        }
    }
}

QVariant PageEngine::tableCell(TableCellAttr attr, int row, int col) const
{
    if (!m_table)
        return {};
    const ReportTable& t = *m_table;
    if (attr == TableCellAttr::Rows)
        return t.bodyRowCount();
    if (row < 0 || row >= int(t.rows.size()) || col < 1 || col > t.columnCount())
        return {};
    TableRow scratch;
    const TableRow& r = t.row(row, scratch);
    if (r.cells.size() != t.columnCount())
        return {};
    const TableCell& cell = r.cells[col - 1];
    switch (attr) {
    case TableCellAttr::Text: return cell.text;
    case TableCellAttr::ColSpan: return cell.colSpan;
    case TableCellAttr::RowSpan: return cell.rowSpan;
    // An unset cell takes its column's alignment; unset font attributes below take the engine's
    // current font, so their answers follow later font changes.
    case TableCellAttr::Align: return int(cell.align.value_or(t.columns[col - 1].align));
    case TableCellAttr::FontSize: return cell.fontSize.value_or(m_font.size);
    case TableCellAttr::FontBold: return cell.bold.value_or(m_font.bold);
    case TableCellAttr::FontItalic: return cell.italic.value_or(m_font.italic);
    case TableCellAttr::KeepWithNext: return r.keepWithNext;
    case TableCellAttr::SpaceAbove: return r.spaceAbove;
    case TableCellAttr::SpaceBelow: return r.spaceBelow;
    default: return {};
    }
}

void PageEngine::endTable()
{
    if (!m_table)
        return;
    // The members are emptied before any drawing, so a page event raised below finds no table
    // open.
    std::shared_ptr<ReportTable> table = std::move(m_table);
    m_table.reset();
    std::unique_ptr<TableLayout> layout = std::move(m_layout);
    if (table->columns.isEmpty() || !m_inDoc)
        return;
    ensurePage();
    // Records the font the rows were laid out with, which may differ from the current one by now.
    const FontStyle font = layout ? layout->baseFont() : m_font;
    if (layout)
        layout->finish();
    else
        TableLayout(*this, *table, m_font).run();
    m_doc.blocks.push_back(DocTable{table, font});
}

} // namespace rs
