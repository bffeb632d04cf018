/*
 * Exports one report of four titles as RTF and as HTML and checks the files that were written. The
 * Export fixture builds the catalogue and settings, and exportAs sets the target, composes from
 * the StarSort record source and reads the bytes back. For RTF, small helpers cut the text into
 * table rows, so that cell texts, merges and edges can be checked without a full parser. Both
 * formats come from the same data, so both are expected to hold 3 + 1 + 4 + 2 rows. The last test
 * exports into a folder that does not exist and expects an error text.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "engine/Engine.h"
#include "reports/ReportComposer.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rs;
using test::TitleRow;

namespace {

// One table row of an RTF file: its cell definitions and the plain texts of its cells.
struct RtfRow {
    QStringList cellDefs; // the control words before each \cellx
    QStringList texts;
    // Set from \trhdr, the RTF word for a row that is repeated at the top of each page the table
    // runs onto.
    bool heading = false;
    bool keepFollow = false;
};

// The visible text of an RTF fragment: control words and groups dropped, escapes resolved.
QString rtfPlain(const QString& s)
{
    QString out;
    // Walks the text once: braces vanish, ordinary characters are copied, and a backslash starts
    // either an escaped character or a control word with an optional number.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\') {
            out += c;
            continue;
        }
        const QChar n = i + 1 < s.size() ? s[i + 1] : QChar();
        // Escaped braces and backslashes are real text and must be tested before control words, or
        // they would be lost.
        if (n == u'{' || n == u'}' || n == u'\\') {
            out += n;
            ++i;
            continue;
        }
        ++i;
        while (i < s.size() && s[i].isLetter())
            ++i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'-'))
            ++i;
        // One space after a control word only ends it and is swallowed: in "\b Tom" the index
        // rests on the space and the loop moves on to T. Any other character belongs to the text
        // or to the next word, so the index steps back to let the loop see it.
        if (i < s.size() && s[i] != u' ')
            --i;
    }
    return out.trimmed();
}

// Relies on the line layout of the file: a row runs from \trowd to \row at a line end, its first
// line holds the cell definitions, and each cell's content ends with \cell and a line break.
QList<RtfRow> rtfRows(const QString& rtf)
{
    QList<RtfRow> rows;
    qsizetype pos = 0;
    while ((pos = rtf.indexOf(QStringLiteral("\\trowd"), pos)) >= 0) {
        const qsizetype end = rtf.indexOf(QStringLiteral("\\row\n"), pos);
        const QString chunk = rtf.mid(pos, end - pos);
        RtfRow row;
        const qsizetype defsEnd = chunk.indexOf(u'\n');
        const QString defs = chunk.left(defsEnd);
        row.heading = defs.contains(QStringLiteral("\\trhdr"));
        row.keepFollow = defs.contains(QStringLiteral("\\trkeepfollow"));
        const QStringList byCell = defs.split(QRegularExpression(QStringLiteral("\\\\cellx\\d+")));
        // Splitting leaves one more piece than there are separators. The part after the last one
        // belongs to no cell and is dropped, both here and for the texts below.
        for (int i = 0; i + 1 < byCell.size(); ++i)
            row.cellDefs << byCell[i];
        const QStringList cells = chunk.mid(defsEnd + 1).split(QStringLiteral("\\cell\n"));
        for (int i = 0; i + 1 < cells.size(); ++i)
            row.texts << rtfPlain(cells[i]);
        rows << row;
        pos = end + 1;
    }
    return rows;
}

// For each RTF table row: its number of \\cell marks and the positions of its \\cellx edges.
QList<QPair<int, QList<int>>> rtfRowEdges(const QString& rtf)
{
    QList<QPair<int, QList<int>>> out;
    qsizetype pos = 0;
    static const QRegularExpression edge(QStringLiteral("\\\\cellx(\\d+)"));
    while ((pos = rtf.indexOf(QStringLiteral("\\trowd"), pos)) >= 0) {
        const qsizetype end = rtf.indexOf(QStringLiteral("\\row\n"), pos);
        const QString chunk = rtf.mid(pos, end - pos);
        QList<int> edges;
        for (auto it = edge.globalMatch(chunk); it.hasNext();)
            edges << it.next().captured(1).toInt();
        // The line break in the search text keeps \cellx from being counted as a \cell mark.
        out.push_back({int(chunk.count(QStringLiteral("\\cell\n"))), edges});
        pos = end + 1;
    }
    return out;
}

struct Export : ::testing::Test {
    Export()
    {
        services.printers.list = {QStringLiteral("Laser")};
        engine.setDevice(QStringLiteral("Laser"));
        settings.style = 2;
        settings.includeNotes = true;
        settings.printUserName = true;
        settings.userName = QStringLiteral("Jane Doe");
        // The 4 equals the number of titles in the catalogue below, and both formats expect it in
        // the closing line; change them together.
        settings.request = ReportRequest{1, 4, sortLabelForKind(1), {}, {}, {}};
        // Two of the four titles have notes, giving two notes rows. Brazil's notes contain quotes,
        // an ampersand, angle brackets and braces, which need escaping in HTML or RTF.
        path = test::makeCatalogue(dir, QStringLiteral("movies.mdb"),
                                   {TitleRow{"Alien", "Sigourney Weaver", "Horror", "DVD", "1", "A", "Director's cut"},
                                    TitleRow{"Aliens", "Sigourney Weaver", "Action", "DVD", "1", "A", ""},
                                    TitleRow{"Gorillas in the Mist", "Sigourney Weaver", "Drama", "VHS", "2", "B", ""},
                                    TitleRow{"Brazil", "Jonathan Pryce", "Comedy", "VHS", "3", "C",
                                             "Tom & \"Jerry\" <b>{x}</b>"}});
        settings.dataFilePath = path;
    }

    QByteArray exportAs(int format, const QString& name)
    {
        const QString file = dir.file(name);
        // File and format have to be set before composing, because the export is written during
        // composeDocument.
        engine.setExportFile(file);
        engine.setExportFormat(format);
        DataSource Data1(db);
        Data1.setDatabaseName(path);
        Data1.setRecordSource(QStringLiteral("StarSort"));
        Data1.refresh();
        composer.composeDocument(Data1);
        Data1.release();
        engine.setExportFile(QString());
        QFile f(file);
        // EXPECT rather than ASSERT, since a fatal GoogleTest assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    test::TempFolder dir;
    test::FakeServices services;
    Engine db;
    PageEngine engine{&services.printers};
    ReportSettings settings;
    NullReportProgress progress;
    NullReportWindow window;
    ReportComposer composer{engine, settings, services.prompt, services.clock, progress, window};
    QString path;
};

TEST_F(Export, RtfKeepsTableSpansHeaderFooterAndPageFields)
{
    const QString rtf = QString::fromLatin1(exportAs(ExportRtf, QStringLiteral("report.rtf")));
    ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // Every group must be closed. Escaped braces, such as those around the x in Brazil's notes,
    // are text and are taken off both counts.
    EXPECT_EQ(rtf.count(u'{') - rtf.count(QStringLiteral("\\{")), rtf.count(u'}') - rtf.count(QStringLiteral("\\}")));

    const QList<RtfRow> rows = rtfRows(rtf);
    // Every row well formed: one text per cell definition, cell edges rising left to right.
    ASSERT_EQ(rtfRowEdges(rtf).size(), rows.size());
    // RTF gives cell edges as distances from the left, so a merged or spanned cell with a wrong
    // edge would break the rising order.
    for (const auto& r : rtfRowEdges(rtf)) {
        ASSERT_FALSE(r.second.isEmpty());
        EXPECT_EQ(r.first, r.second.size());
        for (int i = 1; i < r.second.size(); ++i)
            EXPECT_GT(r.second[i], r.second[i - 1]);
    }
    // Heading block: 3 rows of 2 cells; body: heading row + 4 titles + 2 notes rows.
    ASSERT_EQ(rows.size(), 3 + 1 + 4 + 2);
    EXPECT_EQ(rows[0].texts, (QStringList{QStringLiteral("Reelshelf - Full Listing"), path}));
    EXPECT_EQ(rows[1].texts, (QStringList{QStringLiteral("Sorted by Star(s)"), QStringLiteral("Jan 5, 2003")}));
    const RtfRow& head = rows[3];
    EXPECT_TRUE(head.heading);
    EXPECT_EQ(head.texts, (QStringList{"Star(s)", "Video Title / Category", "Vol#", "Media", "Location"}));
    EXPECT_TRUE(head.cellDefs[0].contains(QStringLiteral("\\clcbpat2"))); // grey heading row
    int headingRows = 0;
    for (const auto& r : rows)
        headingRows += r.heading ? 1 : 0;
    // Only the column heading may repeat on later pages; the three heading block rows must not.
    EXPECT_EQ(headingRows, 1);

    // StarSort: Jonathan Pryce (Brazil + notes), then the three Weaver titles (Alien + notes).
    EXPECT_EQ(rows[4].texts[0], QStringLiteral("Jonathan Pryce"));
    // \clvmgf opens a vertically merged cell and \clvmrg continues it in the next row, so a pair
    // of them stands for a row span of two.
    EXPECT_TRUE(rows[4].cellDefs[0].contains(QStringLiteral("\\clvmgf")));
    const RtfRow& brazilNotes = rows[5];
    ASSERT_EQ(brazilNotes.cellDefs.size(), 3); // star (merged), empty title cell, notes over three columns
    EXPECT_TRUE(brazilNotes.cellDefs[0].contains(QStringLiteral("\\clvmrg")));
    EXPECT_EQ(brazilNotes.texts[2], QStringLiteral("Notes: Tom & \"Jerry\" <b>{x}</b>"));
    // Alien and its notes share one star cell; the notes row ends that group, so Aliens and
    // Gorillas form a second one.
    EXPECT_EQ(rows[6].texts[0], QStringLiteral("Sigourney Weaver"));
    EXPECT_TRUE(rows[6].cellDefs[0].contains(QStringLiteral("\\clvmgf")));
    EXPECT_TRUE(rows[7].cellDefs[0].contains(QStringLiteral("\\clvmrg")));
    EXPECT_EQ(rows[7].texts[2], QStringLiteral("Notes: Director's cut"));
    EXPECT_EQ(rows[8].texts[0], QStringLiteral("Sigourney Weaver"));
    EXPECT_TRUE(rows[8].cellDefs[0].contains(QStringLiteral("\\clvmgf")));
    EXPECT_TRUE(rows[9].cellDefs[0].contains(QStringLiteral("\\clvmrg")));

    // First page: no header; later pages: the stamp with page fields; the footer on both.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\titlepg")));
    // The backslash required after "header" keeps the pattern from matching a first-page \headerf
    // group, and the match stops at the line end.
    const auto header = QRegularExpression(QStringLiteral("\\{\\\\header\\\\[^\\n]*")).match(rtf).captured();
    EXPECT_TRUE(header.contains(QStringLiteral("Printed 1/5/2003 @ 3:07 pm")));
    EXPECT_TRUE(header.contains(QStringLiteral("\\fldinst PAGE ")));
    EXPECT_TRUE(header.contains(QStringLiteral("\\fldinst NUMPAGES ")));
    EXPECT_TRUE(header.contains(QStringLiteral("\\brdrb"))); // top page rule
    const auto footer = QRegularExpression(QStringLiteral("\\{\\\\footer\\\\[^\\n]*")).match(rtf).captured();
    EXPECT_TRUE(footer.contains(QStringLiteral("Reelshelf Full Listing")));
    EXPECT_TRUE(footer.contains(QStringLiteral("Video Library of Jane Doe")));
    const auto footerFirst = QRegularExpression(QStringLiteral("\\{\\\\footerf\\\\[^\\n]*")).match(rtf).captured();
    EXPECT_TRUE(footerFirst.contains(QStringLiteral("Reelshelf Full Listing")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u183?  Number of records included in this report: 4  \\u183?")));
}

TEST_F(Export, HtmlIsOnePageWithHeadingTableSpansAndClosingLine)
{
    const QString html = QString::fromUtf8(exportAs(ExportHtml, QStringLiteral("report.html")));
    ASSERT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_EQ(html.count(QStringLiteral("<table")), 2);
    EXPECT_EQ(html.count(QStringLiteral("</table>")), 2);
    EXPECT_EQ(html.count(QRegularExpression(QStringLiteral("<tr[ >]"))), 3 + 1 + 4 + 2);
    // The character class keeps <thead> out of the count, which leaves the five column headings.
    EXPECT_EQ(html.count(QRegularExpression(QStringLiteral("<th[ >]"))), 5);
    EXPECT_TRUE(html.contains(QStringLiteral(">Reelshelf - Full Listing</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Jan 5, 2003</td>")));
    // Jonathan Pryce over his title and its notes; Weaver twice, the notes row ending a group.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<td rowspan=\"2\"[^>]*>Jonathan Pryce</td>")).match(html).hasMatch());
    EXPECT_EQ(html.count(QRegularExpression(QStringLiteral("<td rowspan=\"2\"[^>]*>Sigourney Weaver</td>"))), 2);
    // One for each notes row: the notes cover the last three of five columns, after the star cell
    // and an empty title cell.
    EXPECT_EQ(html.count(QStringLiteral("colspan=\"3\"")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("Notes: Tom &amp; &quot;Jerry&quot; &lt;b&gt;{x}&lt;/b&gt;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("\u00B7  Number of records included in this report: 4  \u00B7")));
    EXPECT_TRUE(html.contains(QStringLiteral("th{background:#e0e0e0}")));
    // Notes rows: italic and a point smaller than the report font.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("\\.g\\d+\\{font-family:'Arial','Liberation "
                                   "Sans',Helvetica,sans-serif;font-size:9pt;font-weight:normal;font-style:italic\\}"))
                    .match(html)
                    .hasMatch());
    EXPECT_TRUE(html.trimmed().endsWith(QStringLiteral("</html>")));
}

TEST_F(Export, UnwritableExportNamesTheError)
{
    // Composes directly instead of through exportAs, which expects a readable file at the end.
    engine.setExportFile(dir.file(QStringLiteral("no-such-folder/report.rtf")));
    DataSource Data1(db);
    Data1.setDatabaseName(path);
    Data1.setRecordSource(QStringLiteral("StarSort"));
    Data1.refresh();
    composer.composeDocument(Data1);
    // The failure is reported through the engine's error text, and composing still returns
    // normally.
    EXPECT_FALSE(engine.exportError().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("no-such-folder/report.rtf"))));
}

} // namespace
