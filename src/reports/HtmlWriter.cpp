/*
 * Turns the logical document into one HTML page and saves exports to disk. The writer goes over
 * the blocks twice: first it gathers the style rules of the tables, numbering their spacing and
 * font classes, then it streams head and body through a chunked sink. Both passes must meet the
 * tables in the same order, since ids and classes are matched by position. The engine's export
 * step picks this writer or the RTF one and replaces the target file only when everything was
 * written.
 */
#include "reports/ExportWriters.h"

#include "common/Twips.h"
#include "reports/ChunkedOutput.h"
#include "reports/PageEngine.h"
#include "reports/ReportDocument.h"
#include "reports/TableSpans.h"

#include <QHash>
#include <QIODevice>
#include <QSaveFile>

namespace rs {

namespace {

// Three decimals are kept: 720 twips give "0.500in".
QString inches(double twips) { return QString::number(twips / TwipsPerInch, 'f', 3) + QStringLiteral("in"); }

// The report font first, then the faces that stand in for it where it is missing.
QString fontFamily(const QString& name)
{
    const QString lower = name.toLower();
    QString fallback = QStringLiteral("'Liberation Sans',Helvetica,sans-serif");
    // Order matters: the fixed-pitch test comes first, and a name holding both "sans" and "serif"
    // keeps the sans fallback.
    if (lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono")))
        fallback = QStringLiteral("'Liberation Mono',monospace");
    else if (lower.contains(QLatin1String("times"))
             || (lower.contains(QLatin1String("serif")) && !lower.contains(QLatin1String("sans"))))
        fallback = QStringLiteral("'Liberation Serif',serif");
    QString quoted = name;
    // The name lands in a quoted CSS string, inside style attributes as well as the style element,
    // so characters that could end any of these are dropped.
    quoted.remove(u'\'').remove(u'"').remove(u'<').remove(u'>').remove(u';').remove(u'{').remove(u'}');
    return u'\'' + quoted + QStringLiteral("',") + fallback;
}

QString fontCss(const FontStyle& f)
{
    // The four values are filled in by one arg call, so a percent sign and digit in a font name is
    // not taken for another placeholder.
    return QStringLiteral("font-family:%1;font-size:%2pt;font-weight:%3;font-style:%4")
        .arg(fontFamily(f.name), QString::number(f.size), f.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             f.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
}

QString textAlign(int a)
{
    return a == 1 ? QStringLiteral("center") : a == 2 ? QStringLiteral("right") : QStringLiteral("left");
}

QString escapeLines(const QString& text)
{
    // Escaping comes before the breaks are put in, or the br tags would themselves be escaped. A
    // carriage return without a line feed is dropped and makes no break.
    QString t = text.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(u'\n', QStringLiteral("<br>"));
    t.remove(u'\r');
    return t;
}

class Html {
public:
    Html(const ReportDocument& doc, QIODevice& out) : m_doc(doc), m_sink(out) {}
    bool run();

private:
    // Classes of one table: its row spacings and the cell fonts that differ from its own.
    struct TableClasses {
        // Keyed by space above and below in twips; the value is the number in the class name "s0",
        // "s1" and so on.
        QHash<QPair<int, int>, int> spacing;
        // Keyed by the complete font CSS, so cells with the same look share one "g" class.
        QHash<QString, int> fonts;
    };
    static QString cellFont(const DocTable& dt, const TableCell& cell);
    // The style rules of table number id, collected before the body so they stand in the head.
    QString tableStyle(const DocTable& dt, const QString& id, TableClasses& classes) const;
    void table(const DocTable& dt, const QString& id, const TableClasses& classes);
    QString band(const PageBand& b, const char* element) const;
    void put(const QString& text) { m_sink.put(text.toUtf8()); }

    const ReportDocument& m_doc;
    ChunkedOutput m_sink;
};

QString Html::cellFont(const DocTable& dt, const TableCell& cell)
{
    // Starts from the table's font and lays the cell's overrides over it. An empty result means
    // the cell looks like the table and needs no class, also when an override merely repeats the
    // table's value.
    FontStyle f = dt.font;
    if (cell.fontSize)
        f.size = *cell.fontSize;
    if (cell.bold)
        f.bold = *cell.bold;
    if (cell.italic)
        f.italic = *cell.italic;
    return f == dt.font ? QString() : fontCss(f);
}

QString Html::tableStyle(const DocTable& dt, const QString& id, TableClasses& classes) const
{
    const ReportTable& t = *dt.table;
    const int cols = t.columnCount();
    // Row 0 is reserved for the heading, so a table without one starts at row 1. The same start is
    // used when the rows are written.
    const int first = t.hasHeading ? 0 : 1;
    for (int r = first; r < int(t.rows.size()); ++r) {
        const TableRow& row = t.rows[r];
        // The current size serves as the next number, so classes count up from 0 without gaps.
        if (!classes.spacing.contains({row.spaceAbove, row.spaceBelow}))
            classes.spacing.insert({row.spaceAbove, row.spaceBelow}, int(classes.spacing.size()));
        // A row that gave its cells up after layout held plain texts in the table's font.
        for (int c = 0; c < cols && c < row.cells.size(); ++c) {
            const QString css = cellFont(dt, row.cells[c]);
            if (!css.isEmpty() && !classes.fonts.contains(css))
                classes.fonts.insert(css, int(classes.fonts.size()));
        }
    }
    // The font is given to the cells as well as the table. Left alignment is the default here,
    // which is why left cells get no class later.
    QString style = QStringLiteral("#%1{border-collapse:collapse;table-layout:fixed;width:%2;%3;%4}\n"
                                   "#%1 td,#%1 th{padding:1pt 1.8pt;vertical-align:top;text-align:left;%4%5}\n"
                                   "#%1 .c{text-align:center}#%1 .r{text-align:right}#%1 .m{vertical-align:middle}"
                                   "#%1 .f{padding-left:0;padding-right:0}\n")
                        .arg(id, inches(t.width()),
                             t.align == 1   ? QStringLiteral("margin-left:auto;margin-right:auto")
                             : t.align == 2 ? QStringLiteral("margin-left:auto")
                                            : QStringLiteral("margin-left:0"),
                             fontCss(dt.font), t.border ? QStringLiteral(";border:1px solid #000") : QString());
    if (t.headingShade.isValid())
        style += QStringLiteral("#%1 th{background:%2}\n").arg(id, t.headingShade.name());
    if (t.bodyShade.isValid())
        style += QStringLiteral("#%1 td{background:%2}\n").arg(id, t.bodyShade.name());
    // The 20 twips added are the 1pt padding of the general cell rule: 10 twips above give (10 +
    // 20) / 20 = 1.5pt. Id plus class outranks id plus element, so these rules win over the
    // general one.
    for (auto it = classes.spacing.constBegin(); it != classes.spacing.constEnd(); ++it)
        style += QStringLiteral("#%1 .s%2>*{padding-top:%3pt;padding-bottom:%4pt}\n")
                     .arg(id)
                     .arg(it.value())
                     .arg((it.key().first + 20) / 20.0)
                     .arg((it.key().second + 20) / 20.0);
    // The CSS is filled in last, so nothing in it can be mistaken for a placeholder.
    for (auto it = classes.fonts.constBegin(); it != classes.fonts.constEnd(); ++it)
        style += QStringLiteral("#%1 .g%2{%3}\n").arg(id).arg(it.value()).arg(it.key());
    return style;
}

void Html::table(const DocTable& dt, const QString& id, const TableClasses& classes)
{
    const ReportTable& t = *dt.table;
    // One entry for each cell, row after row and counted from row 0 even when there is no heading:
    // row 2, column 3 of a five-column table is entry 13.
    const std::vector<SpanInfo> spans = resolveSpans(t);
    const int cols = t.columnCount();
    const int first = t.hasHeading ? 0 : 1;
    const auto& spacing = classes.spacing;
    const auto& fonts = classes.fonts;
    QString style = QStringLiteral("<table id=\"%1\">\n<colgroup>").arg(id);
    // With the fixed table layout these widths hold whatever the cells contain.
    for (const auto& c : t.columns)
        style += QStringLiteral("<col style=\"width:%1\">").arg(inches(c.width));
    put(style + QStringLiteral("</colgroup>\n"));

    // One scratch row serves the whole loop, so the row reference below is to be used only within
    // its own pass.
    TableRow scratch;
    for (int r = first; r < int(t.rows.size()); ++r) {
        if (r == 0)
            put(QStringLiteral("<thead>\n"));
        if (r == 1)
            put(QStringLiteral("<tbody>\n"));
        const TableRow& row = t.row(r, scratch);
        QString line = QStringLiteral("<tr class=\"s%1\">").arg(spacing.value({row.spaceAbove, row.spaceBelow}));
        const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        for (int c = 0; c < cols; ++c) {
            const SpanInfo& s = spans[size_t(r) * size_t(cols) + size_t(c)];
            // A covered cell lies under a neighbour's span; writing it too would push the rest of
            // the row to the right.
            if (s.covered)
                continue;
            const TableCell& cell = row.cells[c];
            // The cell's own alignment wins over that of its column.
            const CellAlign align = cell.align.value_or(t.columns[c].align);
            QStringList classes;
            if (align == CellAlign::Center)
                classes << QStringLiteral("c");
            else if (align == CellAlign::Right)
                classes << QStringLiteral("r");
            // A cell of a plus column stands in the middle of its height only once it spans
            // several rows. This class can join a centre or right class.
            if (align == CellAlign::LeftMiddle || (t.columns[c].plus && s.rowSpan > 1))
                classes << QStringLiteral("m");
            if (t.columns[c].underscore)
                classes << QStringLiteral("f");
            const QString css = cellFont(dt, cell);
            // The same function built the keys while the styles were collected, so this CSS finds
            // its number.
            if (!css.isEmpty())
                classes << QStringLiteral("g%1").arg(fonts.value(css));
            line += u'<' + tag;
            if (s.rowSpan > 1)
                line += QStringLiteral(" rowspan=\"%1\"").arg(s.rowSpan);
            if (s.colSpan > 1)
                line += QStringLiteral(" colspan=\"%1\"").arg(s.colSpan);
            if (!classes.isEmpty())
                line += QStringLiteral(" class=\"") + classes.join(u' ') + u'"';
            line += u'>' + escapeLines(cell.text) + QStringLiteral("</") + tag + u'>';
        }
        put(line + QStringLiteral("</tr>\n"));
        if (r == 0)
            put(QStringLiteral("</thead>\n"));
    }
    // The tbody was opened at row 1, so it is closed only if the table has such a row.
    put(t.rows.size() > 1 ? QStringLiteral("</tbody>\n</table>\n") : QStringLiteral("</table>\n"));
}

QString Html::band(const PageBand& b, const char* element) const
{
    if (b.empty())
        return QString();
    const QString tag = QString::fromLatin1(element);
    // An empty part still yields a span, so the other two keep their left, centre or right place.
    auto part = [](const QString& text) { return text.isEmpty() ? QStringLiteral("&nbsp;") : escapeLines(text); };
    return QStringLiteral("<%1 class=\"band\"><span>%2</span><span>%3</span><span>%4</span></%1>\n")
        .arg(tag, part(b.left), part(b.centre), part(b.right));
}

bool Html::run()
{
    // The text width becomes the body width: a page of 12240 twips with margins of 720 gives
    // 10800, or 7.500in.
    const double width = m_doc.pageWidth - m_doc.marginLeft - m_doc.marginRight;
    // Every style rule goes in the head, so the tables' rules are collected first.
    std::vector<TableClasses> classes;
    QString tableRules;
    for (const DocBlock& b : m_doc.blocks)
        if (const auto* t = std::get_if<DocTable>(&b)) {
            classes.emplace_back();
            // The size is read after the new entry is added, so ids start at "t1".
            tableRules += tableStyle(*t, QStringLiteral("t%1").arg(classes.size()), classes.back());
        }
    const PageBand& footer = m_doc.firstFooter;
    put(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>\nbody{margin:0.5in auto;width:%2;color:#000;background:#fff}\n"
                       "p{margin:0}hr{border:0;margin:0 0 4pt 0}\n"
                       ".band{display:flex;justify-content:space-between;margin-top:12pt;padding-top:3pt;"
                       "border-top:1px solid #000;%3}\n.band span{flex:1}.band span+span{text-align:center}"
                       ".band span:last-child{text-align:right}\n%4</style>\n</head>\n<body>\n")
            .arg(m_doc.title.toHtmlEscaped(), inches(width), fontCss(footer.font), tableRules));
    // Counts tables only, as the collecting loop did, so "t1" gets the classes at index 0.
    int tables = 0;
    for (const DocBlock& b : m_doc.blocks) {
        if (const auto* rule = std::get_if<DocRule>(&b)) {
            // Twips to points with a floor of half a point: width 20 gives 1pt, width 4 gives
            // 0.5pt.
            put(QStringLiteral("<hr style=\"border-top:%1pt solid #000\">\n")
                    .arg(QString::number(qMax(0.5, rule->width / 20.0))));
        } else if (const auto* p = std::get_if<DocParagraph>(&b)) {
            // A blank paragraph gets a non-breaking space, or it would collapse and lose its line
            // height.
            put(QStringLiteral("<p style=\"text-align:%1;%2\">%3</p>\n")
                    .arg(textAlign(p->align), fontCss(p->font),
                         p->text.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : escapeLines(p->text)));
        } else if (const auto* tx = std::get_if<DocText>(&b)) {
            // No blank check is needed, as printText records only texts with something visible in
            // them.
            put(QStringLiteral("<p style=\"text-align:%1;%2\">%3</p>\n")
                    .arg(textAlign(tx->align), fontCss(tx->font), escapeLines(tx->text)));
        } else if (const auto* t = std::get_if<DocTable>(&b)) {
            table(*t, QStringLiteral("t%1").arg(tables + 1), classes[size_t(tables)]);
            ++tables;
        }
    }
    // The footer the printed pages carry: the report's name and the user's.
    put(band(footer, "footer"));
    put(QStringLiteral("</body>\n</html>\n"));
    // The flush must come before the result is read, since writing the last chunk can fail too.
    m_sink.flush();
    return m_sink.ok();
}

} // namespace

bool writeHtml(const ReportDocument& doc, QIODevice& out) { return Html(doc, out).run(); }

void PageEngine::writeExport()
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed export leaves an
    // earlier file of that name as it was.
    QSaveFile file(m_exportFile);
    if (!file.open(QIODevice::WriteOnly)) {
        m_exportError = file.errorString();
        return;
    }
    // Any format other than HTML is written as RTF.
    const bool ok = m_exportFormat == ExportHtml ? writeHtml(m_doc, file) : writeRtf(m_doc, file);
    if (!ok) {
        m_exportError = file.errorString();
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        m_exportError = file.errorString();
}

} // namespace rs
