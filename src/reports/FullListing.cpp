#include "common/Prompt.h"
#include "engine/Engine.h"
#include "reports/ReportComposer.h"
#include "reports/ReportFormats.h"
#include "reports/TableFormat.h"

#include <vector>

namespace rs {

namespace {

struct Layout {
    const char* format;
    const char* heading;
};

Layout layoutFor(int kind)
{
    switch (kind) {
    case 1:
        return {"+<2.175in|<3in|^.375in|^.75in|<1.2in\u00A8",
                "Star(s)|Video Title / Category|Vol#|Media|Location\u00A8"};
    case 2:
        return {"+^.375in|<3in|<2.175in|^.75in|<1.2in\u00A8",
                "Vol#|Video Title / Category|Star(s)|Media|Location\u00A8"};
    default:
        return {"<3in|^.375in|<2.175in|^.75in|<1.2in\u00A8",
                "Video Title / Category|Vol#|Star(s)|Media|Location\u00A8"};
    }
}

} // namespace

void ReportComposer::ComposeFullRept(DataSource& Data1)
{
    if (!Data1.recordset())
        Data1.refresh();
    ComposeFullRept(*Data1.recordset());
}

void ReportComposer::ComposeFullRept(Recordset& records)
{
    PageEngine& e = m_engine;
    const ReportRequest& req = m_settings.request;
    const int kind = req.kind;
    m_records = 0;
    m_lastCaption.clear();

    FrameTexts texts;
    if (kind == 3) {
        texts.headingTitle = QStringLiteral("Reelshelf - Individual Star(s) Listing");
        texts.secondLine = QStringLiteral("for '") + req.starName + u'\'';
        texts.footerLeft = QStringLiteral("Reelshelf - Individual Star(s) Listing");
    } else {
        texts.headingTitle = QStringLiteral("Reelshelf - Full Listing");
        texts.secondLine = QStringLiteral("Sorted by ") + req.sortLabel;
        texts.footerLeft = QStringLiteral("Reelshelf Full Listing");
    }
    texts.headingFormat = QStringLiteral("<_4.5in|>_3in\u00A8");
    pageFrame(texts);

    // Layout by kind; the meter follows the records.
    const Layout layout = layoutFor(kind);
    const QString format = QString::fromUtf8(layout.format);
    const QString heading = QString::fromUtf8(layout.heading);
    const double step = req.recordCount > 0 ? 100.0 / req.recordCount : 0;
    const ReportStyleInfo style = reportStyleInfo(m_settings.style);
    const QColor headingShade = style.headingShade;

    auto cellText = [&](int index) {
        const QVariant v = records.field(index);
        return v.isNull() || !v.isValid() ? QString() : trimSpaces(v.toString());
    };

    // 8-12 in one pass: each record becomes its row (and notes row), the rows get their
    // adjustments as they come, and every row no later record can change is laid out at once, so
    // the first pages are ready long before the last record is read.
    const bool grouping = (kind == 1 || kind == 2 || kind == 3) && style.groupsFirstColumn;
    int rows = 0;
    int shown = 0;
    int run = 1;
    std::optional<QString> compare; // no text yet: an empty first cell must not join the heading
    bool tableAdded = false;
    auto closeRun = [&](int i) {
        // The run ended at row i - 1: its first cells become one.
        if (run > 1) {
            e.setTableCell(TableCellAttr::RowSpan, i - run, 1, run);
            if (kind == 2)
                for (int k = i - run; k <= i - 2; ++k)
                    e.setTableCell(TableCellAttr::KeepWithNext, k, 0, true);
        }
    };
    // Equal first-column texts of consecutive rows share one cell; a notes row ends a run.
    auto group = [&](int i, const QString& first, bool isNotes) { // isNotes: row i is a notes row
        if (!grouping)
            return;
        if (!isNotes && compare && first == *compare) {
            ++run;
            return;
        }
        closeRun(i);
        compare = isNotes ? std::optional<QString>() : std::optional<QString>(first);
        run = 1;
    };
    auto addRow = [&](const QStringList& cells) {
        const int i = e.appendTableRow(cells);
        e.setTableCell(TableCellAttr::SpaceAbove, i, 0, 10);
        e.setTableCell(TableCellAttr::SpaceBelow, i, 0, 10);
        e.setTableCell(TableCellAttr::FontBold, i, 0, false);
        return i;
    };

    e.startTable();
    if (!(records.bof() && records.eof()))
        records.moveFirst();
    while (!records.eof()) {
        const QString title = cellText(0);
        const QString star = cellText(1);
        const QString category = cellText(2);
        const QString media = cellText(3);
        const QString volume = cellText(4);
        const QString location = cellText(5);
        const QString titleCell = title + QStringLiteral(" (") + category + u')';
        if (!tableAdded) {
            // The table, its heading row italic and bold, spaced like the body rows.
            e.addTable(format, heading, QString(), headingShade, QColor());
            e.setTableCell(TableCellAttr::FontItalic, 0, 0, true);
            e.setTableCell(TableCellAttr::SpaceAbove, 0, 0, 10);
            e.setTableCell(TableCellAttr::SpaceBelow, 0, 0, 10);
            e.setTableCell(TableCellAttr::FontBold, 0, 0, true);
            tableAdded = true;
        }
        ++m_records;
        ++rows;
        QStringList cells;
        switch (kind) {
        case 1: cells = {star, titleCell, volume, media, location}; break;
        case 2: cells = {volume, titleCell, star, media, location}; break;
        default: cells = {titleCell, volume, star, media, location}; break;
        }
        const int i = addRow(cells);
        group(i, cells[0], false);
        if (m_settings.includeNotes) {
            const QString notes = cellText(6);
            if (!notes.isEmpty()) {
                ++rows;
                // The notes stand across the last three columns, under the record's first cell.
                const int n = appendNotesRow(notes, 3, 3);
                e.setTableCell(TableCellAttr::SpaceAbove, n, 0, 10);
                e.setTableCell(TableCellAttr::SpaceBelow, n, 0, 10);
                e.setTableCell(TableCellAttr::FontBold, n, 0, false);
                group(n, QString(), true);
            }
        }
        if (!title.isEmpty()) {
            shown = qMin(shown + 1, qMax(0, req.recordCount));
            meter(step * shown);
        }
        // Rows of a run still open may yet join one cell; everything above is final.
        const int lastRow = rows;
        e.layTableRows(grouping && compare ? lastRow - run + 1 : lastRow + 1);
        records.moveNext();
    }
    if (grouping && run > 1) {
        // The last run ends with the last row.
        e.setTableCell(TableCellAttr::RowSpan, rows + 1 - run, 1, run);
        if (kind == 2)
            for (int k = rows + 1 - run; k <= rows; ++k)
                e.setTableCell(TableCellAttr::KeepWithNext, k, 0, true);
    }

    // What is left of the layout is the rows of the last run.
    finishBodyTable(rows);
}

void ReportComposer::composeDocument(DataSource& Data1)
{
    ReportInput input;
    input.data1 = &Data1;
    composeDocument(input);
}

bool ReportComposer::compose(ReportInput& input)
{
    const Composition composition = compositionFor(m_settings.request.reportKind());
    if (!composition)
        return false;
    composition(*this, input);
    return true;
}

bool ReportComposer::composeDocument(ReportInput& input)
{
    PageEvents* previous = m_engine.listener();
    m_engine.setListener(this);
    m_engine.killDoc();
    m_engine.startDoc();
    if (m_engine.error() != engine_err::None) {
        m_engine.killDoc();
        m_engine.setListener(previous);
        return false;
    }
    bool composed = false;
    try {
        composed = compose(input);
    } catch (...) {
        // A record source that fails mid-walk leaves no half report, and no listener that may be gone.
        m_engine.killDoc();
        m_engine.setListener(previous);
        throw;
    }
    m_engine.endDoc();
    m_engine.setListener(previous);
    return composed;
}

namespace {

void fullListing(ReportComposer& composer, ReportInput& input)
{
    if (input.data1)
        composer.ComposeFullRept(*input.data1);
}

void gridReport(ReportComposer& composer, ReportInput& input)
{
    if (input.grid)
        composer.ComposeGrid(*input.grid);
}

void customListing(ReportComposer& composer, ReportInput& input)
{
    if (input.data1)
        composer.ComposeCustom(*input.data1);
}

} // namespace

Composition compositionFor(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Titles:
    case ReportKind::Stars:
    case ReportKind::Volume:
    case ReportKind::IndividualStar: return fullListing;
    case ReportKind::Grid: return gridReport;
    case ReportKind::Custom: return customListing;
    default: return nullptr;
    }
}

} // namespace rs
