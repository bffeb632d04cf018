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

QString inches(double twips) { return QString::number(twips / TwipsPerInch, 'f', 3) + QStringLiteral("in"); }

QString fontCss(const FontStyle& f)
{
    return QStringLiteral("font-family:'%1';font-size:%2pt;font-weight:%3;font-style:%4")
        .arg(f.name.toHtmlEscaped(), QString::number(f.size), f.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             f.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
}

QString textAlign(int a)
{
    return a == 1 ? QStringLiteral("center") : a == 2 ? QStringLiteral("right") : QStringLiteral("left");
}

QString escapeLines(const QString& text)
{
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
    void table(const DocTable& dt);
    void put(const QString& text) { m_sink.put(text.toUtf8()); }

    const ReportDocument& m_doc;
    ChunkedOutput m_sink;
    int m_tables = 0;
};

void Html::table(const DocTable& dt)
{
    const ReportTable& t = *dt.table;
    const std::vector<SpanInfo> spans = resolveSpans(t);
    const int cols = t.columnCount();
    const QString id = QStringLiteral("t%1").arg(++m_tables);

    // Classes for the few distinct row spacings and cell fonts, declared before the table.
    QHash<QPair<int, int>, int> spacing;
    QHash<QString, int> fonts;
    auto cellFont = [&](const TableCell& cell) {
        FontStyle f = dt.font;
        if (cell.fontSize)
            f.size = *cell.fontSize;
        if (cell.bold)
            f.bold = *cell.bold;
        if (cell.italic)
            f.italic = *cell.italic;
        return f == dt.font ? QString() : fontCss(f);
    };
    const int first = t.hasHeading ? 0 : 1;
    for (int r = first; r < int(t.rows.size()); ++r) {
        const TableRow& row = t.rows[r];
        spacing.insert({row.spaceAbove, row.spaceBelow}, int(spacing.size()));
        for (int c = 0; c < cols; ++c) {
            const QString css = cellFont(row.cells[c]);
            if (!css.isEmpty() && !fonts.contains(css))
                fonts.insert(css, int(fonts.size()));
        }
    }
    QString style = QStringLiteral("<style>\n#%1{border-collapse:collapse;table-layout:fixed;width:%2;%3;%4}\n"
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
    for (auto it = spacing.constBegin(); it != spacing.constEnd(); ++it)
        style += QStringLiteral("#%1 .s%2>*{padding-top:%3pt;padding-bottom:%4pt}\n")
                     .arg(id)
                     .arg(it.value())
                     .arg((it.key().first + 20) / 20.0)
                     .arg((it.key().second + 20) / 20.0);
    for (auto it = fonts.constBegin(); it != fonts.constEnd(); ++it)
        style += QStringLiteral("#%1 .g%2{%3}\n").arg(id).arg(it.value()).arg(it.key());
    style += QStringLiteral("</style>\n<table id=\"%1\">\n<colgroup>").arg(id);
    for (const auto& c : t.columns)
        style += QStringLiteral("<col style=\"width:%1\">").arg(inches(c.width));
    put(style + QStringLiteral("</colgroup>\n"));

    for (int r = first; r < int(t.rows.size()); ++r) {
        if (r == 0)
            put(QStringLiteral("<thead>\n"));
        if (r == 1)
            put(QStringLiteral("<tbody>\n"));
        const TableRow& row = t.rows[r];
        QString line = QStringLiteral("<tr class=\"s%1\">").arg(spacing.value({row.spaceAbove, row.spaceBelow}));
        const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        for (int c = 0; c < cols; ++c) {
            const SpanInfo& s = spans[size_t(r) * size_t(cols) + size_t(c)];
            if (s.covered)
                continue;
            const TableCell& cell = row.cells[c];
            const CellAlign align = cell.align.value_or(t.columns[c].align);
            QStringList classes;
            if (align == CellAlign::Center)
                classes << QStringLiteral("c");
            else if (align == CellAlign::Right)
                classes << QStringLiteral("r");
            if (align == CellAlign::LeftMiddle || (t.columns[c].plus && s.rowSpan > 1))
                classes << QStringLiteral("m");
            if (t.columns[c].underscore)
                classes << QStringLiteral("f");
            const QString css = cellFont(cell);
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
    put(t.rows.size() > 1 ? QStringLiteral("</tbody>\n</table>\n") : QStringLiteral("</table>\n"));
}

bool Html::run()
{
    const double width = m_doc.pageWidth - m_doc.marginLeft - m_doc.marginRight;
    put(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>body{margin:0.5in auto;width:%2;color:#000;background:#fff}"
                       "p{margin:0}hr{border:0;margin:0 0 4pt 0}</style>\n</head>\n<body>\n")
            .arg(m_doc.title.toHtmlEscaped(), inches(width)));
    for (const DocBlock& b : m_doc.blocks) {
        if (const auto* rule = std::get_if<DocRule>(&b)) {
            put(QStringLiteral("<hr style=\"border-top:%1pt solid #000\">\n").arg(QString::number(qMax(0.5, rule->width / 20.0))));
        } else if (const auto* p = std::get_if<DocParagraph>(&b)) {
            put(QStringLiteral("<p style=\"text-align:%1;%2\">%3</p>\n")
                    .arg(textAlign(p->align), fontCss(p->font),
                         p->text.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : escapeLines(p->text)));
        } else if (const auto* tx = std::get_if<DocText>(&b)) {
            put(QStringLiteral("<p style=\"text-align:%1;%2\">%3</p>\n")
                    .arg(textAlign(tx->align), fontCss(tx->font), escapeLines(tx->text)));
        } else if (const auto* t = std::get_if<DocTable>(&b)) {
            table(*t);
        }
    }
    put(QStringLiteral("</body>\n</html>\n"));
    m_sink.flush();
    return m_sink.ok();
}

} // namespace

bool writeHtml(const ReportDocument& doc, QIODevice& out) { return Html(doc, out).run(); }

void PageEngine::writeExport()
{
    QSaveFile file(m_exportFile);
    if (!file.open(QIODevice::WriteOnly)) {
        m_exportError = file.errorString();
        return;
    }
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
