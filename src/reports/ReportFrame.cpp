/*
 * Puts the frame around a report's body: margins, fonts and heading block before it, the record
 * count after it, and the date and page numbers once the number of pages is known. pageFrame()
 * keeps the ordinary top margin in m_normalTop before the first page's own margin replaces it, and
 * the page events put it back from page 2 on. Progress goes through meter(), which compares each
 * caption with m_lastCaption; code that sets the meter directly must keep that field in step.
 */
#include "reports/ReportComposer.h"

#include "common/Clock.h"
#include "common/Prompt.h"
#include "reports/Measure.h"
#include "reports/ReportFormats.h"
#include "reports/ReportMessages.h"
#include "reports/TableFormat.h"

#include <QCoreApplication>

namespace rs {

ReportComposer::ReportComposer(PageEngine& engine, ReportSettings& settings, Prompt& prompt, const Clock& clock,
                               ReportProgress& progress, ReportWindow& window)
    : m_engine(engine), m_settings(settings), m_prompt(prompt), m_clock(clock), m_progress(progress), m_window(window)
{
}

// The value is a percentage. 41.6 and 42.3 both read "42%", so the second call returns before it
// touches the meter or handles events.
void ReportComposer::meter(double value)
{
    const QString caption = formatPercent(value);
    // The meter shows whole percents; repainting it for every record would only cost time.
    if (caption == m_lastCaption)
        return;
    m_lastCaption = caption;
    m_progress.setMeter(value, caption);
    // A long report takes seconds: the please-wait box and the windows behind it keep painting
    // and answering (accessibility included), while clicks wait for the preview.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Italic is switched off whatever was set before, so this also ends the italics of a band or
// closing line.
void ReportComposer::applyReportFont()
{
    m_engine.setFontName(m_settings.font.name);
    m_engine.setFontSize(m_settings.font.size);
    m_engine.setFontBold(m_settings.font.bold());
    m_engine.setFontItalic(false);
}

void ReportComposer::pageFrame(const FrameTexts& texts)
{
    PageEngine& e = m_engine;
    // Each report is named by its heading in the files it is written to.
    e.setDocumentTitle(texts.headingTitle + QStringLiteral(" - ") + texts.secondLine);
    // Margins.
    e.setMarginLeft(QStringLiteral(".5in"));
    e.setMarginRight(QStringLiteral(".5in"));
    e.setMarginTop(QStringLiteral("1in"));
    e.setMarginBottom(QStringLiteral("1in"));
    // Read back from the engine as a number, and before firstPageTopMargin is applied below; taken
    // later, it would hold the first page's margin.
    m_normalTop = e.marginTop();

    // Font repairs.
    ReportFont& font = m_settings.font;
    // font refers into m_settings, so the repairs last: applyReportFont() and appendNotesRow()
    // read the repaired values.
    if (font.name.isEmpty())
        font.name = QStringLiteral("Arial");
    if (font.weight.isEmpty())
        font.weight = QStringLiteral("Normal");
    if (font.size < MinFontSize)
        font.size = MinFontSize;

    // Engine set-up.
    applyReportFont();
    e.setTextAlign(0);
    const ReportStyleInfo style = reportStyleInfo(m_settings.style);
    e.setTableBorder(style.tableBorder);
    // documentCompleted() reads this font back for the line it prints over the later pages.
    e.setHeaderFont(FontStyle{QStringLiteral("Arial"), 8, true, false});
    e.setPageRules(1);
    const QString name = m_settings.userName.trimmed();
    // The footer's parts are parted by "|": one inside the user's name would push the rest of it out.
    const QString right = m_settings.printUserName && !name.isEmpty()
                              ? QStringLiteral("Video Library of ") + separatorSafe(name, u'|', QChar())
                              : QString();
    // The middle part is empty but its separator stays, or the user's name would land in the
    // centre.
    e.setFooter(texts.footerLeft + u'|' + u'|' + right);

    // Printer check.
    if (!e.hasPrinter()) {
        // Without a printer the font check is skipped and composing goes on.
        m_window.printerMissing();
    } else {
        // The name is set again just to learn whether the printer has it, so error() must be read
        // before another engine call. On failure both the settings and the engine fall back to
        // Arial at the smallest size.
        e.setFontName(font.name);
        if (e.error() != engine_err::None) {
            m_prompt.beep();
            m_prompt.message(msg::fontNotFound());
            font.name = QStringLiteral("Arial");
            font.size = MinFontSize;
            e.setFontName(font.name);
            e.setFontSize(font.size);
        }
        if (font.size < MinFontSize) {
            font.size = MinFontSize;
            e.setFontSize(MinFontSize);
        }
    }

    // The first-page top margin is in force before the heading block takes y0.
    if (e.pageCount() <= 1) {
        // The setting is in inches: 0.75 becomes 1080 twips. The position moves with the margin,
        // as a changed margin alone need not move it.
        e.setMarginTop(m_settings.firstPageTopMargin * TwipsPerInch);
        e.setCurrentY(e.marginTop());
    }

    // Heading block.
    const double left = e.marginLeft();
    const double right2 = e.pageWidth() - e.marginRight();
    const double y0 = e.marginTop();
    e.setPenWidth(QStringLiteral("3pt"));
    e.drawLine(left, y0, right2, y0);
    e.setCurrentY(y0 + 90);
    e.setPenWidth(1);

    // The heading table has no lines, so the border chosen for the report's style is put aside
    // here and given back after endTable().
    const int border = e.tableBorder();
    e.setTableBorder(0);
    e.startTable();
    // The body text is two rows of two cells: title and file path, then second line and date. The
    // separators come from the engine so that they match what addTable() splits on.
    const QChar col = e.columnSeparator();
    const QChar row = e.rowSeparator();
    // The file path and the star name are the user's text, as safe from the separators as field values.
    const QString body = separatorSafe(texts.headingTitle, col, row) + col
                         + separatorSafe(m_settings.dataFilePath, col, row) + row
                         + separatorSafe(texts.secondLine, col, row) + col + formatLongDate(m_clock.now().date());
    e.addTable(texts.headingFormat, QString(), body);
    // The text fills two rows; a count of 3 adds an empty one, which leaves room for the lower
    // rule drawn 90 above the table's end.
    e.setTableCell(TableCellAttr::Rows, 0, 0, 3);
    e.setTableCell(TableCellAttr::FontBold, 1, 1, true);
    e.setTableCell(TableCellAttr::FontSize, 1, 1, 12);
    e.endTable();
    e.setTableBorder(border);

    const double y1 = e.currentY() - 90;
    e.setFontBold(font.bold());
    e.setPenWidth(QStringLiteral("3pt"));
    e.drawLine(left, y1, right2, y1);
    e.setPenWidth(1);
    e.setTextAlign(0);
    e.setCurrentY(y1 + 60);
}

// The meter runs twice: to 100 for the records read, then from 0 again while endTable() lays the
// rows out. With no rows the second run is left out, but the closing line is still printed.
void ReportComposer::finishBodyTable(int rows)
{
    if (m_settings.request.recordCount > 0)
        meter(100);
    m_engine.setPenWidth(1);
    if (rows > 0) {
        m_progress.setMeter(0, QStringLiteral("0%"));
        // Set by hand because setMeter() was called directly. If "100%" from the first run were
        // still here, the meter(100) after endTable() would be taken for a repeat and dropped.
        m_lastCaption = QStringLiteral("0%");
        m_progress.setMessage(crlf + crlf + QStringLiteral("Resolving data layout ..."));
    }
    m_engine.endTable();
    if (rows > 0)
        meter(100);
    closingLine();
}

void ReportComposer::closingLine()
{
    PageEngine& e = m_engine;
    e.setTextAlign(4);
    e.setFontItalic(true);
    e.paragraph(QStringLiteral("\r\n"));
    e.paragraph(QStringLiteral("\u00B7  Number of records included in this report: ") + QString::number(m_records)
                + QStringLiteral("  \u00B7"));
    e.setFontItalic(false);
    e.setTextAlign(0);
    // The page count is read after the closing paragraphs, since they may still run on to a new
    // page.
    m_window.setPageRange(QStringLiteral("1"), formatWhole(e.pageCount()));
}

// Adds a row for a record's notes below the row appended last. Returns its number, or the engine's
// value below 1 when no row was added, in which case no cell is formatted.
int ReportComposer::appendNotesRow(const QString& notes, int textColumn, int spanColumns)
{
    PageEngine& e = m_engine;
    const int columns = e.tableColumns();
    QStringList cells(columns);
    // textColumn counts from 1, so 2 fills cells[1]. A column outside the table leaves the row
    // blank.
    if (textColumn >= 1 && textColumn <= columns)
        cells[textColumn - 1] = QStringLiteral("Notes: ") + notes;
    const int n = e.appendTableRow(cells);
    if (n < 1)
        return n;
    // When the notes start right of column 1, the first cell of the record's row reaches down
    // beside them. The first body row has no record above it to extend.
    if (textColumn > 1 && n > 1)
        e.setTableCell(TableCellAttr::RowSpan, n - 1, 1, 2);
    if (spanColumns > 1)
        e.setTableCell(TableCellAttr::ColSpan, n, textColumn, spanColumns);
    e.setTableCell(TableCellAttr::Align, n, textColumn, int(CellAlign::Left));
    e.setTableCell(TableCellAttr::FontSize, n, 0, m_settings.font.size - 1);
    e.setTableCell(TableCellAttr::FontItalic, n, 0, true);
    return n;
}

void ReportComposer::pageStarted(int page)
{
    PageEngine& e = m_engine;
    if (page == 1) {
        e.setMarginTop(m_settings.firstPageTopMargin * TwipsPerInch);
        e.setCurrentY(e.marginTop());
        e.setPageRules(0);
        e.setHeader(QString());
        return;
    }
    if (page == 2)
        e.setMarginTop(m_normalTop);
    // The bottom rule (3 rather than 2) comes with the user's name in the footer;
    // documentCompleted() makes the same choice for flowing outputs.
    e.setPageRules(m_settings.printUserName ? 3 : 2);
    // The header stays empty while composing, because "Page 2 of 9" needs a total that is not
    // known yet.
    e.setHeader(QString());
    e.printText(QStringLiteral(" "));
}

void ReportComposer::pageEnded(int page)
{
    PageEngine& e = m_engine;
    // The please-wait box and its meter stay up until the whole report is composed; a preview
    // shown at page 1 would stay unpainted while the rest is laid out.
    if (page > 1 && e.marginTop() != m_normalTop)
        e.setMarginTop(m_normalTop);
}

// Runs after the last page is composed and goes back over the pages from the second on. Page 1 has
// the heading block instead, so a report of one page gets no overlay.
void ReportComposer::documentCompleted()
{
    PageEngine& e = m_engine;
    const int count = e.pageCount();
    m_progress.setMessage(crlf + crlf + QStringLiteral("Formatting ") + QString::number(count)
                          + QStringLiteral(" pages..."));
    // Forgetting the last caption lets meter(0) through even if "0%" was shown last.
    m_lastCaption.clear();
    meter(0);
    const FontStyle band = e.headerFont();
    e.setFontName(band.name);
    e.setFontSize(band.size);
    e.setFontBold(band.bold);
    e.setFontItalic(band.italic);
    // With 5 pages the step is 20, and pages 2 to 5 show 20, 40, 60 and 80. The test avoids a
    // division by zero.
    const double step = count > 0 ? 100.0 / count : 0;
    // The clock is read once, so the overlays and the flowing header carry the same time.
    const QString printed = QStringLiteral("Printed ") + formatStampDateTime(m_clock.now()) + u' ';
    for (int p = 2; p <= count; ++p) {
        e.startOverlay(p);
        e.setTextAlign(0);
        e.setCurrentX(e.marginLeft());
        e.setCurrentY(e.marginTop() - 325);
        e.printText(printed);
        e.setTextAlign(2);
        e.printText(QStringLiteral("Page ") + QString::number(p) + QStringLiteral(" of ") + QString::number(count));
        e.endOverlay();
        meter(step * (p - 1));
    }
    e.setTextAlign(0);
    // Flowing outputs number their own pages.
    e.setFlowingLaterHeader(printed + QStringLiteral("||Page {PAGE} of {PAGES}"), m_settings.printUserName ? 3 : 2);
    // The band font was set for the overlays and must not stay in force.
    applyReportFont();
    e.setFontItalic(false);
}

} // namespace rs
