#include "common/Prompt.h"
#include "engine/Engine.h"
#include "reports/CustomDesign.h"
#include "reports/ReportComposer.h"
#include "reports/ReportFormats.h"

namespace rs {

void ReportComposer::ComposeCustom(DataSource& Data1)
{
    if (!Data1.recordset())
        Data1.refresh();
    ComposeCustom(*Data1.recordset());
}

void ReportComposer::ComposeCustom(Recordset& records)
{
    PageEngine& e = m_engine;
    const ReportRequest& req = m_settings.request;
    m_records = 0;
    m_lastCaption.clear();

    // The chosen columns, always in table order.
    const CustomColumns columns = customColumns(req.fieldCodes);
    const int chosen = int(columns.positions.size());

    // Page frame.
    FrameTexts texts;
    texts.headingTitle = QStringLiteral("Reelshelf - Custom Report");
    texts.secondLine = QStringLiteral("Criteria: '") + req.criteria + u'\'';
    texts.footerLeft = QStringLiteral("Reelshelf - Custom Report");
    texts.headingFormat = QStringLiteral("<_5in|>_2.5in\u00A8");
    pageFrame(texts);

    // The body table stands centred between the margins.
    e.setTextAlign(1);
    const double step = req.recordCount > 0 ? 100.0 / req.recordCount : 0;
    const QColor headingShade = reportStyleInfo(m_settings.style).headingShade;

    auto cellText = [&](int index) {
        const QVariant v = records.field(index);
        return v.isNull() || !v.isValid() ? QString() : trimSpaces(v.toString());
    };
    auto addRow = [&](const QStringList& cells) {
        const int i = e.appendTableRow(cells);
        e.setTableCell(TableCellAttr::SpaceAbove, i, 0, 10);
        e.setTableCell(TableCellAttr::SpaceBelow, i, 0, 10);
        e.setTableCell(TableCellAttr::FontBold, i, 0, false);
        return i;
    };

    // 4-6 in one pass, as the full listings do: each row is final once added, so the pages fill
    // while the records are still being read.
    int rows = 0;
    int shown = 0;
    bool tableAdded = false;
    e.startTable();
    if (chosen > 0 && !(records.bof() && records.eof()))
        records.moveFirst();
    while (chosen > 0 && !records.eof()) {
        if (!tableAdded) {
            e.addTable(columns.format, columns.heading, QString(), headingShade, QColor());
            e.setTableCell(TableCellAttr::FontItalic, 0, 0, true);
            e.setTableCell(TableCellAttr::SpaceAbove, 0, 0, 10);
            e.setTableCell(TableCellAttr::SpaceBelow, 0, 0, 10);
            e.setTableCell(TableCellAttr::FontBold, 0, 0, true);
            tableAdded = true;
        }
        QStringList cells;
        for (int position : columns.positions)
            cells << cellText(position);
        const QString title = columns.positions.first() == 0 ? cells.first() : cellText(0);
        ++m_records;
        ++rows;
        addRow(cells);
        if (m_settings.includeNotes) {
            const QString notes = cellText(6);
            if (!notes.isEmpty()) {
                ++rows;
                // With more than one column the notes fill all but the first, whose cell the
                // record's row stretches over; a single column holds them itself.
                const int n = chosen > 1 ? appendNotesRow(notes, 2, chosen - 1) : appendNotesRow(notes, 1, 1);
                e.setTableCell(TableCellAttr::SpaceAbove, n, 0, 10);
                e.setTableCell(TableCellAttr::SpaceBelow, n, 0, 10);
                e.setTableCell(TableCellAttr::FontBold, n, 0, false);
            }
        }
        if (!title.isEmpty()) {
            shown = qMin(shown + 1, qMax(0, req.recordCount));
            meter(step * shown);
        }
        e.layTableRows(rows + 1);
        records.moveNext();
    }

    finishBodyTable(rows);
}

} // namespace rs
