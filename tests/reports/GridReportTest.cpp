/*
 * Composes whole reports of the grid kind from in-memory rows and checks the document model, the
 * laid-out pages and the HTML and RTF output. Each test fills a row source, adjusts the shared
 * settings and runs the composer, which drives the page engine; the helpers then pull tables, row
 * texts and paragraphs back out of the engine's document. The settings are read when a report is
 * composed, so they must be changed before that step. The row source counts its reads, which shows
 * when rows are fetched once and when they are fetched again.
 */
#include "Fakes.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"
#include "reports/ExportWriters.h"
#include "reports/ReportComposer.h"
#include "reports/ReportFormats.h"
#include "reports/TableFormat.h"
#include "reports/TableLayout.h"

#include <QBuffer>
#include <QMap>

#include <gtest/gtest.h>

using namespace rs;

namespace {

// Grid rows as a list, counting how often each row is read.
class ListedGrid final : public GridRowSource {
public:
    // Rows may be shorter than six cells, since missing cells read as empty text.
    explicit ListedGrid(QList<QStringList> rows) : m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    // Grid rows count from 1 and columns from 0, so cellText(1, 0) is the first cell of the first
    // listed row. Both lookups use value(), which gives an empty text instead of failing when the
    // row or column does not exist.
    QString cellText(int gridRow, int column) const override
    {
        // Counted before the lookup, so a read outside the rows would show up in the totals too.
        ++reads;
        return m_rows.value(gridRow - 1).value(column);
    }
    // Mutable because cellText() is const in the interface yet has to count.
    mutable int reads = 0;

private:
    QList<QStringList> m_rows;
};

// Stands in for the report window and keeps what the composer tells it. The range holds only the
// latest call, written as "from-to", while notesOff adds up, so a repeated notice would be seen.
class NotesWindow final : public ReportWindow {
public:
    void setPageRange(const QString& f, const QString& t) override { range = f + u'-' + t; }
    void printerMissing() override {}
    void notesUnavailable() override { ++notesOff; }
    QString range;
    int notesOff = 0;
};

// Member order matters here: the engine takes a pointer to the printers inside services, and the
// composer is built from all the members before it, so services must come first and composer last.
// The composer sees later changes to settings, which is why the constructor body and the tests can
// fill them in after it is built.
struct GridReport : ::testing::Test {
    GridReport()
    {
        services.printers.list = {QStringLiteral("Laser")};
        services.printers.defaultName = QStringLiteral("Laser");
        // An empty name picks the default printer, so this must come after the printer list and
        // default name are set.
        engine.setDevice(QString());
        settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
        settings.dataFilePath = QStringLiteral("/home/jane/movies.mdb");
        settings.request.kind = int(ReportKind::Grid);
        settings.request.sortLabel = QStringLiteral("Location");
    }

    // Composes one report from the grid. The ASSERT inside ends only this helper and not the
    // calling test, though the failure is still recorded.
    void compose(ListedGrid& grid)
    {
        // The count comes from the request and not from the row source, so it is set here to keep
        // the two in step.
        settings.request.recordCount = grid.rowCount();
        ReportInput input;
        input.grid = &grid;
        ASSERT_TRUE(composer.composeDocument(input));
    }

    // Tables of the composed document in block order: the heading block first, the grid body last.
    // The pointers are borrowed from the document, so fetch them again after composing anew.
    std::vector<const ReportTable*> tables() const
    {
        std::vector<const ReportTable*> out;
        for (const auto& b : engine.document().blocks)
            if (const auto* t = std::get_if<DocTable>(&b))
                out.push_back(t->table.get());
        return out;
    }
    // Row 0 is the table's heading row and body rows start at 1. The row must exist and still hold
    // its cells; a row whose cells were given up comes back as an empty list.
    static QStringList rowTexts(const ReportTable& t, int r)
    {
        QStringList cells;
        for (const TableCell& c : t.rows[r].cells)
            cells << c.text;
        return cells;
    }
    // Only free-standing paragraphs are gathered; text inside table cells is not included.
    QStringList paragraphs() const
    {
        QStringList out;
        for (const auto& b : engine.document().blocks)
            if (const auto* p = std::get_if<DocParagraph>(&b))
                out << p->text;
        return out;
    }

    test::FakeServices services;
    PageEngine engine{&services.printers};
    ReportSettings settings;
    NullReportProgress progress;
    NotesWindow window;
    ReportComposer composer{engine, settings, services.prompt, services.clock, progress, window};
};

TEST_F(GridReport, ListsTheGridRowsInOrderUnderItsHeadings)
{
    ListedGrid grid({{QStringLiteral(" Zulu  "), QStringLiteral("Star Z"), QStringLiteral("Drama"),
                      QStringLiteral("DVD"), QStringLiteral("9"), QStringLiteral("Box A")},
                     {QStringLiteral("Alpha"), QString(), QStringLiteral("Comedy"), QStringLiteral("VHS"),
                      QStringLiteral("1"), QStringLiteral("  Box B")},
                     {QString(), QString(), QString(), QString(), QString(), QString()},
                     {QStringLiteral("Mike"), QStringLiteral("Star M"), QStringLiteral("Horror"), QStringLiteral("LD"),
                      QStringLiteral("5"), QStringLiteral("Shelf")}});
    settings.includeNotes = true; // the grid has no notes whatever the box said
    compose(grid);

    const auto t = tables();
    ASSERT_EQ(t.size(), 2u); // the heading block and the body
    const ReportTable& head = *t[0];
    EXPECT_EQ(rowTexts(head, 1), (QStringList{QStringLiteral("Reelshelf - Current 'Browse Records' Grid"),
                                              QStringLiteral("/home/jane/movies.mdb")}));
    EXPECT_EQ(rowTexts(head, 2),
              (QStringList{QStringLiteral("Sorted by Location"), formatLongDate(services.clock.now().date())}));
    // Widths are in twips, 1440 to the inch: 5 in is 7200 and 2.5 in is 3600, together 7.5 in.
    EXPECT_DOUBLE_EQ(head.columns[0].width, 5 * 1440.0);
    EXPECT_DOUBLE_EQ(head.columns[1].width, 2.5 * 1440.0);

    const ReportTable& body = *t[1];
    ASSERT_EQ(body.columnCount(), 6);
    // These add up to 7.5 in, the same as the two columns of the heading block, so both tables
    // have equal width. Changing one width means taking the difference from another.
    const double widths[] = {2.35, 2.175, .9, .65, .375, 1.05};
    const CellAlign aligns[] = {CellAlign::Left,   CellAlign::Left,   CellAlign::Left,
                                CellAlign::Center, CellAlign::Center, CellAlign::Left};
    for (int c = 0; c < 6; ++c) {
        EXPECT_NEAR(body.columns[c].width, widths[c] * 1440.0, 0.01) << c;
        EXPECT_EQ(body.columns[c].align, aligns[c]) << c;
    }
    EXPECT_EQ(rowTexts(body, 0),
              (QStringList{QStringLiteral("Video Title"), QStringLiteral("Star(s)"), QStringLiteral("Category"),
                           QStringLiteral("Media"), QStringLiteral("Vol#"), QStringLiteral("Location")}));
    EXPECT_EQ(body.headingShade, QColor(224, 224, 224));
    // A default QColor is an invalid one, which here means that the body has no shade.
    EXPECT_EQ(body.bodyShade, QColor());
    ASSERT_EQ(body.bodyRowCount(), 4);
    // The outer blanks of " Zulu  " are gone, and so are those before "Box B" in the next row.
    EXPECT_EQ(rowTexts(body, 1), (QStringList{QStringLiteral("Zulu"), QStringLiteral("Star Z"), QStringLiteral("Drama"),
                                              QStringLiteral("DVD"), QStringLiteral("9"), QStringLiteral("Box A")}));
    EXPECT_EQ(rowTexts(body, 2), (QStringList{QStringLiteral("Alpha"), QString(), QStringLiteral("Comedy"),
                                              QStringLiteral("VHS"), QStringLiteral("1"), QStringLiteral("Box B")}));
    // A wholly blank grid row is kept as a row of six empty cells and counts as a record, which is
    // why the total below is 4 and not 3.
    EXPECT_EQ(rowTexts(body, 3), QStringList(6, QString()));
    EXPECT_EQ(rowTexts(body, 4)[0], QStringLiteral("Mike"));
    // Heading row italic and bold; body rows in the report font, with no spacing of their own.
    EXPECT_EQ(body.rows[0].cells[0].italic, true);
    EXPECT_EQ(body.rows[0].cells[5].bold, true);
    for (int r = 1; r <= 4; ++r) {
        // No value means that the cell leaves boldness to the table's font. A value of false would
        // override a bold report font.
        EXPECT_FALSE(body.rows[r].cells[0].bold.has_value()) << r;
        EXPECT_EQ(body.rows[r].spaceAbove, 0) << r;
        EXPECT_EQ(body.rows[r].cells[0].rowSpan, 1) << r;
    }

    EXPECT_TRUE(paragraphs().contains(QStringLiteral("\u00B7  Number of records included in this report: 4  \u00B7")));
    EXPECT_EQ(engine.footer(), QStringLiteral("Reelshelf - Current 'Browse Records' Grid||"));
    EXPECT_EQ(engine.documentTitle(), QStringLiteral("Reelshelf - Current 'Browse Records' Grid - Sorted by Location"));
    // Four rows fit on one page, so the range offered to the user runs from 1 to 1.
    EXPECT_EQ(window.range, QStringLiteral("1-1"));
    // Asking for notes on a grid gives exactly one notice and clears the setting itself, so the
    // change outlives the composing.
    EXPECT_EQ(window.notesOff, 1);
    EXPECT_FALSE(settings.includeNotes);
    EXPECT_EQ(grid.reads, 4 * 6); // each cell read once, nothing past the sixth column
}

TEST_F(GridReport, BoldReportFontPrintsEveryRowBold)
{
    ListedGrid grid({{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                      QStringLiteral("1"), QStringLiteral("E")}});
    // Bold runs first so that the Normal pass also shows that nothing bold is left over from the
    // report before.
    for (const char* weight : {"Bold", "Normal"}) {
        settings.font.weight = QString::fromLatin1(weight);
        compose(grid);
        const auto& blocks = engine.document().blocks;
        const DocTable* body = nullptr;
        for (const auto& b : blocks)
            if (const auto* t = std::get_if<DocTable>(&b))
                body = t;
        // The loop keeps the last table it meets, which is the body, because the heading block
        // comes before it.
        ASSERT_NE(body, nullptr);
        // Boldness sits on the table's font as a whole; the cells stay without a value of their
        // own in both passes.
        EXPECT_EQ(body->font.bold, settings.font.weight == QLatin1String("Bold")) << weight;
        EXPECT_FALSE(body->table->rows[1].cells[0].bold.has_value()) << weight;
    }
}

// Values holding the engine's column and row separators keep their own cells, in the body and in
// the heading block; the HTML file shows them as they are.
TEST_F(GridReport, SeparatorsInsideValuesDoNotShiftCells)
{
    // The values carry both separators: the bar between columns and U+00A8 between rows. Pasted
    // unchanged into a separated string, this label would open an extra cell and an extra row.
    settings.request.sortLabel = QStringLiteral("Star(s) | Title \u00A8");
    settings.printUserName = true;
    settings.userName = QStringLiteral(" Smith | Jones \u00A8 ");
    ListedGrid grid({{QStringLiteral("Rock | Roll"), QStringLiteral("A \u00A8 B"), QStringLiteral("|"),
                      QStringLiteral("\u00A8"), QStringLiteral("7"), QStringLiteral("End|")},
                     {QStringLiteral("Next"), QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("M"),
                      QStringLiteral("8"), QStringLiteral("L")}});
    compose(grid);
    const auto t = tables();
    ASSERT_EQ(t.size(), 2u);
    // The heading block holds the label in the form separatorSafe() gives it, whereas the body
    // cells below hold the grid's texts unchanged.
    EXPECT_EQ(rowTexts(*t[0], 2),
              (QStringList{separatorSafe(QStringLiteral("Sorted by Star(s) | Title \u00A8"), u'|', QChar(0xA8)),
                           formatLongDate(services.clock.now().date())}));
    const ReportTable& body = *t[1];
    ASSERT_EQ(body.bodyRowCount(), 2);
    EXPECT_EQ(rowTexts(body, 1),
              (QStringList{QStringLiteral("Rock | Roll"), QStringLiteral("A \u00A8 B"), QStringLiteral("|"),
                           QStringLiteral("\u00A8"), QStringLiteral("7"), QStringLiteral("End|")}));
    EXPECT_EQ(rowTexts(body, 2)[4], QStringLiteral("8"));
    // The footer uses the bar to divide its parts, so the bar in the user name becomes a broken
    // bar (U+00A6) and the footer keeps its two dividers. U+00A8 divides nothing here and stays.
    // The outer blanks of the name are trimmed.
    EXPECT_EQ(engine.footer(),
              QStringLiteral("Reelshelf - Current 'Browse Records' Grid||Video Library of Smith \u00A6 Jones \u00A8"));

    QBuffer html;
    html.open(QIODevice::WriteOnly);
    writeHtml(engine.document(), html);
    const QString text = QString::fromUtf8(html.data());
    // The class "c" marks the two centred columns, the fourth and fifth.
    EXPECT_TRUE(text.contains(QStringLiteral("<tr class=\"s0\"><td>Rock | Roll</td><td>A \u00A8 B</td><td>|</td>"
                                             "<td class=\"c\">\u00A8</td><td class=\"c\">7</td><td>End|</td></tr>\n")))
        << qPrintable(text);
}

// A long grid: laid-out rows give their texts up, finished pages are kept packed, and everything
// still comes out whole and in order on the pages and in the files.
TEST_F(GridReport, LongGridIsNotHeldWholeYetWrittenOutWhole)
{
    constexpr int count = 6000;
    QList<QStringList> rows;
    // Numbers are padded to five digits, so "Title 00001" cannot also match inside a longer number
    // when the files are searched below.
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QStringLiteral("Title %1").arg(i, 5, 10, QLatin1Char('0')),
                            QStringLiteral("Star"),
                            QStringLiteral("Drama"),
                            QStringLiteral("DVD"),
                            QString::number(i % 97),
                            QStringLiteral("Shelf")};
    ListedGrid grid(rows);
    compose(grid);
    // Composing reads 36000 cells, each once; the second reading starts only when a file is
    // written.
    EXPECT_EQ(grid.reads, count * 6);
    const ReportTable& body = *tables().back();
    ASSERT_EQ(body.bodyRowCount(), count);
    // Row 1 was laid out long ago and has given up its cells, while the last row still holds all
    // six. Code that walks the rows must not expect cells in each of them.
    EXPECT_TRUE(body.rows[1].cells.isEmpty());
    EXPECT_EQ(body.rows[count].cells.size(), 6);
    const int pages = engine.pageCount();
    ASSERT_GT(pages, 50);

    // Every title on exactly one page, in order; each later page stamped.
    auto pageTitles = [&](int p) {
        QStringList out;
        for (const PageText& t : engine.page(p).texts)
            if (t.text.startsWith(QStringLiteral("Title ")))
                out << t.text;
        return out;
    };
    // Page 2 is read before the backward walk and once more after it, to show that opening a
    // packed page again gives the same texts.
    const QStringList second = pageTitles(2);
    QStringList all;
    // Walking from the last page to the first opens the pages out of order; putting each page's
    // titles in front restores the reading order.
    for (int p = pages; p >= 1; --p)
        all = pageTitles(p) + all;
    ASSERT_EQ(all.size(), count);
    // Samples seven rows, 0, 997 and so on up to 5982; the exact total above already rules out
    // lost or doubled titles.
    for (int i = 0; i < count; i += 997)
        EXPECT_EQ(all[i], rows[i][0]) << i;
    EXPECT_EQ(pageTitles(2), second);
    bool stamped = false;
    // The total belongs to the stamp, so it can only be right once the last page is known.
    for (const PageText& t : engine.page(2).texts)
        stamped = stamped || t.text == QStringLiteral("Page 2 of %1").arg(pages);
    EXPECT_TRUE(stamped);

    QBuffer html;
    html.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeHtml(engine.document(), html));
    const QString text = QString::fromUtf8(html.data());
    EXPECT_EQ(text.count(QStringLiteral("<td>Title ")), count);
    const qsizetype first = text.indexOf(QStringLiteral("<td>Title 00001</td><td>Star</td>"));
    const qsizetype middle = text.indexOf(QStringLiteral("<td>Title 03000</td>"));
    const qsizetype last = text.indexOf(QStringLiteral("<td>Title 06000</td>"));
    EXPECT_TRUE(first > 0 && first < middle && middle < last);
    // The emptied rows are fetched from the source again while the file is written, so the grid
    // has to stay alive as long as the document may be written out.
    EXPECT_GT(grid.reads, count * 6); // the rows were read back from the grid

    QBuffer rtf;
    rtf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeRtf(engine.document(), rtf));
    // One title from deep inside the table and one from near its start, both from rows that may
    // have to be fetched again.
    EXPECT_TRUE(rtf.data().contains("Title 04321"));
    EXPECT_TRUE(rtf.data().contains("Title 00002"));
}

// Single words wider than their grid column at 12 points are set smaller and stay whole; a title
// with blanks still wraps at them in the report's size.
TEST_F(GridReport, WordsWiderThanTheirColumnAreSetSmallerNotSplit)
{
    settings.font = ReportFont{QStringLiteral("Arial"), 12, QStringLiteral("Normal")};
    const QString title = QStringLiteral("The Long Winding Road Through The Hills Of Home");
    ListedGrid grid({{title, QStringLiteral("Star"), QStringLiteral("Documentary"), QStringLiteral("LaserDisc"),
                      QStringLiteral("14688"), QStringLiteral("Shelf")}});
    compose(grid);
    ASSERT_EQ(engine.pageCount(), 1);
    QMap<QString, PageText> byText;
    QStringList titleLines;
    for (const PageText& t : engine.page(1).texts) {
        // A text that occurs twice keeps only its last entry, which is enough here because the
        // values looked up are distinct.
        byText.insert(t.text, t);
        // Only pieces with a blank in them count as title lines, so single words from other cells
        // are not taken for part of the title.
        if (title.contains(t.text) && t.text.contains(u' '))
            titleLines << t.text;
    }
    // Column widths less the padding on both sides.
    const QList<std::pair<QString, double>> whole = {{QStringLiteral("Documentary"), .9 * 1440},
                                                     {QStringLiteral("LaserDisc"), .65 * 1440},
                                                     {QStringLiteral("14688"), .375 * 1440}};
    for (const auto& [text, column] : whole) {
        ASSERT_TRUE(byText.contains(text)) << text.toStdString();
        const PageText& t = byText[text];
        const double size = engine.fonts().style(t.font).size;
        EXPECT_LT(size, 12) << text.toStdString();
        // Shrinking has a floor: MinFontSize is the smallest size allowed, and a word must fit
        // without going under it.
        EXPECT_GE(size, MinFontSize) << text.toStdString();
        EXPECT_LE(engine.fonts().metrics(t.font).horizontalAdvance(text), column - 2 * TableLayout::HPad)
            << text.toStdString();
    }
    // These are the halves a split would leave, such as "1468" and "8" from "14688".
    for (const QString& piece : {QStringLiteral("LaserDi"), QStringLiteral("sc"), QStringLiteral("Documentar"),
                                 QStringLiteral("y"), QStringLiteral("1468"), QStringLiteral("8")})
        EXPECT_FALSE(byText.contains(piece)) << piece.toStdString();
    ASSERT_GE(titleLines.size(), 2);
    // Joining the lines with one blank gives the title back, so the breaks fall at blanks and no
    // word is lost.
    EXPECT_EQ(titleLines.join(u' '), title);
    // Shrinking is decided cell by cell: the title can wrap, so it keeps 12 points beside smaller
    // neighbours.
    EXPECT_EQ(engine.fonts().style(byText[titleLines[0]].font).size, 12);
}

} // namespace
