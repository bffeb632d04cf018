#include "reports/ReportComposer.h"
#include "reports/ReportFormats.h"

namespace rs {

namespace {
constexpr int kGridColumns = 6;
} // namespace

void ReportComposer::ComposeGrid(const GridRowSource& grid)
{
    PageEngine& e = m_engine;
    const ReportRequest& req = m_settings.request;
    m_records = 0;
    m_lastCaption.clear();

    // The grid report has no notes.
    m_settings.includeNotes = false;
    m_window.notesUnavailable();

    FrameTexts texts;
    texts.headingTitle = QStringLiteral("Reelshelf - Current 'Browse Records' Grid");
    texts.secondLine = QStringLiteral("Sorted by ") + req.sortLabel;
    texts.footerLeft = texts.headingTitle;
    texts.headingFormat = QStringLiteral("<_5in|>_2.5in\u00A8");
    pageFrame(texts);
    e.setTextAlign(0);

    const QString format = QStringLiteral("<2.35in|<2.175in|<.9in|^.65in|^.375in|<1.05in\u00A8");
    const QString heading = QStringLiteral("Video Title|Star(s)|Category|Media|Vol#|Location\u00A8");
    const double step = req.recordCount > 0 ? 100.0 / req.recordCount : 0;
    const QColor headingShade = reportStyleInfo(m_settings.style).headingShade;

    // Each row is read from the grid, appended and laid out at once, and gives its texts up once
    // placed: no copy of the grid is held, and page 1 is ready after its first rows.
    e.startTable();
    bool tableAdded = false;
    int shown = 0;
    const int rows = grid.rowCount();
    auto readRow = [&grid](int r) {
        QStringList cells(kGridColumns);
        for (int c = 0; c < kGridColumns; ++c)
            cells[c] = trimSpaces(grid.cellText(r, c));
        return cells;
    };
    for (int r = 1; r <= rows; ++r) {
        const QStringList cells = readRow(r);
        if (!tableAdded) {
            e.addTable(format, heading, QString(), headingShade, QColor());
            e.setTableCell(TableCellAttr::FontItalic, 0, 0, true);
            e.setTableCell(TableCellAttr::FontBold, 0, 0, true);
            // Body row r is grid row r: the outputs written later read the rows from the grid again.
            e.setTableRowReader(readRow);
            tableAdded = true;
        }
        ++m_records;
        // Body rows keep the report font's weight: no per-row pass, spacing or grouping.
        const int i = e.appendTableRow(cells);
        if (!cells[0].isEmpty()) {
            shown = qMin(shown + 1, qMax(0, req.recordCount));
            meter(step * shown);
        }
        e.layTableRows(i + 1);
    }
    if (req.recordCount > 0)
        meter(100);
    e.setPenWidth(1);
    e.endTable();

    closingLine();
}

} // namespace rs
