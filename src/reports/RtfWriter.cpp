/*
 * Writes a composed report as RTF, leaving line and page breaks to the program that opens it.
 * run() first gathers the fonts, then writes the font and colour tables, the page set-up and the
 * headers and footers, and last the blocks in their order. The font list ties the steps together:
 * text runs name a font by its place in that list, so it has to be filled before the font table
 * and the first run are written. Output passes through a chunked sink, whose state after the final
 * flush is the result.
 */
#include "reports/ExportWriters.h"

#include "reports/ChunkedOutput.h"
#include "reports/ReportDocument.h"
#include "reports/TableSpans.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace rs {

namespace {

// One object writes one document: the font list grows during run(), and doc is held by reference,
// so it must outlive the object.
class Rtf {
public:
    Rtf(const ReportDocument& doc, QIODevice& out) : m_doc(doc), m_sink(out) {}
    bool run();

private:
    int fontIndex(const QString& name);
    QByteArray fontRun(const FontStyle& f) const;
    QByteArray escape(const QString& text) const;
    QByteArray band(const PageBand& b, const char* group, bool ruleBelow, bool ruleAbove, bool fields);
    void table(const DocTable& t);
    // Values other than 1 and 2, such as 0 and 4, come out left aligned.
    QByteArray alignment(int a) const { return a == 1 ? "\\qc" : a == 2 ? "\\qr" : "\\ql"; }

    void put(const QByteArray& bytes) { m_sink.put(bytes); }

    const ReportDocument& m_doc;
    QStringList m_fonts;
    ChunkedOutput m_sink;
};

// Gives the name's place in m_fonts and appends it if new. The first name gets 0, which the header
// declares as the default font.
int Rtf::fontIndex(const QString& name)
{
    int i = int(m_fonts.indexOf(name));
    if (i < 0) {
        m_fonts.push_back(name);
        i = int(m_fonts.size()) - 1;
    }
    return i;
}

// Looks the font up without adding it. RTF sizes are half points, so 10.5 becomes 21. Bold and
// italic are written even when off, so nothing carries over from the text before. The final space
// ends the last control word and is not printed.
QByteArray Rtf::fontRun(const FontStyle& f) const
{
    QByteArray out =
        "\\f" + QByteArray::number(m_fonts.indexOf(f.name)) + "\\fs" + QByteArray::number(qRound(f.size * 2));
    out += f.bold ? "\\b" : "\\b0";
    out += f.italic ? "\\i" : "\\i0";
    return out + ' ';
}

// The result is plain ASCII. Dropping the carriage return and turning the line feed into a line
// break makes a CR LF pair one break, not two.
QByteArray Rtf::escape(const QString& text) const
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(short(u)) + '?';
        }
    }
    return out;
}

// Writes one header or footer group as a single paragraph whose parts are placed by tab stops.
// With a page of 12240 and side margins of 720 the width is 10800, so the centre stop is at 5400
// and the right stop at 10800.
QByteArray Rtf::band(const PageBand& b, const char* group, bool ruleBelow, bool ruleAbove, bool fields)
{
    const double width = m_doc.pageWidth - m_doc.marginLeft - m_doc.marginRight;
    QByteArray out = "{\\";
    out += group;
    out += "\\pard\\plain\\tqc\\tx" + QByteArray::number(qRound(width / 2)) + "\\tqr\\tx"
           + QByteArray::number(qRound(width));
    if (ruleBelow)
        out += "\\brdrb\\brdrs\\brdrw10\\brsp40";
    if (ruleAbove)
        out += "\\brdrt\\brdrs\\brdrw10\\brsp40";
    out += fontRun(b.font);
    auto part = [&](const QString& text) {
        if (!fields)
            return escape(text);
        // Copies the text between tokens escaped and puts fields in their place: "Page {PAGE} of
        // {PAGES}" becomes "Page ", a field, " of " and a field. The 1 in each field is shown
        // until the reader works out the number.
        QByteArray p;
        qsizetype pos = 0;
        static const QRegularExpression token(QStringLiteral("\\{PAGES?\\}"));
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            p += escape(text.mid(pos, m.capturedStart() - pos));
            p += m.captured() == QLatin1String("{PAGES}") ? "{\\field{\\*\\fldinst NUMPAGES }{\\fldrslt 1}}"
                                                          : "{\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}";
            pos = m.capturedEnd();
        }
        // The explicit type gives both returns of the lambda one type, even where Qt's string
        // builder makes + yield a proxy object.
        return QByteArray(p + escape(text.mid(pos)));
    };
    out += part(b.left) + "\\tab " + part(b.centre) + "\\tab " + part(b.right) + "\\par}\n";
    return out;
}

void Rtf::table(const DocTable& dt)
{
    const ReportTable& t = *dt.table;
    const std::vector<SpanInfo> spans = resolveSpans(t);
    const int cols = t.columnCount();
    const double textWidth = m_doc.pageWidth - m_doc.marginLeft - m_doc.marginRight;
    const double left = t.align == 1 ? (textWidth - t.width()) / 2 : t.align == 2 ? textWidth - t.width() : 0;
    // Right edges of the columns. The running sum is rounded, not each width, so errors do not add
    // up: three widths of 100.4 give 100, 201 and 301.
    std::vector<int> edges;
    double x = left;
    for (const auto& c : t.columns) {
        x += c.width;
        edges.push_back(qRound(x));
    }
    const QByteArray border =
        t.border
            ? "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
            : "";
    // row() may return a reference to scratch, so a row is valid only until the next one is
    // fetched.
    TableRow scratch;
    // Without a heading, rows[0] is an unused placeholder and is skipped.
    for (int r = t.hasHeading ? 0 : 1; r < int(t.rows.size()); ++r) {
        const TableRow& row = t.row(r, scratch);
        // The same inner padding as the pages: 36 twips left and right, 20 above and below.
        QByteArray def = "\\trowd\\trgaph36\\trleft" + QByteArray::number(qRound(left))
                         + "\\trpaddl36\\trpaddr36\\trpaddt20\\trpaddb20\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
        if (r == 0)
            def += "\\trhdr";
        if (row.keepWithNext)
            def += "\\trkeepfollow";
        def += "\\trkeep";
        // RTF wants the definitions of all cells in a row before their contents, so the two are
        // gathered apart and joined at the end.
        QByteArray cells;
        for (int c = 0; c < cols; ++c) {
            // The spans lie row after row: with 4 columns, row 2 and column 1 are at index 9.
            const SpanInfo& s = spans[size_t(r) * size_t(cols) + size_t(c)];
            if (s.covered && s.ownerCol < c)
                continue; // inside a box spanning columns: the owner's cell reaches over it
            const int ownerCol = c;
            // A cell continued from the row above takes its owner's column span, so that both
            // parts of the merged box have the same right edge.
            const int colSpan = s.covered ? spans[size_t(s.ownerRow) * size_t(cols) + size_t(c)].colSpan : s.colSpan;
            QByteArray cd = border;
            if (s.covered)
                cd += "\\clvmrg";
            else if (s.rowSpan > 1)
                cd += "\\clvmgf";
            // Only the presence of a shade counts here; the fill is entry 2 of the colour table in
            // run().
            const QColor& shade = r == 0 ? t.headingShade : t.bodyShade;
            if (shade.isValid())
                cd += "\\clcbpat2";
            const TableCell& cell = row.cells[c];
            const CellAlign align = cell.align.value_or(t.columns[c].align);
            // Takes away the side padding of 36 that the row sets for its cells.
            if (t.columns[c].underscore)
                cd += "\\clpadl0\\clpadfl3\\clpadr0\\clpadfr3";
            cd +=
                align == CellAlign::LeftMiddle || (t.columns[c].plus && s.rowSpan > 1) ? "\\clvertalc" : "\\clvertalt";
            // A cell is defined by its right edge alone, that of the last column it spans: column
            // 1 spanning two uses edges[2].
            def += cd + "\\cellx" + QByteArray::number(edges[size_t(ownerCol + colSpan - 1)]);
            FontStyle f = dt.font;
            if (cell.fontSize)
                f.size = *cell.fontSize;
            if (cell.bold)
                f.bold = *cell.bold;
            if (cell.italic)
                f.italic = *cell.italic;
            const QByteArray para = align == CellAlign::Center ? "\\qc" : align == CellAlign::Right ? "\\qr" : "\\ql";
            // A covered cell still writes its \cell, because the count must match the \cellx
            // entries; its text is left out, as the owner holds it.
            cells += "\\pard\\intbl" + para + "\\sb" + QByteArray::number(row.spaceAbove) + "\\sa"
                     + QByteArray::number(row.spaceBelow) + "{" + fontRun(f)
                     + (s.covered ? QByteArray() : escape(cell.text)) + "}\\cell\n";
        }
        put(def + '\n' + cells + "\\row\n");
    }
    // Resets the paragraph state, so that what follows is no longer taken as part of the table.
    put("\\pard\\plain\n");
}

bool Rtf::run()
{
    // Fonts first, so every run can name its index.
    fontIndex(m_doc.firstFooter.font.name);
    for (const DocBlock& b : m_doc.blocks) {
        if (const auto* p = std::get_if<DocParagraph>(&b))
            fontIndex(p->font.name);
        else if (const auto* tx = std::get_if<DocText>(&b))
            fontIndex(tx->font.name);
        else if (const auto* t = std::get_if<DocTable>(&b))
            fontIndex(t->font.name);
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + escape(m_fonts[i]) + ";}";
    // The empty first entry is the automatic colour 0; black is 1 and the light grey of shaded
    // cells is 2.
    out += "}\n{\\colortbl;\\red0\\green0\\blue0;\\red224\\green224\\blue224;}\n";
    out += "{\\info{\\title " + escape(m_doc.title) + "}}\n";
    // The document's measures go out unscaled, as RTF also counts in twips. Header and footer sit
    // at half their margin: 1440 gives 720. \titlepg makes the first page use its own header and
    // footer.
    out += "\\paperw" + QByteArray::number(qRound(m_doc.pageWidth)) + "\\paperh"
           + QByteArray::number(qRound(m_doc.pageHeight)) + "\\margl" + QByteArray::number(qRound(m_doc.marginLeft))
           + "\\margr" + QByteArray::number(qRound(m_doc.marginRight)) + "\\margt"
           + QByteArray::number(qRound(m_doc.marginTop)) + "\\margb" + QByteArray::number(qRound(m_doc.marginBottom))
           + "\\headery" + QByteArray::number(qRound(m_doc.marginTop / 2)) + "\\footery"
           + QByteArray::number(qRound(m_doc.marginBottom / 2)) + "\n\\sectd\\titlepg\n";
    const bool firstTop = m_doc.firstRules == 2 || m_doc.firstRules == 3;
    const bool firstBottom = m_doc.firstRules == 1 || m_doc.firstRules == 3;
    const bool laterTop = m_doc.laterRules == 2 || m_doc.laterRules == 3;
    const bool laterBottom = m_doc.laterRules == 1 || m_doc.laterRules == 3;
    // The flowing header wins when it has text. It may hold page tokens, so this band alone is
    // written with fields on.
    PageBand laterHeader = m_doc.flowingLaterHeader.empty() ? m_doc.laterHeader : m_doc.flowingLaterHeader;
    // A page's top rule is drawn under the header and its bottom rule above the footer, which
    // decides the flag each is passed in.
    out += band(m_doc.firstHeader, "headerf", firstTop, false, false);
    out += band(m_doc.firstFooter, "footerf", false, firstBottom, false);
    out += band(laterHeader, "header", laterTop, false, true);
    out += band(m_doc.laterFooter, "footer", false, laterBottom, false);
    put(out);

    for (size_t i = 0; i < m_doc.blocks.size(); ++i) {
        const DocBlock& b = m_doc.blocks[i];
        if (const auto* rule = std::get_if<DocRule>(&b)) {
            // The width stays within 1 to 75: 0.4 rounds to 0 and becomes 1, 100 becomes 75.
            const int w = std::clamp(qRound(rule->width), 1, 75);
            // The rule is the bottom border of a nearly flat paragraph; the negative line height
            // means exactly 20 twips. Its page coordinates are not used, so it spans the text
            // width.
            put("\\pard\\plain\\sb0\\sa0\\sl-20\\slmult0\\brdrb\\brdrs\\brdrw" + QByteArray::number(w)
                + "\\brsp0\\fs2 \\par\n");
            // A bordered paragraph straight before a table row upsets some word processors; a
            // plain spacer keeps them apart and gives the gap the pages have.
            if (i + 1 < m_doc.blocks.size() && std::holds_alternative<DocTable>(m_doc.blocks[i + 1]))
                put("\\pard\\plain\\sb0\\sa0\\sl-60\\slmult0\\fs2 \\par\n");
        } else if (const auto* p = std::get_if<DocParagraph>(&b)) {
            put("\\pard\\plain" + alignment(p->align) + '{' + fontRun(p->font) + escape(p->text) + "}\\par\n");
        } else if (const auto* tx = std::get_if<DocText>(&b)) {
            // Text printed at a position becomes a paragraph of its own here, since flowing output
            // has no positions.
            put("\\pard\\plain" + alignment(tx->align) + '{' + fontRun(tx->font) + escape(tx->text) + "}\\par\n");
        } else if (const auto* t = std::get_if<DocTable>(&b)) {
            table(*t);
        }
    }
    put("}\n");
    // Flushed before ok() is read, so a failure in the last chunk still counts.
    m_sink.flush();
    return m_sink.ok();
}

} // namespace

bool writeRtf(const ReportDocument& doc, QIODevice& out) { return Rtf(doc, out).run(); }

} // namespace rs
