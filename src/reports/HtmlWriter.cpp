#include "reports/ExportWriters.h"

#include "reports/PageEngine.h"
#include "reports/ReportDocument.h"
#include "reports/TableSpans.h"

#include <QFile>
#include <QSaveFile>

namespace rs {

namespace {

QString inches(double twips) { return QString::number(twips / 1440.0, 'f', 3) + QStringLiteral("in"); }

QString fontStyle(const FontSpec& f)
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

QString tableHtml(const DocTable& dt)
{
    const ReportTable& t = *dt.table;
    const std::vector<SpanInfo> spans = resolveSpans(t);
    const int cols = t.columnCount();
    const QString margin = t.align == 1 ? QStringLiteral("margin-left:auto;margin-right:auto")
        : t.align == 2 ? QStringLiteral("margin-left:auto") : QStringLiteral("margin-left:0");
    QString out = QStringLiteral("<table style=\"border-collapse:collapse;table-layout:fixed;width:%1;%2\">\n<colgroup>")
                      .arg(inches(t.width()), margin);
    for (const auto& c : t.columns)
        out += QStringLiteral("<col style=\"width:%1\">").arg(inches(c.width));
    out += QStringLiteral("</colgroup>\n");
    const QString border = t.border ? QStringLiteral("border:1px solid #000;") : QString();
    for (int r = t.hasHeading ? 0 : 1; r < int(t.rows.size()); ++r) {
        if (r == 0)
            out += QStringLiteral("<thead>\n");
        if (r == 1)
            out += QStringLiteral("<tbody>\n");
        const TableRow& row = t.rows[r];
        out += QStringLiteral("<tr>");
        const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        for (int c = 0; c < cols; ++c) {
            const SpanInfo& s = spans[size_t(r) * size_t(cols) + size_t(c)];
            if (s.covered)
                continue;
            const TableCell& cell = row.cells[c];
            FontSpec f = dt.font;
            if (cell.fontSize)
                f.size = *cell.fontSize;
            if (cell.bold)
                f.bold = *cell.bold;
            if (cell.italic)
                f.italic = *cell.italic;
            const CellAlign align = cell.align.value_or(t.columns[c].align);
            const QColor& shade = r == 0 ? t.headingShade : t.bodyShade;
            QString style = border + fontStyle(f) + QStringLiteral(";text-align:%1;vertical-align:%2;padding:%3 %4")
                .arg(align == CellAlign::Center ? QStringLiteral("center") : align == CellAlign::Right ? QStringLiteral("right") : QStringLiteral("left"),
                     align == CellAlign::LeftMiddle || (t.columns[c].plus && s.rowSpan > 1) ? QStringLiteral("middle") : QStringLiteral("top"),
                     QString::number((row.spaceAbove + 20) / 20.0) + QStringLiteral("pt"),
                     t.columns[c].underscore ? QStringLiteral("0") : QStringLiteral("3.6pt"));
            if (shade.isValid())
                style += QStringLiteral(";background:") + shade.name();
            out += u'<' + tag;
            if (s.rowSpan > 1)
                out += QStringLiteral(" rowspan=\"%1\"").arg(s.rowSpan);
            if (s.colSpan > 1)
                out += QStringLiteral(" colspan=\"%1\"").arg(s.colSpan);
            out += QStringLiteral(" style=\"") + style + QStringLiteral("\">") + escapeLines(cell.text) + QStringLiteral("</")
                + tag + u'>';
        }
        out += QStringLiteral("</tr>\n");
        if (r == 0)
            out += QStringLiteral("</thead>\n");
    }
    if (t.rows.size() > 1)
        out += QStringLiteral("</tbody>\n");
    return out + QStringLiteral("</table>\n");
}

} // namespace

QString htmlFromDocument(const ReportDocument& doc)
{
    QString body;
    for (const DocBlock& b : doc.blocks) {
        if (const auto* rule = std::get_if<DocRule>(&b)) {
            body += QStringLiteral("<hr style=\"border:0;border-top:%1pt solid #000;margin:0 0 4pt 0\">\n")
                        .arg(QString::number(qMax(0.5, rule->width / 20.0)));
        } else if (const auto* p = std::get_if<DocParagraph>(&b)) {
            body += QStringLiteral("<p style=\"margin:0;text-align:%1;%2\">%3</p>\n")
                        .arg(textAlign(p->align), fontStyle(p->font),
                             p->text.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : escapeLines(p->text));
        } else if (const auto* tx = std::get_if<DocText>(&b)) {
            body += QStringLiteral("<p style=\"margin:0;text-align:%1;%2\">%3</p>\n")
                        .arg(textAlign(tx->align), fontStyle(tx->font), escapeLines(tx->text));
        } else if (const auto* t = std::get_if<DocTable>(&b)) {
            body += tableHtml(*t);
        }
    }
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>body{margin:0.5in auto;width:%2;color:#000;background:#fff}</style>\n"
                          "</head>\n<body>\n")
               .arg(doc.title.toHtmlEscaped(), inches(width))
        + body + QStringLiteral("</body>\n</html>\n");
}

void PageEngine::writeExport()
{
    QSaveFile file(m_exportFile);
    if (!file.open(QIODevice::WriteOnly)) {
        m_exportError = file.errorString();
        return;
    }
    if (m_exportFormat == ExportHtml)
        file.write(htmlFromDocument(m_doc).toUtf8());
    else
        file.write(rtfFromDocument(m_doc));
    if (!file.commit())
        m_exportError = file.errorString();
}

} // namespace rs
