/*
 * Composes listings from small generated catalogues and checks the result at three levels: the
 * document's tables, the texts placed on the engine's pages, and the text read back from the PDF.
 * A test adjusts the shared settings first, then writes a catalogue, points a data source at one
 * of its queries and passes that to the composer, which fills the page engine. Fakes stand in for
 * the printers, the prompt and the clock, and recorders keep what the composer reports to its
 * progress display and window. The composer works on the fixture's own settings, so changes made
 * before composing take effect and font repairs can be read back afterwards.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "ReportTestSupport.h"
#include "engine/Engine.h"
#include "reports/ReportComposer.h"
#include "reports/ReportFormats.h"
#include "reports/TableLayout.h"
#include "reports/TableSpans.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace rs;
using test::TitleRow;

namespace {

// Keeps the whole sequence of reports, so a test can check order and last values. A value and its
// caption share an index because setMeter appends both together.
class RecordingProgress final : public ReportProgress {
public:
    void setMeter(double value, const QString& caption) override
    {
        values << value;
        captions << caption;
    }
    void setMessage(const QString& m) override { messages << m; }
    QList<double> values;
    QStringList captions, messages;
};

// Keeps the last page range given, while missing counts the calls, so a test can tell one
// missing-printer report from several.
class RecordingWindow final : public ReportWindow {
public:
    void setPageRange(const QString& f, const QString& t) override
    {
        from = f;
        to = t;
    }
    void printerMissing() override { ++missing; }
    QString from, to;
    int missing = 0;
};

// A catalogue, Data1 on one of its saved queries, and a composer over a page engine.
struct Listing : ::testing::Test {
    Listing()
    {
        // The fake printers are set up before setDevice gets an empty name, so that a default
        // printer exists when the engine is asked to choose without one.
        services.printers.list = {QStringLiteral("Laser")};
        services.printers.defaultName = QStringLiteral("Laser");
        engine.setDevice(QString());
        settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
        settings.printUserName = true;
        // The blanks around the name are deliberate input: the footer checks look for it with a
        // single blank before it.
        settings.userName = QStringLiteral("  Jane Doe ");
    }

    void compose(const QList<TitleRow>& rows, int kind, const QString& source)
    {
        // Each call writes the catalogue under the same name in the test's folder and remembers
        // the path, which later checks compare with the heading or use to open the data again.
        path = test::makeCatalogue(dir, QStringLiteral("movies.mdb"), rows);
        settings.dataFilePath = path;
        settings.request.kind = kind;
        // The count comes from the rows handed in, not from the query, so the closing line can be
        // checked against a known number.
        settings.request.recordCount = int(rows.size());
        settings.request.sortLabel = sortLabelForKind(kind);
        DataSource Data1(db);
        Data1.setDatabaseName(path);
        Data1.setRecordSource(source);
        Data1.refresh();
        composer.composeDocument(Data1);
        // The data source lets go of its records before the workspace under it is closed.
        Data1.release();
        db.closeDefaultWorkspace();
    }

    // Text of every page of the PDF the engine writes.
    QList<QStringList> pdfPages()
    {
        // Writes the PDF and reads it back as lines per page. The list counts from 0 while the PDF
        // tools count from 1, so pages[0] holds page 1. Page counts of the PDF and the engine must
        // agree.
        const QString pdf = dir.file(QStringLiteral("report.pdf"));
        EXPECT_TRUE(engine.writePdf(pdf));
        // RS_KEEP_PDF=folder keeps the PDFs to look at.
        if (const QString keep = qEnvironmentVariable("RS_KEEP_PDF"); !keep.isEmpty()) {
            // The running test's name becomes the file name, so tests sharing the folder do not
            // replace one another's PDFs.
            const QString target =
                keep + u'/' + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                + QStringLiteral(".pdf");
            // QFile::copy does not replace an existing file, so the one from an earlier run goes
            // first.
            QFile::remove(target);
            QFile::copy(pdf, target);
        }
        const int count = test::pdfPageCount(pdf);
        EXPECT_EQ(count, engine.pageCount());
        QList<QStringList> pages;
        for (int p = 1; p <= count; ++p)
            pages << test::pdfPageLines(pdf, p);
        return pages;
    }

    // The body table as composed.
    const ReportTable& bodyTable() const
    {
        // The heading block is a table too and comes earlier in the document, so the last table
        // found is the body. This needs a composed report with records: an empty one has no body
        // table, and without any table the pointer stays null.
        const ReportTable* last = nullptr;
        for (const auto& b : engine.document().blocks)
            if (const auto* t = std::get_if<DocTable>(&b))
                last = t->table.get();
        return *last;
    }

    // Declaration order matters here. The engine points into services and the composer refers to
    // most of the members above it, so it is built last and destroyed first; the folder, declared
    // first, outlives the database that has files in it.
    test::TempFolder dir;
    test::FakeServices services;
    Engine db;
    PageEngine engine{&services.printers};
    ReportSettings settings;
    RecordingProgress progress;
    RecordingWindow window;
    ReportComposer composer{engine, settings, services.prompt, services.clock, progress, window};
    QString path;
};

// Builds predictable rows whose stars and volumes repeat, so grouping has something to join.
// Record 21, for example, is a multiple of 7 and of 3: it gets the shared two-star text, volume 21
// / 3 + 1 = 8, "Shelf 1" and, when notes are wanted, a note.
QList<TitleRow> manyTitles(int count, bool notes)
{
    QList<TitleRow> rows;
    for (int i = 1; i <= count; ++i) {
        // Other records share a star by integer division: records 4, 5 and 6 all get "Star 001",
        // and 7 takes the two-star text instead.
        const QString star = i % 7 == 0 ? QStringLiteral("Alpha Star, Beta Star")
                                        : QStringLiteral("Star %1").arg(i / 4, 3, 10, QLatin1Char('0'));
        rows << TitleRow{QStringLiteral("Title %1").arg(i, 4, 10, QLatin1Char('0')),
                         star,
                         QStringLiteral("Drama"),
                         QStringLiteral("DVD"),
                         QString::number(i / 3 + 1),
                         QStringLiteral("Shelf %1").arg(i % 5),
                         notes && i % 3 == 0 ? QStringLiteral("Note for title %1").arg(i) : QString()};
    }
    return rows;
}

// The text with every blank and line break taken out.
QString withoutBlanks(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Adds up occurrences rather than lines, so a text printed twice on one line counts twice.
int countContaining(const QList<QStringList>& pages, const QString& needle)
{
    int n = 0;
    for (const auto& page : pages)
        for (const auto& line : page)
            n += int(line.count(needle));
    return n;
}

// Runs the richest layout over several pages and reads it back from the PDF: first-page heading,
// repeated column headings, stamps, footers, grouping and the closing line.
TEST_F(Listing, ByStarFancyGridWithNotesAndUserName)
{
    settings.style = 2;
    settings.includeNotes = true;
    compose(manyTitles(160, true), 1, QStringLiteral("StarSort"));
    const auto pages = pdfPages();
    // Stops here if the report is short, since the indexing and the checks on later pages need
    // several pages.
    ASSERT_GE(pages.size(), 4);

    // Page 1: heading block with the file and the date, no stamp.
    const QString first = pages[0].join(u'\n');
    EXPECT_TRUE(first.contains(QStringLiteral("Reelshelf - Full Listing")));
    // The heading wraps a long path wherever it must, so the path is looked for with the breaks taken out.
    QStringList heading;
    // Gathers the lines above the column headings, so a path found further down the page would not
    // count.
    for (const QString& line : pages[0]) {
        if (line.contains(QStringLiteral("Video Title / Category")))
            break;
        heading << line;
    }
    EXPECT_TRUE(withoutBlanks(heading.join(u'\n')).contains(withoutBlanks(path))) << heading.join(u'\n').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Sorted by Star(s)")));
    // The heading date and the stamp further down are fixed texts because the clock is a fake that
    // stands still.
    EXPECT_TRUE(first.contains(QStringLiteral("Jan 5, 2003")));
    EXPECT_FALSE(first.contains(QStringLiteral("Printed")));
    EXPECT_FALSE(first.contains(QStringLiteral("Page 1 of")));

    const int n = int(pages.size());
    for (int p = 0; p < n; ++p) {
        const QStringList& lines = pages[p];
        const QString text = lines.join(u'\n');
        // The heading row on every page, the footer with the user's name on every page.
        EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("Star\\(s\\)\\s+Video Title / Category\\s+Vol#\\s+Media\\s+Location"))))
            << "page " << p + 1;
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Reelshelf Full Listing"))) << "page " << p + 1;
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Video Library of Jane Doe"))) << "page " << p + 1;
        // Page 1 carries no stamp, so the check starts at index 1, which must read "Page 2 of" the
        // total.
        if (p > 0) {
            // The stamp stands above everything else on the page.
            EXPECT_TRUE(lines.first().contains(QStringLiteral("Printed 1/5/2003 @ 3:07 pm")))
                << lines.first().toStdString();
            EXPECT_TRUE(lines.first().contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(n)))
                << lines.first().toStdString();
        }
    }
    // pdftotext folds the double blanks around the text.
    EXPECT_TRUE(pages.last().join(u'\n').contains(
        QRegularExpression(QStringLiteral("\u00B7\\s+Number of records included in this report: 160\\s+\u00B7"))));
    // Grouped stars: each star text once per page it appears on, notes rows in place.
    EXPECT_TRUE(first.contains(QStringLiteral("Notes: Note for title")));
    // With 160 records, 160 / 7 gives 22 with the two-star text. Sorted by star they are
    // neighbours, so grouping prints the text once per page they reach; without it there would be
    // 22. The limit of 11 leaves room for page breaks.
    EXPECT_LT(countContaining(pages, QStringLiteral("Alpha Star, Beta Star")), 22 / 2);
    EXPECT_EQ(window.from, QStringLiteral("1"));
    // The window is offered the full range, from page 1 to the last page that was composed.
    EXPECT_EQ(window.to, QString::number(n));
    EXPECT_EQ(window.missing, 0);
}

// Style 0 does not group, so all records with the two-star text print it: 7, 14 and so on up to 56
// make eight.
TEST_F(Listing, ColumnarStyleRepeatsEveryStar)
{
    settings.style = 0;
    compose(manyTitles(60, false), 1, QStringLiteral("StarSort"));
    const auto pages = pdfPages();
    EXPECT_EQ(countContaining(pages, QStringLiteral("Alpha Star, Beta Star")), 8);
    const ReportTable& t = bodyTable();
    EXPECT_EQ(t.border, 0);
    EXPECT_EQ(t.headingShade, QColor(224, 224, 224));
    // Row 0 is the column heading, so body rows start at 1. A span of 1 means that no star cell
    // reaches over the next record.
    for (int r = 1; r < t.rows.size(); ++r)
        EXPECT_EQ(t.rows[r].cells[0].rowSpan, 1);
}

// A single page needs no page numbering, so neither part of the stamp may appear, and the footer
// keeps the report name when the user's name is switched off.
TEST_F(Listing, OnePageReportHasNoStampAndNoUserNameWhenOff)
{
    settings.printUserName = false;
    compose(manyTitles(5, false), 0, QStringLiteral("TitleSort"));
    const auto pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u'\n');
    EXPECT_FALSE(text.contains(QStringLiteral("Printed")));
    EXPECT_FALSE(text.contains(QStringLiteral("Page ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Video Library of")));
    EXPECT_TRUE(pages[0].last().contains(QStringLiteral("Reelshelf Full Listing")));
    // The title column joins the title with its category in brackets, which is why the heading
    // above it names both.
    EXPECT_TRUE(text.contains(QStringLiteral("Title 0001 (Drama)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sorted by Video Title")));
    EXPECT_EQ(window.to, QStringLiteral("1"));
}

// Checks the cells directly instead of the printed text. Row 0 is the heading, row 1 Alien, row 2
// its notes and row 3 Brazil, whose note holds nothing but blanks.
TEST_F(Listing, NotesRowLayout)
{
    settings.includeNotes = true;
    settings.style = 1;
    compose({TitleRow{QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver"), QStringLiteral("Horror"),
                      QStringLiteral("DVD"), QStringLiteral("12"), QStringLiteral("A1"),
                      QStringLiteral("  Director's cut  ")},
             TitleRow{QStringLiteral("Brazil"), QStringLiteral("Jonathan Pryce"), QStringLiteral("Comedy"),
                      QStringLiteral("VHS"), QStringLiteral("3"), QString(), QStringLiteral("   ")}},
            0, QStringLiteral("TitleSort"));
    const ReportTable& t = bodyTable();
    ASSERT_EQ(t.bodyRowCount(), 3); // a blank note adds no row
    const TableRow& title = t.rows[1];
    const TableRow& notes = t.rows[2];
    EXPECT_EQ(title.cells[0].text, QStringLiteral("Alien (Horror)"));
    // The title cell reaches down over the notes row, so the first cell of that row is left empty.
    EXPECT_EQ(title.cells[0].rowSpan, 2);
    EXPECT_EQ(notes.cells[0].text, QString());
    EXPECT_EQ(notes.cells[1].text, QString());
    EXPECT_EQ(notes.cells[2].text, QStringLiteral("Notes: Director's cut"));
    // The notes start in the third of five columns and take the remaining three, trimmed of their
    // outer blanks and prefixed with "Notes: ".
    EXPECT_EQ(notes.cells[2].colSpan, 3);
    EXPECT_EQ(notes.cells[2].align, CellAlign::Left);
    EXPECT_EQ(notes.cells[2].italic, true);
    // One point below the report's font, which the fixture sets to 10.
    EXPECT_EQ(notes.cells[2].fontSize, 9.0);
    EXPECT_EQ(t.rows[3].cells[0].text, QStringLiteral("Brazil (Comedy)"));
    // Heading row bold and italic, every row 10 twips above and below.
    EXPECT_EQ(t.rows[0].cells[0].bold, true);
    EXPECT_EQ(t.rows[0].cells[0].italic, true);
    EXPECT_EQ(t.rows[1].cells[0].bold, false);
    for (const auto& r : t.rows) {
        EXPECT_EQ(r.spaceAbove, 10);
        EXPECT_EQ(r.spaceBelow, 10);
    }
    const auto pages = pdfPages();
    const QString text = pages[0].join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Notes: Director's cut")));
    // The blank after the number matters: it keeps the 2 from matching the start of a longer count
    // such as 20.
    EXPECT_TRUE(text.contains(QStringLiteral("Number of records included in this report: 2 ")));
}

// Row span of each body row's first cell after the spans settle; 0 for a covered cell.
QList<int> resolveSpansForTest(const ReportTable& t)
{
    // The resolved spans form one flat array, row after row, so the first cell of row r sits at r
    // times the column count: row 2 of a five-column table is entry 10.
    const auto spans = resolveSpans(t);
    QList<int> out;
    for (int r = 1; r < t.rows.size(); ++r) {
        const auto& s = spans[size_t(r) * size_t(t.columnCount())];
        // A visible cell spans at least one row, so 0 is free to mark a cell that an earlier one
        // covers.
        out << (s.covered ? 0 : s.rowSpan);
    }
    return out;
}

// Star texts that start like notes must not make a record be treated as a notes row. Sorting by
// RecID keeps the three records in the order given, so the real notes row falls between the second
// and the third.
TEST_F(Listing, RecordWhoseFirstCellStartsNotesIsAnOrdinaryRow)
{
    settings.includeNotes = true;
    settings.style = 2;
    // By star(s): the second record's star text looks like a notes row; so does the third record's.
    compose({TitleRow{QStringLiteral("Alien"), QStringLiteral("Notes: Band"), QStringLiteral("Horror"),
                      QStringLiteral("DVD"), QStringLiteral("12"), QStringLiteral("A1"), QString()},
             TitleRow{QStringLiteral("Brazil"), QStringLiteral("Notes: Band"), QStringLiteral("Comedy"),
                      QStringLiteral("VHS"), QStringLiteral("3"), QStringLiteral("B2"), QStringLiteral("Cut")},
             TitleRow{QStringLiteral("Casablanca"), QStringLiteral("Notes: Cut"), QStringLiteral("Drama"),
                      QStringLiteral("VHS"), QStringLiteral("4"), QStringLiteral("C3"), QString()}},
            1, QStringLiteral("SELECT * FROM Recordings ORDER BY RecID"));
    const ReportTable& t = bodyTable();
    ASSERT_EQ(t.bodyRowCount(), 4);
    // Records keep their cells where they are.
    for (int r : {1, 2, 4}) {
        // Rows 1, 2 and 4 are the records; row 3 holds Brazil's notes. Treating a record as notes
        // would show up as a wide third cell, an emptied first cell or italics.
        EXPECT_EQ(t.rows[r].cells[2].colSpan, 1) << r;
        EXPECT_NE(t.rows[r].cells[0].text, QString()) << r;
        EXPECT_NE(t.rows[r].cells[0].italic, true) << r;
    }
    EXPECT_EQ(t.rows[2].cells[2].text, QStringLiteral("3"));
    EXPECT_EQ(t.rows[4].cells[2].text, QStringLiteral("4"));
    EXPECT_EQ(t.rows[4].cells[4].text, QStringLiteral("C3"));
    // The real notes row stands across the last three columns; the record before it shares its star.
    EXPECT_EQ(t.rows[3].cells[2].text, QStringLiteral("Notes: Cut"));
    EXPECT_EQ(t.rows[3].cells[2].colSpan, 3);
    // Alien's star cell covers three rows: its own, Brazil's with the same star, and Brazil's
    // notes. Casablanca's differing star starts a new cell with span 1.
    EXPECT_EQ(resolveSpansForTest(t), (QList<int>{3, 0, 0, 1}));
}

// Drives the engine by hand, without a catalogue, to show that a row becomes a notes row through
// appendNotesRow and not through its text.
TEST_F(Listing, NotesRowsAreKnownByTheirPosition)
{
    // The composer listens to the engine while this table is built, and is detached again at the
    // end of the test.
    engine.setListener(&composer);
    engine.startDoc();
    engine.startTable();
    ASSERT_TRUE(engine.addTable(QStringLiteral("<1in|<1in|<1in\u00A8"), QStringLiteral("A|B|C\u00A8"), QString()));
    // A record whose first cell reads like notes stays a plain row.
    engine.appendTableRow({QStringLiteral("Notes: not a note"), QStringLiteral("b"), QStringLiteral("c")});
    // Asks for notes that start in column 2 and span two columns. The call returns the row it
    // added: the record is row 1, so this is row 2, and the later call returns 4 after the record
    // in row 3.
    const int across = composer.appendNotesRow(QStringLiteral("across two"), 2, 2);
    engine.appendTableRow({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    const int single = composer.appendNotesRow(QStringLiteral("in place"), 1, 1);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(single, 4);
    // Body rows and columns are both counted from 1 here, unlike the rows and cells lists of a
    // composed table, where cells start at 0.
    auto cell = [&](TableCellAttr a, int r, int c) { return engine.tableCell(a, r, c); };
    EXPECT_EQ(cell(TableCellAttr::Text, 1, 1).toString(), QStringLiteral("Notes: not a note"));
    EXPECT_FALSE(cell(TableCellAttr::FontItalic, 1, 1).toBool());
    EXPECT_EQ(cell(TableCellAttr::RowSpan, 1, 1).toInt(), 2);
    EXPECT_EQ(cell(TableCellAttr::Text, 2, 1).toString(), QString());
    EXPECT_EQ(cell(TableCellAttr::Text, 2, 2).toString(), QStringLiteral("Notes: across two"));
    EXPECT_EQ(cell(TableCellAttr::ColSpan, 2, 2).toInt(), 2);
    EXPECT_EQ(cell(TableCellAttr::Align, 2, 2).toInt(), int(CellAlign::Left));
    // Column 3 lies under the spanning cell and column 1 outside it, so this check and the next
    // show that the formatting is applied to the whole row.
    EXPECT_TRUE(cell(TableCellAttr::FontItalic, 2, 3).toBool());
    EXPECT_DOUBLE_EQ(cell(TableCellAttr::FontSize, 2, 1).toDouble(), settings.font.size - 1);
    // One column: the notes stay in it and nothing spans.
    EXPECT_EQ(cell(TableCellAttr::Text, 4, 1).toString(), QStringLiteral("Notes: in place"));
    // With notes placed in the first column, that cell is needed for the text, so the record above
    // must not reach down over it.
    EXPECT_EQ(cell(TableCellAttr::RowSpan, 3, 1).toInt(), 1);
    EXPECT_EQ(cell(TableCellAttr::ColSpan, 4, 1).toInt(), 1);
    EXPECT_TRUE(cell(TableCellAttr::FontItalic, 4, 1).toBool());
    engine.endTable();
    engine.endDoc();
    engine.setListener(nullptr);
}

// One grouping scenario: the values to put in the grouped field, and the spans and keep flags
// expected for them. spans has one entry per record, since these records have no notes rows.
struct GroupCase {
    int kind;
    int style;
    // Goes into the stars for kind 1, the volume for kind 2 and the title for other kinds.
    QStringList firstColumn; // values of the grouped field, in record order
    QList<int> spans;        // expected row span of each body row's first cell (0: covered)
    // Left empty, it skips the keep check for that case.
    QList<bool> keeps;       // expected keep-with-next per body row (kind 2)
};

TEST_F(Listing, GroupingOfEqualFirstColumnTexts)
{
    // In the first case the two leading "A" texts join, while "A, B" and "a" stand alone because
    // neither equals its neighbour exactly. For volumes, the last row of a group is expected to be
    // free when another group follows, but still kept when the group ends the table.
    const GroupCase cases[] = {
        // Star(s): whole texts compared, case included; last rows grouped too.
        {1, 1, {"A", "A", "A, B", "a", "B", "B"}, {2, 0, 1, 1, 2, 0}, {}},
        {1, 2, {"A", "B", "C"}, {1, 1, 1}, {}},
        {1, 0, {"A", "A", "A"}, {1, 1, 1}, {}},
        // Volume: grouped rows kept together.
        {2, 2, {"1", "1", "1", "2"}, {3, 0, 0, 1}, {true, true, false, false}},
        {2, 1, {"1", "2", "2"}, {1, 2, 0}, {false, true, true}},
        // Titles by one star group equal title cells; kind 0 never groups.
        {3, 1, {"Same", "Same"}, {2, 0}, {}},
        {0, 2, {"Same", "Same"}, {1, 1}, {}},
    };
    for (const auto& c : cases) {
        QList<TitleRow> rows;
        // Titles, stars and volumes start out different in every record, so equal values can come
        // from nowhere but the field under test.
        for (int i = 0; i < c.firstColumn.size(); ++i) {
            TitleRow r{QStringLiteral("T%1").arg(i),
                       QStringLiteral("S%1").arg(i),
                       QStringLiteral("Drama"),
                       QStringLiteral("DVD"),
                       QString::number(i + 1),
                       QString(),
                       QString()};
            if (c.kind == 1)
                r.stars = c.firstColumn[i];
            else if (c.kind == 2)
                r.volume = c.firstColumn[i];
            else
                r.title = c.firstColumn[i];
            rows << r;
        }
        settings.style = c.style;
        // RecID order keeps the rows as given.
        test::TempFolder local;
        // A folder per case gives each catalogue a fresh file. The workspace is closed further
        // down, before the folder goes out of scope at the end of the pass.
        const QString file = test::makeCatalogue(local, QStringLiteral("g.mdb"), rows);
        settings.request.kind = c.kind;
        settings.request.recordCount = int(rows.size());
        DataSource Data1(db);
        Data1.setDatabaseName(file);
        Data1.setRecordSource(QStringLiteral("SELECT * FROM Recordings ORDER BY RecID"));
        Data1.refresh();
        composer.composeDocument(Data1);
        Data1.release();
        db.closeDefaultWorkspace();
        const ReportTable& t = bodyTable();
        const auto spans = resolveSpansForTest(t);
        // The helper's list starts at the first body row, while the table's rows include the
        // heading, hence i for the span and i + 1 for the row.
        for (int i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(spans[i], c.spans[i]) << "kind " << c.kind << " style " << c.style << " row " << i + 1;
            if (!c.keeps.isEmpty()) {
                EXPECT_EQ(t.rows[i + 1].keepWithNext, c.keeps[i]) << "kind " << c.kind << " row " << i + 1;
            }
        }
    }
}

// Three faults in one font: an unknown family, a size under 8 and an empty weight. They are
// repaired in the settings themselves, and the user gets one message and one beep, not one for
// each fault.
TEST_F(Listing, FontRepairsAndFallback)
{
    settings.font = ReportFont{QStringLiteral("No Such Font Family"), 6, QString()};
    compose(manyTitles(3, false), 0, QStringLiteral("TitleSort"));
    ASSERT_EQ(services.prompt.messages.size(), 1);
    const Message& m = services.prompt.messages[0];
    EXPECT_EQ(m.icon, MsgIcon::Warning);
    EXPECT_EQ(m.title, QStringLiteral("SELECTED FONT NOT FOUND"));
    EXPECT_EQ(m.text,
              QStringLiteral(
                  "Currently selected font not found for your printer!\r\n\r\n"
                  "Please select the 'Font setup...' button to choose a new font to be used with the "
                  "currently selected printer or select a different printer using the 'Printer setup...' button."));
    EXPECT_EQ(services.prompt.beeps, 1);
    EXPECT_EQ(settings.font.name, QStringLiteral("Arial"));
    EXPECT_EQ(settings.font.size, 8);
    EXPECT_EQ(settings.font.weight, QStringLiteral("Normal"));
}

// A size that is too small is raised without bothering the user, as long as the family exists. The
// check reads the font placed on the page, not the setting.
TEST_F(Listing, SmallFontIsPrintedAtEightPoints)
{
    settings.font = ReportFont{QStringLiteral("Arial"), 6, QStringLiteral("Bold")};
    compose(manyTitles(3, false), 0, QStringLiteral("TitleSort"));
    EXPECT_TRUE(services.prompt.messages.isEmpty());
    // Without this flag the test would pass when no matching title was found, since the size check
    // sits inside the search.
    bool sawBody = false;
    for (const auto& item : engine.page(1).texts)
        if (item.text.startsWith(QStringLiteral("Title 0001"))) {
            sawBody = true;
            EXPECT_EQ(engine.fonts().style(item.font).size, 8);
        }
    EXPECT_TRUE(sawBody);
}

// A blank or zero size in the settings reaches the composer as 0; the frame prints it at 8.
TEST_F(Listing, UnsetFontSizeIsPrintedAtEightPoints)
{
    // The family and weight are good, so the size is the one thing to repair, and no message may
    // appear.
    settings.font = ReportFont{QStringLiteral("Arial"), 0, QStringLiteral("Normal")};
    compose(manyTitles(3, false), 0, QStringLiteral("TitleSort"));
    EXPECT_TRUE(services.prompt.messages.isEmpty());
    EXPECT_EQ(settings.font.size, 8);
    bool sawBody = false;
    for (const auto& item : engine.page(1).texts)
        if (item.text.startsWith(QStringLiteral("Title 0001"))) {
            sawBody = true;
            EXPECT_EQ(engine.fonts().style(item.font).size, 8);
        }
    EXPECT_TRUE(sawBody);
}

TEST_F(Listing, NoPrinterComposesForDisplay)
{
    // The fixture has already chosen a printer, so both the list and the default are cleared and
    // the device is set again to make the engine notice.
    services.printers.list.clear();
    services.printers.defaultName.clear();
    engine.setDevice(QString());
    ASSERT_FALSE(engine.hasPrinter());
    compose(manyTitles(3, false), 0, QStringLiteral("TitleSort"));
    // The missing printer is reported once and does not stop the report: its page is still
    // composed.
    EXPECT_EQ(window.missing, 1);
    EXPECT_EQ(engine.pageCount(), 1);
}

// With no records even the column headings are left out, but the closing line still states a count
// of 0 and the page range still ends at 1.
TEST_F(Listing, EmptyRecordSourceGivesHeadingAndClosingLineOnly)
{
    compose({}, 0, QStringLiteral("TitleSort"));
    const auto pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Reelshelf - Full Listing")));
    EXPECT_FALSE(text.contains(QStringLiteral("Video Title / Category")));
    EXPECT_TRUE(text.contains(QStringLiteral("Number of records included in this report: 0")));
    EXPECT_EQ(window.to, QStringLiteral("1"));
}

TEST_F(Listing, IndividualStarListingTexts)
{
    // The heading shows the name as the request spells it, in capitals, although the catalogue
    // stores it in mixed case.
    settings.request.starName = QStringLiteral("SIGOURNEY WEAVER");
    compose({TitleRow{"Alien", "Sigourney Weaver", "Horror", "DVD", "1", "A", ""}}, 3,
            QStringLiteral("SELECT * FROM Recordings ORDER BY [Video Title]"));
    const auto pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Reelshelf - Individual Star(s) Listing")));
    EXPECT_TRUE(text.contains(QStringLiteral("for 'SIGOURNEY WEAVER'")));
    EXPECT_TRUE(pages[0].last().contains(QStringLiteral("Reelshelf - Individual Star(s) Listing")));
    // In this listing the volume comes before the stars. The pattern accepts any run of blanks
    // because the spacing in extracted text varies.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Video Title / Category\\s+Vol#\\s+Star\\(s\\)"))));
}

// The vertical bar and U+00A8 separate columns and rows in the engine's table strings. In body
// cells they must come through unchanged; a split at the bar would shift the volume out of the
// second cell.
TEST_F(Listing, SeparatorsInsideFieldsKeepTheColumnsAndTheirTexts)
{
    compose({TitleRow{"Left|Right", "Star \u00A8 One", "Drama", "DVD", "1", "A", ""}}, 0, QStringLiteral("TitleSort"));
    const ReportTable& t = bodyTable();
    ASSERT_EQ(t.bodyRowCount(), 1);
    EXPECT_EQ(t.rows[1].cells[0].text, QStringLiteral("Left|Right (Drama)"));
    EXPECT_EQ(t.rows[1].cells[1].text, QStringLiteral("1"));
    EXPECT_EQ(t.rows[1].cells[2].text, QStringLiteral("Star \u00A8 One"));
}

// The heading block is a two-row table: a file path or star name holding a separator must not
// move its cells.
TEST_F(Listing, SeparatorsInTheHeadingBlockKeepItsRows)
{
    settings.request.starName = QStringLiteral("AC|DC \u00A8 FRIENDS");
    // Written out here because the compose helper fixes the file name, and this test needs
    // separators in the path as well as in the star name.
    path = test::makeCatalogue(dir, QStringLiteral("a|b\u00A8c.mdb"),
                               {TitleRow{"Alien", "AC|DC", "Horror", "DVD", "1", "A", ""}});
    settings.dataFilePath = path;
    settings.request.kind = 3;
    settings.request.recordCount = 1;
    DataSource Data1(db);
    Data1.setDatabaseName(path);
    Data1.setRecordSource(QStringLiteral("TitleSort"));
    Data1.refresh();
    composer.composeDocument(Data1);
    Data1.release();

    const ReportTable* heading = nullptr;
    // Stops at the first table, the heading block, where bodyTable goes on to the last.
    for (const auto& b : engine.document().blocks)
        if (const auto* t = std::get_if<DocTable>(&b)) {
            heading = t->table.get();
            break;
        }
    ASSERT_NE(heading, nullptr);
    ASSERT_EQ(heading->bodyRowCount(), 3); // its two rows and the space under them
    // Unlike body cells, heading texts have their separators replaced: the bar becomes a broken
    // bar (U+00A6) and U+00A8 a double quote, so "AC|DC" is shown as "AC¦DC".
    const QString shownPath = QString(path).replace(u'|', QChar(0xA6)).replace(QChar(0xA8), u'"');
    ASSERT_EQ(heading->rows[1].cells.size(), 2);
    EXPECT_EQ(heading->rows[1].cells[0].text, QStringLiteral("Reelshelf - Individual Star(s) Listing"));
    EXPECT_EQ(heading->rows[1].cells[1].text, shownPath);
    ASSERT_EQ(heading->rows[2].cells.size(), 2);
    EXPECT_EQ(heading->rows[2].cells[0].text, QStringLiteral("for 'AC\u00A6DC \" FRIENDS'"));
    EXPECT_EQ(heading->rows[2].cells[1].text, QStringLiteral("Jan 5, 2003"));
}

// Composes twice on one engine and composer, so any state left by the first run would show as a
// changed page count, text or position.
TEST_F(Listing, ComposingAgainGivesTheSamePages)
{
    settings.style = 2;
    settings.includeNotes = true;
    // A first-page margin of its own makes the test stricter: one that leaked into the second run
    // would move the baselines.
    settings.firstPageTopMargin = 1.5;
    compose(manyTitles(90, true), 2, QStringLiteral("VolumeSort"));
    // Pages are copied out, because composing again replaces the ones held by the engine.
    std::vector<Page> first;
    for (int p = 1; p <= engine.pageCount(); ++p)
        first.push_back(engine.page(p));
    // Reads the catalogue that compose left on disk instead of building another, so both runs see
    // the same records.
    DataSource Data1(db);
    Data1.setDatabaseName(path);
    Data1.setRecordSource(QStringLiteral("VolumeSort"));
    Data1.refresh();
    composer.composeDocument(Data1);
    ASSERT_EQ(size_t(engine.pageCount()), first.size());
    for (int p = 1; p <= engine.pageCount(); ++p) {
        const Page& again = engine.page(p);
        ASSERT_EQ(again.texts.size(), first[size_t(p - 1)].texts.size()) << "page " << p;
        for (size_t i = 0; i < again.texts.size(); ++i) {
            EXPECT_EQ(again.texts[i].text, first[size_t(p - 1)].texts[i].text);
            EXPECT_FLOAT_EQ(again.texts[i].baseline, first[size_t(p - 1)].texts[i].baseline);
        }
    }
}

TEST_F(Listing, VolumeGroupsStayOnOnePage)
{
    settings.style = 1;
    QList<TitleRow> rows;
    // Volume v gets 1 + v % 4 titles, so sizes cycle through 2, 3, 4 and 1 and page ends fall at
    // different places within groups. The padded volume numbers sort as text in numeric order.
    for (int v = 1; v <= 40; ++v)
        for (int k = 0; k < 1 + v % 4; ++k)
            rows << TitleRow{QStringLiteral("V%1 T%2").arg(v).arg(k),
                             QStringLiteral("S"),
                             QStringLiteral("Drama"),
                             QStringLiteral("DVD"),
                             QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0')),
                             QString(),
                             QString()};
    compose(rows, 2, QStringLiteral("VolumeSort"));
    // On a single page the groups could not be split and the test would prove nothing.
    ASSERT_GE(engine.pageCount(), 2);
    // Collects the pages on which each volume's titles appear. A text such as "V5 T0 (Drama)" is
    // filed under its first word, "V5".
    QMap<QString, QSet<int>> pagesOfVolume;
    for (int p = 1; p <= engine.pageCount(); ++p)
        for (const auto& t : engine.page(p).texts)
            if (QRegularExpression(QStringLiteral("^V\\d+ T")).match(t.text).hasMatch())
                pagesOfVolume[t.text.section(u' ', 0, 0)].insert(p);
    // All 40 volumes must have been found, or a missing one would escape the loop below.
    ASSERT_EQ(pagesOfVolume.size(), 40);
    for (auto it = pagesOfVolume.begin(); it != pagesOfVolume.end(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
}

// A single notes row taller than a page has to be broken between its lines, with none lost,
// repeated or moved.
TEST_F(Listing, NotesLongerThanAPageFlowOntoTheNextPages)
{
    settings.includeNotes = true;
    settings.style = 2;
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("note line %1").arg(i);
    compose({TitleRow{"Epic", "Star", "Drama", "DVD", "1", "A", lines.join(QStringLiteral("\r\n"))},
             TitleRow{"Zulu", "Star", "Drama", "DVD", "2", "B", ""}},
            0, QStringLiteral("TitleSort"));
    ASSERT_GE(engine.pageCount(), 3);
    QStringList seen;
    int epicPages = 0;
    for (int p = 1; p <= engine.pageCount(); ++p) {
        // A copy is sorted from top to bottom, since the order in which texts were placed need not
        // be reading order. Stable sorting keeps that order for texts on the same baseline.
        auto texts = engine.page(p).texts;
        std::stable_sort(texts.begin(), texts.end(),
                         [](const PageText& a, const PageText& b) { return a.baseline < b.baseline; });
        for (const auto& t : texts) {
            // The first line of the note carries the "Notes: " prefix, which is removed so that
            // the collected lines can be compared with the input.
            if (t.text.startsWith(QStringLiteral("note line")) || t.text.startsWith(QStringLiteral("Notes: note line")))
                seen << QString(t.text).remove(QStringLiteral("Notes: "));
            if (t.text == QStringLiteral("Epic (Drama)"))
                ++epicPages;
        }
    }
    // Comparing whole lists checks the order and the count of the lines together.
    EXPECT_EQ(seen, lines);
    EXPECT_EQ(pdfPages().size(), engine.pageCount());
    // The title cell spans its notes row, so it shows again on every page the notes reach.
    EXPECT_GE(epicPages, 2);
}

TEST_F(Listing, MeterAndMessages)
{
    compose(manyTitles(120, false), 0, QStringLiteral("TitleSort"));
    ASSERT_FALSE(progress.captions.isEmpty());
    // The meter reaches 100% while the records are laid out, before the stamping starts it over.
    EXPECT_TRUE(progress.captions.contains(QStringLiteral("100%")));
    ASSERT_EQ(progress.messages.size(), 2);
    EXPECT_EQ(progress.messages[0], QStringLiteral("\r\n\r\nResolving data layout ..."));
    EXPECT_EQ(progress.messages[1], QStringLiteral("\r\n\r\nFormatting %1 pages...").arg(engine.pageCount()));
    for (int i = 0; i < progress.values.size(); ++i)
        EXPECT_LE(progress.values[i], 100.0);
    // The stamps advance the meter one page at a time from 0, one step per page from page 2.
    const int pages = engine.pageCount();
    // At least two stamped pages are needed to see the meter move in steps.
    ASSERT_GE(pages, 3);
    // With three pages, page 2 brings the meter to 33.3 and page 3 to 66.7, so the last value
    // stays below 100.
    EXPECT_DOUBLE_EQ(progress.values.back(), 100.0 * (pages - 1) / pages);
    EXPECT_EQ(progress.captions.back(), formatPercent(100.0 * (pages - 1) / pages));
}

// An error while composing must reach the caller, yet leave the engine usable: no open document,
// no pages, and the earlier listener back in place.
TEST_F(Listing, FailingRecordSourceLeavesNoDocumentAndNoListener)
{
    path = test::makeCatalogue(dir, QStringLiteral("movies.mdb"), manyTitles(5, false));
    settings.dataFilePath = path;
    settings.request.kind = 0;
    settings.request.recordCount = 5;
    DataSource Data1(db);
    Data1.setDatabaseName(path);
    Data1.setRecordSource(QStringLiteral("SELECT * FROM NoSuchTable")); // fails when the walk opens it
    // A listener set beforehand shows that the composer restores the one it found instead of just
    // clearing it.
    PageEvents previous;
    engine.setListener(&previous);
    EXPECT_THROW(composer.composeDocument(Data1), EngineError);
    EXPECT_EQ(engine.listener(), &previous);
    EXPECT_FALSE(engine.inDoc());
    EXPECT_EQ(engine.pageCount(), 0);
    Data1.release();
}

TEST_F(Listing, FirstPageTopMarginMovesOnlyPageOne)
{
    // The setting is in inches while positions on the page are in twips, 1440 to the inch.
    settings.firstPageTopMargin = 2;
    compose(manyTitles(120, false), 0, QStringLiteral("TitleSort"));
    ASSERT_GE(engine.pageCount(), 2);
    auto topText = [&](int page) {
        // Finds the highest title or report heading, as smaller baselines are nearer the top.
        // Stamps and column headings do not match, nor does the footer, which has no hyphen after
        // the first word. The huge start value lets any match replace it.
        float top = 1e9f;
        for (const auto& t : engine.page(page).texts)
            if (t.text.startsWith(QStringLiteral("Title ")) || t.text.startsWith(QStringLiteral("Reelshelf - Full")))
                top = std::min(top, t.baseline);
        return top;
    };
    // Page 1 must start below 2880 twips, and page 2 between 1440 and 2160, which fits the usual
    // one-inch margin.
    EXPECT_GT(topText(1), 2 * 1440);
    EXPECT_LT(topText(2), 1.5 * 1440);
    EXPECT_GT(topText(2), 1440);
    EXPECT_DOUBLE_EQ(composer.normalTopMargin(), 1440);
}

// At 12 points a five-digit volume is wider than the Vol# column: it is set smaller, whole on one
// line, in the preview pages and in the PDF; a short volume keeps the report's size.
TEST_F(Listing, LongVolumeNumberStaysWholeInItsColumn)
{
    settings.font = ReportFont{QStringLiteral("Arial"), 12, QStringLiteral("Normal")};
    compose({TitleRow{"Big Box", "Star", "Drama", "DVD", "14688", "A", ""},
             TitleRow{"Small Box", "Star", "Drama", "DVD", "146", "B", ""}},
            2, QStringLiteral("VolumeSort"));
    ASSERT_EQ(engine.pageCount(), 1);
    // Also collects the pieces "88" and "8" that a broken 14688 would leave behind, so a split
    // number gives more than two entries and fails the count.
    QList<PageText> volumes;
    for (const PageText& t : engine.page(1).texts)
        if (t.text.startsWith(QStringLiteral("146")) || t.text == QStringLiteral("88") || t.text == QStringLiteral("8"))
            volumes << t;
    ASSERT_EQ(volumes.size(), 2);
    // Told apart by text, so the test does not depend on which volume was placed first. If neither
    // is the full number, the text checks below fail.
    const PageText& big = volumes[0].text == QStringLiteral("14688") ? volumes[0] : volumes[1];
    const PageText& small = volumes[0].text == QStringLiteral("146") ? volumes[0] : volumes[1];
    EXPECT_EQ(big.text, QStringLiteral("14688"));
    EXPECT_EQ(small.text, QStringLiteral("146"));
    const double bigSize = engine.fonts().style(big.font).size;
    EXPECT_LT(bigSize, 12);
    // Shrinking has a lower limit: the number may not be set below MinFontSize.
    EXPECT_GE(bigSize, MinFontSize);
    EXPECT_EQ(engine.fonts().style(small.font).size, 12);
    // Inside the .375in column, less its padding on both sides.
    EXPECT_LE(engine.fonts().metrics(big.font).horizontalAdvance(big.text), 0.375 * 1440 - 2 * TableLayout::HPad);

    const QList<QStringList> pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    // The whole number must share an extracted line with its title, which shows that it was not
    // wrapped in the PDF either.
    const QStringList bigLines = pages[0].filter(QStringLiteral("Big Box"));
    ASSERT_EQ(bigLines.size(), 1);
    EXPECT_TRUE(bigLines[0].contains(QStringLiteral("14688"))) << bigLines[0].toStdString();
    // A line holding nothing but an 8 would be the last digit of 14688 pushed onto a line of its
    // own.
    EXPECT_TRUE(pages[0].filter(QRegularExpression(QStringLiteral("^\\s*8\\s*$"))).isEmpty());
}

} // namespace
