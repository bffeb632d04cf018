#include "catalogue/Engine.h"
#include "common/Prompt.h"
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
        return {"+<2.175in|<3in|^.375in|^.75in|<1.2in\u00A8", "Star(s)|Video Title / Category|Vol#|Media|Location\u00A8"};
    case 2:
        return {"+^.375in|<3in|<2.175in|^.75in|<1.2in\u00A8", "Vol#|Video Title / Category|Star(s)|Media|Location\u00A8"};
    default:
        return {"<3in|^.375in|<2.175in|^.75in|<1.2in\u00A8", "Video Title / Category|Vol#|Star(s)|Media|Location\u00A8"};
    }
}

// Trim as the old runtime did: spaces only.
QString trimSpaces(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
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

    // 7. Layout by kind; the meter follows the records.
    const Layout layout = layoutFor(kind);
    const QString format = QString::fromUtf8(layout.format);
    const QString heading = QString::fromUtf8(layout.heading);
    const QChar col = e.columnSeparator();
    const QChar rowSep = e.rowSeparator();
    double step = req.recordCount > 0 ? 100.0 / req.recordCount : 0;
    const ReportStyleInfo style = reportStyleInfo(m_settings.style);
    const QColor headingShade = style.headingShade;

    // A separator inside a field would shift the row's cells; show it as its look-alike instead.
    auto cellText = [&](int index) {
        const QVariant v = records.field(index);
        return separatorSafe(v.isNull() || !v.isValid() ? QString() : trimSpaces(v.toString()), col, rowSep);
    };

    // 8. One pass over the records builds the whole body text.
    e.startTable();
    QString body;
    int rows = 0;
    int shown = 0;
    const QString emptyNotesCells = QString(col) + col + col + col + rowSep;
    // Which body rows are notes rows: a record whose own first cell starts "Notes:" is not one.
    std::vector<bool> notesRow(1, false);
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
        ++m_records;
        ++rows;
        notesRow.push_back(false);
        switch (kind) {
        case 1: body += star + col + titleCell + col + volume + col + media + col + location + rowSep; break;
        case 2: body += volume + col + titleCell + col + star + col + media + col + location + rowSep; break;
        default: body += titleCell + col + volume + col + star + col + media + col + location + rowSep; break;
        }
        if (m_settings.includeNotes) {
            const QString notes = cellText(6);
            if (!notes.isEmpty()) {
                ++rows;
                notesRow.push_back(true);
                body += QStringLiteral("Notes: ") + notes + emptyNotesCells;
            }
        }
        if (!title.isEmpty()) {
            shown = qMin(shown + 1, qMax(0, req.recordCount));
            meter(step * shown);
        }
        records.moveNext();
    }

    // 9.
    if (req.recordCount > 0)
        meter(100);
    if (body.endsWith(rowSep))
        body.chop(1);
    e.setPenWidth(1);

    // 10. One table, then one pass of row adjustments.
    if (!body.trimmed().isEmpty()) {
        e.addTable(format, heading, body, headingShade, QColor());
        e.setTableCell(TableCellAttr::FontItalic, 0, 0, true);
        if (rows > 0) {
            step = 100.0 / rows;
            m_lastCaption.clear();
            m_progress.setMeter(0, QStringLiteral("0%"));
            m_lastCaption = QStringLiteral("0%");
            m_progress.setMessage(crlf + crlf + QStringLiteral("Resolving data layout ..."));
            const bool grouping = (kind == 1 || kind == 2 || kind == 3) && style.groupsFirstColumn;
            int run = 1;
            std::optional<QString> compare; // no text yet: an empty first cell must not join the heading
            for (int i = 0; i <= rows; ++i) {
                e.setTableCell(TableCellAttr::SpaceAbove, i, 0, 10);
                e.setTableCell(TableCellAttr::SpaceBelow, i, 0, 10);
                e.setTableCell(TableCellAttr::FontBold, i, 0, i == 0);
                const QString first = e.tableCell(TableCellAttr::Text, i, 1).toString();
                const bool isNotes = notesRow[size_t(i)];
                // 11. Equal first-column texts of consecutive rows share one cell; a notes row ends a run.
                if (grouping && i > 0) {
                    if (i == rows && !isNotes && compare && first == *compare) {
                        ++run;
                        e.setTableCell(TableCellAttr::RowSpan, i + 1 - run, 1, run);
                        if (kind == 2)
                            for (int k = i + 1 - run; k <= i; ++k)
                                e.setTableCell(TableCellAttr::KeepWithNext, k, 0, true);
                        compare = QString();
                    } else if (i < rows && !isNotes && compare && first == *compare) {
                        ++run;
                    } else {
                        if (run > 1) {
                            e.setTableCell(TableCellAttr::RowSpan, i - run, 1, run);
                            if (kind == 2)
                                for (int k = i - run; k <= i - 2; ++k)
                                    e.setTableCell(TableCellAttr::KeepWithNext, k, 0, true);
                        }
                        compare = isNotes ? std::optional<QString>() : std::optional<QString>(first);
                        run = 1;
                    }
                }
                // 12. A notes row: the notes stand across the last three columns.
                if (isNotes) {
                    e.setTableCell(TableCellAttr::RowSpan, i - 1, 1, 2);
                    e.setTableCell(TableCellAttr::Text, i, 3, first);
                    e.setTableCell(TableCellAttr::Text, i, 1, QString());
                    e.setTableCell(TableCellAttr::ColSpan, i, 3, 3);
                    e.setTableCell(TableCellAttr::Align, i, 3, int(CellAlign::Left));
                    e.setTableCell(TableCellAttr::FontSize, i, 0, m_settings.font.size - 1);
                    e.setTableCell(TableCellAttr::FontItalic, i, 0, true);
                }
                meter(qMin(100.0, step * i));
            }
        }
    }
    e.endTable();

    // 6 and 13.
    closingLine();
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

} // namespace

Composition compositionFor(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Titles:
    case ReportKind::Stars:
    case ReportKind::Volume:
    case ReportKind::IndividualStar:
        return fullListing;
    default:
        return nullptr;
    }
}

} // namespace rs
