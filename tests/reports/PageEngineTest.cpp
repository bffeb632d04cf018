#include "Fakes.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"
#include "reports/Measure.h"
#include "reports/PageEngine.h"
#include "reports/ReportFormats.h"
#include "reports/TableFormat.h"
#include "reports/TableLayout.h"
#include "reports/TableSpans.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// Divides the rows of a table body; the bar divides the cells within a row.
const QChar RowSep(0xA8);

// Results are in twips: 1440 to the inch and 20 to the point, so "3pt" is 60 and "2.35in" is 3384.
// A bare number is already in twips. Blanks around the number and before the unit are accepted,
// while a missing number or an unknown unit gives no value instead of zero.
TEST(Measure, ParsesNumbersAndUnits)
{
    struct Case {
        const char* text;
        std::optional<double> twips;
    } cases[] = {
        {"1in", 1440},        {".5in", 720},      {"3pt", 60},           {"720", 720},
        {" 2.35in ", 3384},   {"1 in", 1440},     {"2.54cm", 1440},      {"25.4mm", 1440},
        {"in", std::nullopt}, {"", std::nullopt}, {"3px", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = parseMeasure(QString::fromUtf8(c.text));
        // Must be an ASSERT: once both sides agree on having a value, c.twips can be dereferenced
        // below.
        ASSERT_EQ(got.has_value(), c.twips.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.twips, 0.01) << c.text;
        }
    }
}

TEST(TableFormat, ParsesItems)
{
    // Each item is an optional plus, an alignment mark, an optional underscore and a width. The
    // flags leave the width alone: 2.175 in still gives 3132 twips. The row separator at the end
    // is accepted and adds no column.
    const auto cols = parseTableFormat(QStringLiteral("+<2.175in|<3in|^.375in|>_.75in|<1.2in") + RowSep);
    ASSERT_TRUE(cols);
    ASSERT_EQ(cols->size(), 5);
    EXPECT_TRUE((*cols)[0].plus);
    EXPECT_EQ((*cols)[0].align, CellAlign::Left);
    EXPECT_NEAR((*cols)[0].width, 3132, 0.01);
    EXPECT_FALSE((*cols)[1].plus);
    EXPECT_EQ((*cols)[2].align, CellAlign::Center);
    EXPECT_NEAR((*cols)[2].width, 540, 0.01);
    EXPECT_EQ((*cols)[3].align, CellAlign::Right);
    EXPECT_TRUE((*cols)[3].underscore);
    double total = 0;
    for (const auto& c : *cols)
        total += c.width;
    // 2.175 + 3 + .375 + .75 + 1.2 makes 7.5 in.
    EXPECT_NEAR(total, 7.5 * 1440, 0.01);
}

TEST(TableFormat, RefusesMalformedItems)
{
    // In turn: nothing at all, no alignment mark, no width, a width that is no number, an empty
    // item after the bar, an unknown mark, a negative width and a zero width. One bad item refuses
    // the whole format.
    for (const char* bad : {"", "3in", "<", "<abc", "<3in|", "*3in", "<-1in", "<0in"})
        EXPECT_FALSE(parseTableFormat(QString::fromUtf8(bad))) << bad;
}

TEST(ReportFormats, FixedFormats)
{
    EXPECT_EQ(formatLongDate(QDate(2003, 1, 5)), QStringLiteral("Jan 5, 2003"));
    EXPECT_EQ(formatLongDate(QDate(2026, 12, 17)), QStringLiteral("Dec 17, 2026"));
    struct {
        QTime time;
        const char* text;
    } stamps[] = {{QTime(15, 7), "1/5/2003 @ 3:07 pm"},
                  {QTime(12, 0), "1/5/2003 @ 12:00 pm"},
                  {QTime(0, 0), "1/5/2003 @ 12:00 am"},
                  {QTime(9, 30), "1/5/2003 @ 9:30 am"}};
    for (const auto& s : stamps)
        EXPECT_EQ(formatStampDateTime(QDateTime(QDate(2003, 1, 5), s.time)), QString::fromUtf8(s.text));
    // Halves go up. 1234.5 giving 1235 below rules out rounding to the even neighbour, which would
    // give 1234.
    EXPECT_EQ(formatPercent(37.5), QStringLiteral("38%"));
    EXPECT_EQ(formatPercent(37.4), QStringLiteral("37%"));
    EXPECT_EQ(formatPercent(0), QStringLiteral("0%"));
    EXPECT_EQ(formatPercent(100), QStringLiteral("100%"));
    // A meter step times a count that should be a half: written with 15 digits it is one.
    EXPECT_EQ(formatPercent(100.0 / 232 * 145), QStringLiteral("63%"));
    EXPECT_EQ(formatPercent(62.4999), QStringLiteral("62%"));
    EXPECT_EQ(formatPercent(62.5000001), QStringLiteral("63%"));
    EXPECT_EQ(formatWhole(1234.5), QStringLiteral("1235"));
    EXPECT_EQ(formatWhole(0), QStringLiteral("0"));
}

// Takes the place of real printing: it notes the page range of each job and reports success. The
// capabilities are the same for every device name and can be changed in the middle of a test.
class RecordingOutput final : public PageOutput {
public:
    DeviceCapabilities capabilities(const QString&) const override { return caps; }
    bool print(const PageEngine&, int from, int to) override
    {
        jobs.push_back({from, to});
        return true;
    }
    DeviceCapabilities caps;
    QList<QPair<int, int>> jobs;
};

// The engine keeps the addresses of printers and output, so both are declared before it and are
// destroyed after it. No device is chosen here; tests that need a printer select one themselves.
struct PrinterFixture : ::testing::Test {
    PrinterFixture()
    {
        printers.list = {QStringLiteral("Laser"), QStringLiteral("Inkjet")};
        printers.defaultName = QStringLiteral("Inkjet");
        printers.paperCodes = {1, 5, 9};
        engine.setOutput(&output);
    }
    test::FakePrinters printers;
    RecordingOutput output;
    PageEngine engine{&printers};
};

TEST_F(PrinterFixture, DeviceSelection)
{
    // Without a selected printer the engine works for the screen and calls its device "Display".
    EXPECT_EQ(engine.device(), QStringLiteral("Display"));
    EXPECT_EQ(engine.devices(), printers.list);
    engine.setDevice(QStringLiteral("Laser"));
    EXPECT_EQ(engine.device(), QStringLiteral("Laser"));
    EXPECT_EQ(engine.error(), 0);
    EXPECT_EQ(engine.port(), QStringLiteral("LPT1:"));
    // An unknown name keeps the device chosen before and only sets the error, so callers have to
    // look at error() to notice the refusal.
    engine.setDevice(QStringLiteral("Plotter"));
    EXPECT_EQ(engine.device(), QStringLiteral("Laser"));
    EXPECT_EQ(engine.error(), engine_err::NoDevice);
    // An empty name asks for the default printer; once the default is cleared below, the same call
    // falls back to the display.
    engine.setDevice(QString());
    EXPECT_EQ(engine.device(), QStringLiteral("Inkjet"));
    printers.defaultName.clear();
    engine.setDevice(QString());
    EXPECT_EQ(engine.device(), QStringLiteral("Display"));
    EXPECT_FALSE(engine.hasPrinter());
}

TEST_F(PrinterFixture, UnsupportedSettingsReadBackUnchangedWithError7)
{
    engine.setDevice(QStringLiteral("Laser"));
    // With the three capabilities off, copies, collate and duplex are refused. Paper sizes are
    // judged separately, by the printer's list of codes.
    output.caps = DeviceCapabilities{false, false, false};
    struct {
        std::function<void()> set;
        std::function<int()> get;
        int expected;
    } cases[] = {
        {[&] { engine.setPaperSize(8); }, [&] { return engine.paperSize(); }, 1},   // A3: not on this printer
        {[&] { engine.setPaperSize(300); }, [&] { return engine.paperSize(); }, 1}, // no such code
        {[&] { engine.setCopies(2); }, [&] { return engine.copies(); }, 1},
        {[&] { engine.setCollate(1); }, [&] { return engine.collate(); }, 0},
        {[&] { engine.setDuplex(2); }, [&] { return engine.duplex(); }, 1},
    };
    // A refused setter leaves the old value in place, so reading back is the way to learn what is
    // in force.
    for (auto& c : cases) {
        c.set();
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(engine.error(), engine_err::NotSupported);
    }
    // The default capabilities allow everything that was refused above, apart from paper codes
    // missing from the printer's list. A setting that succeeds also resets the error to 0.
    output.caps = DeviceCapabilities{};
    engine.setCopies(3);
    EXPECT_EQ(engine.copies(), 3);
    EXPECT_EQ(engine.error(), 0);
    engine.setDuplex(2);
    EXPECT_EQ(engine.duplex(), 2);
    engine.setPaperSize(9);
    EXPECT_EQ(engine.paperSize(), 9);
    EXPECT_TRUE(engine.paperSizeSupported(5));
    EXPECT_FALSE(engine.paperSizeSupported(8));
}

TEST_F(PrinterFixture, PageSizeFollowsPaperAndOrientation)
{
    // The starting page is 8.5 by 11 in: 12240 by 15840 twips.
    EXPECT_NEAR(engine.pageWidth(), 12240, 1);
    EXPECT_NEAR(engine.pageHeight(), 15840, 1);
    engine.setDevice(QStringLiteral("Laser"));
    // Code 9 is A4, 210 by 297 mm; dividing by 25.4 gives inches, so the width is about 11906
    // twips. The tolerance of 2 leaves room for rounding.
    engine.setPaperSize(9);
    EXPECT_NEAR(engine.pageWidth(), 210 / 25.4 * 1440, 2);
    // Landscape exchanges width and height, while the paper code stays the same.
    engine.setOrientation(1);
    EXPECT_NEAR(engine.pageWidth(), 297 / 25.4 * 1440, 2);
    EXPECT_NEAR(engine.pageHeight(), 210 / 25.4 * 1440, 2);
}

TEST_F(PrinterFixture, PrintsRangesThroughTheOutput)
{
    engine.startDoc();
    engine.paragraph(QStringLiteral("one"));
    engine.endDoc();
    // The finished document survives the failed attempt, so it can be printed below without
    // composing it again.
    EXPECT_FALSE(engine.printDoc()); // no printer selected
    EXPECT_EQ(engine.error(), engine_err::NoDevice);
    engine.setDevice(QStringLiteral("Laser"));
    EXPECT_TRUE(engine.printDoc());
    ASSERT_EQ(output.jobs.size(), 1);
    // Called without a range, printDoc() sends the whole document, here page 1 to page 1.
    EXPECT_EQ(output.jobs[0], qMakePair(1, 1));
}

// Events in the order the engine raised them.
class EventLog final : public PageEvents {
public:
    // Keeps a reference to the engine because the handlers ask it for its state at the moment of
    // the event; the engine has to outlive the log.
    explicit EventLog(PageEngine& e) : engine(e) {}
    void pageStarted(int p) override { log << QStringLiteral("start %1 cur %2").arg(p).arg(engine.currentPage()); }
    void pageEnded(int p) override { log << QStringLiteral("end %1").arg(p); }
    void documentCompleted() override { log << QStringLiteral("complete %1").arg(engine.pageCount()); }
    void zoomChanged() override { log << QStringLiteral("zoom %1").arg(engine.zoomMode()); }
    PageEngine& engine;
    QStringList log;
};

// Builds a table body of two columns. With a count of 2 it gives "Row 1|b1" and "Row 2|b2" with
// the row separator between them. Only the first column starts with the prefix, so tests can count
// rows by it.
QString rows(int count, const QString& prefix = QStringLiteral("Row"))
{
    QStringList r;
    for (int i = 1; i <= count; ++i)
        r << QStringLiteral("%1 %2|b%2").arg(prefix).arg(i);
    return r.join(RowSep);
}

// Texts of a page in reading order (top to bottom, left to right).
QStringList pageTexts(const PageEngine& e, int page)
{
    auto texts = e.page(page).texts;
    // Baselines within 1 twip of each other count as the same line and are ordered by x, so the
    // cells of one row come out left to right even when rounding moves them slightly.
    std::stable_sort(texts.begin(), texts.end(), [](const PageText& a, const PageText& b) {
        return a.baseline < b.baseline - 1 || (std::abs(a.baseline - b.baseline) <= 1 && a.x < b.x);
    });
    QStringList out;
    for (const auto& t : texts)
        if (!t.text.trimmed().isEmpty())
            out << t.text;
    return out;
}

// Opens a document with margins of one inch above and below and half an inch at the sides. The
// constructor already calls startDoc(), so a test that wants a fresh document must call killDoc()
// first.
struct LayoutFixture : ::testing::Test {
    LayoutFixture()
    {
        // Set before startDoc(), because the first page is started in there and its event would
        // otherwise be missed.
        engine.setListener(&events);
        engine.setMarginTop(1440);
        engine.setMarginBottom(1440);
        engine.setMarginLeft(720);
        engine.setMarginRight(720);
        engine.setFontName(QStringLiteral("Arial"));
        engine.setFontSize(10);
        engine.startDoc();
    }
    PageEngine engine;
    EventLog events{engine};
};

TEST_F(LayoutFixture, EventsFollowThePages)
{
    engine.setTableBorder(7);
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<3in"), QStringLiteral("Head A|Head B"), rows(120));
    engine.endTable();
    engine.endDoc();
    ASSERT_GE(engine.pageCount(), 3);
    EXPECT_EQ(events.log.front(), QStringLiteral("start 1 cur 1"));
    // The end of a page is reported before the start of the next one, and by then currentPage()
    // already gives the new number.
    EXPECT_EQ(events.log[1], QStringLiteral("end 1"));
    EXPECT_EQ(events.log[2], QStringLiteral("start 2 cur 2"));
    // Completion comes last, when the page count is final.
    EXPECT_EQ(events.log.back(), QStringLiteral("complete %1").arg(engine.pageCount()));
    // The user's zoom reaches the listener even after the document has ended; the log keeps the
    // mode.
    engine.userChangedZoom(4, 100);
    EXPECT_EQ(events.log.back(), QStringLiteral("zoom 4"));
}

TEST_F(LayoutFixture, HeadingRowRepeatsOnEveryPageAndRowsFlowInOrder)
{
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<3in"), QStringLiteral("Head A|Head B"), rows(150));
    engine.endTable();
    engine.endDoc();
    ASSERT_GE(engine.pageCount(), 3);
    QStringList body;
    for (int p = 1; p <= engine.pageCount(); ++p) {
        const QStringList t = pageTexts(engine, p);
        ASSERT_GE(t.size(), 2);
        // Must be the first texts of the page, so the repeated heading stands above the rows that
        // continue there.
        EXPECT_EQ(t[0], QStringLiteral("Head A")) << "page " << p;
        EXPECT_EQ(t[1], QStringLiteral("Head B")) << "page " << p;
        for (const auto& s : t)
            if (s.startsWith(QStringLiteral("Row")))
                body << s;
        // Nothing below the bottom margin.
        for (const auto& item : engine.page(p).texts)
            EXPECT_LE(item.baseline, engine.pageHeight() - engine.marginBottom());
    }
    ASSERT_EQ(body.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(body[i], QStringLiteral("Row %1").arg(i + 1));
}

TEST_F(LayoutFixture, KeepWithNextMovesTheWholeChain)
{
    // Find how many rows fit on the first page, then chain the rows around that break.
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<3in"), QString(), rows(100));
    engine.endTable();
    // Counts the first-column texts on page 1, which start with R, while the second column starts
    // with b. The table has no heading here, so the count equals the number of rows.
    const int firstPageRows = int(std::count_if(engine.page(1).texts.begin(), engine.page(1).texts.end(),
                                                [](const PageText& t) { return t.text.startsWith(u'R'); }));
    // Drops the measuring run; the second run must have the same rows and settings for the count
    // to hold.
    engine.killDoc();
    engine.startDoc();
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<3in"), QString(), rows(100));
    // If 40 rows fit, rows 37 to 41 are marked, and row 41 also holds row 42. Row 41 does not fit
    // on page 1, so the chain is moved as a whole and page 2 opens with row 37. Column 0 stands
    // for the whole row.
    for (int r = firstPageRows - 3; r < firstPageRows + 2; ++r)
        engine.setTableCell(TableCellAttr::KeepWithNext, r, 0, true);
    engine.endTable();
    engine.endDoc();
    const QStringList page2 = pageTexts(engine, 2);
    ASSERT_FALSE(page2.isEmpty());
    EXPECT_EQ(page2.front(), QStringLiteral("Row %1").arg(firstPageRows - 3));
}

TEST_F(LayoutFixture, HeadingRowNeverStandsAloneAtTheFootOfAPage)
{
    engine.paragraph(QStringLiteral("above"));
    // Room for the heading row and about one body row, but the first three rows go together.
    engine.setCurrentY(engine.pageHeight() - engine.marginBottom() - 700);
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<3in"), QStringLiteral("Head A|Head B"), rows(10));
    // Marks on rows 1 and 2 tie rows 1, 2 and 3 together, since each mark binds a row to the one
    // after it.
    engine.setTableCell(TableCellAttr::KeepWithNext, 1, 0, true);
    engine.setTableCell(TableCellAttr::KeepWithNext, 2, 0, true);
    engine.endTable();
    engine.endDoc();
    ASSERT_EQ(engine.pageCount(), 2);
    // The heading has to move along with the chain, leaving only the paragraph on page 1.
    EXPECT_EQ(pageTexts(engine, 1), QStringList{QStringLiteral("above")});
    const QStringList page2 = pageTexts(engine, 2);
    ASSERT_GE(page2.size(), 4);
    EXPECT_EQ(page2[0], QStringLiteral("Head A"));
    // Texts 0 and 1 are the two heading cells, so the first body row is text 2.
    EXPECT_EQ(page2[2], QStringLiteral("Row 1"));
    for (int p = 1; p <= 2; ++p)
        for (const auto& item : engine.page(p).texts)
            EXPECT_LE(item.baseline, engine.pageHeight() - engine.marginBottom());
}

TEST_F(LayoutFixture, RowTallerThanAPageIsSplitBetweenLines)
{
    // Eighty lines at 10 points are more than the height between the margins, so moving the row to
    // a new page cannot make it fit.
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("line %1").arg(i);
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<3in"), QStringLiteral("H1|H2"),
                    QStringLiteral("before|x") + RowSep + lines.join(QStringLiteral("\r\n")) + QStringLiteral("|y"));
    engine.endTable();
    engine.endDoc();
    ASSERT_GE(engine.pageCount(), 2);
    QStringList all;
    for (int p = 1; p <= engine.pageCount(); ++p)
        for (const auto& t : pageTexts(engine, p))
            if (t.startsWith(QStringLiteral("line")))
                all << t;
    // Equal lists mean that no line is lost, doubled or cut at the breaks.
    EXPECT_EQ(all, lines);
}

TEST_F(LayoutFixture, SpanAcrossABreakShowsItsTextAgain)
{
    engine.startTable();
    engine.addTable(QStringLiteral("<2in|<3in"), QStringLiteral("Group|Item"), rows(120, QStringLiteral("Item")));
    // Replaces "Item 1" in the first column; the span then covers the other cells of that column
    // down to row 120.
    engine.setTableCell(TableCellAttr::Text, 1, 1, QStringLiteral("Everything"));
    engine.setTableCell(TableCellAttr::RowSpan, 1, 1, 120);
    engine.endTable();
    engine.endDoc();
    ASSERT_GE(engine.pageCount(), 2);
    // Without the repeat, a reader of a later page could not tell which group its rows belong to.
    // Exactly one per page also rules out a copy for each row.
    for (int p = 1; p <= engine.pageCount(); ++p)
        EXPECT_EQ(pageTexts(engine, p).count(QStringLiteral("Everything")), 1) << "page " << p;
}

// Where a text stands: page and baseline of each occurrence.
QList<QPair<int, float>> occurrences(const PageEngine& e, const QString& text)
{
    QList<QPair<int, float>> out;
    for (int p = 1; p <= e.pageCount(); ++p)
        for (const auto& t : e.page(p).texts)
            if (t.text.contains(text))
                out.append({p, t.baseline});
    return out;
}

TEST_F(LayoutFixture, SpannedRowsThatFitAPageMoveTogether)
{
    // A star cell of three lines over two rows, reaching past the foot of page 1: both rows and
    // every name go to page 2.
    const QString stars = QStringLiteral("François Müller, Thomas Lopez, Joseph Rodriguez");
    // Three different amounts of room put the foot of the page at different places in the group,
    // so the result does not hang on one lucky break.
    for (const double room : {300.0, 500.0, 700.0}) {
        engine.killDoc();
        engine.startDoc();
        engine.setTableBorder(7);
        engine.paragraph(QStringLiteral("above"));
        engine.setCurrentY(engine.pageHeight() - engine.marginBottom() - room);
        engine.startTable();
        engine.addTable(QStringLiteral("+<1in|<3in"), QStringLiteral("Star(s)|Title"),
                        stars + QStringLiteral("|First title") + RowSep + stars + QStringLiteral("|Second title"));
        engine.setTableCell(TableCellAttr::RowSpan, 1, 1, 2);
        engine.endTable();
        engine.endDoc();
        for (const char* name : {"François", "Thomas", "Joseph"}) {
            const auto at = occurrences(engine, QString::fromUtf8(name));
            ASSERT_EQ(at.size(), 1) << name << " room " << room;
        }
        const auto first = occurrences(engine, QStringLiteral("First title"));
        const auto second = occurrences(engine, QStringLiteral("Second title"));
        ASSERT_EQ(first.size(), 1);
        ASSERT_EQ(second.size(), 1);
        EXPECT_EQ(first[0].first, second[0].first) << "room " << room;
        EXPECT_EQ(occurrences(engine, QStringLiteral("Joseph"))[0].first, first[0].first);
    }
}

TEST_F(LayoutFixture, TitleAndItsNotesRowStayTogether)
{
    engine.paragraph(QStringLiteral("above"));
    engine.setCurrentY(engine.pageHeight() - engine.marginBottom() - 420);
    engine.startTable();
    engine.addTable(QStringLiteral("<3in|<1in|<1in"), QString(),
                    QStringLiteral("The Title|1|x") + RowSep + QStringLiteral("||The notes"));
    engine.setTableCell(TableCellAttr::RowSpan, 1, 1, 2);
    engine.endTable();
    engine.endDoc();
    ASSERT_EQ(engine.pageCount(), 2);
    // Both stand on page 2 although the room at the foot of page 1 is 420 twips, so neither row is
    // left behind alone.
    EXPECT_EQ(occurrences(engine, QStringLiteral("The Title"))[0].first, 2);
    EXPECT_EQ(occurrences(engine, QStringLiteral("The notes"))[0].first, 2);
}

TEST_F(LayoutFixture, SpanTallerThanAPageContinuesItsLinesOnTheNextPage)
{
    // Room on page 1 for about two rows: the cell's first lines stand there, the rest at the top of
    // page 2, each once, in order.
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("Name%1").arg(i);
    engine.paragraph(QStringLiteral("above"));
    engine.setCurrentY(engine.pageHeight() - engine.marginBottom() - 600);
    engine.startTable();
    engine.addTable(QStringLiteral("<2in|<3in"), QString(), rows(120, QStringLiteral("Item")));
    engine.setTableCell(TableCellAttr::Text, 1, 1, names.join(QStringLiteral("\r\n")));
    // Over 120 rows the span is taller than a page and cannot be moved as a whole, unlike the
    // small spans above, so its lines must be divided.
    engine.setTableCell(TableCellAttr::RowSpan, 1, 1, 120);
    engine.endTable();
    engine.endDoc();
    ASSERT_GE(engine.pageCount(), 3);
    QStringList seen;
    QList<int> pages;
    for (int p = 1; p <= engine.pageCount(); ++p)
        for (const auto& t : pageTexts(engine, p))
            if (t.startsWith(QStringLiteral("Name"))) {
                seen << t;
                pages << p;
            }
    // There may be more than eight, because a span still running after its last line shows its
    // text again on later pages. Only the first eight have to be the names in order.
    ASSERT_GE(seen.size(), names.size());
    EXPECT_EQ(seen.mid(0, names.size()), names);
    EXPECT_EQ(pages.front(), 1);
    // The last name stands on page 2, so the remaining lines go on right after the first break.
    EXPECT_EQ(pages[names.size() - 1], 2);
    // Nothing drawn below the text area.
    for (int p = 1; p <= engine.pageCount(); ++p)
        for (const auto& item : engine.page(p).texts)
            EXPECT_LE(item.baseline, engine.pageHeight() - engine.marginBottom());
}

TEST_F(LayoutFixture, LongTableLaidOutRowByRowKeepsEveryRowAndGroup)
{
    // Thousands of rows composed a row at a time, groups of three sharing a cell: every row and
    // every group shows, in order, and pages are ready before the table ends.
    engine.setTableBorder(7);
    engine.startTable();
    // The empty body gives a table with a heading only; its rows are appended one at a time.
    engine.addTable(QStringLiteral("<2in|<3in"), QStringLiteral("Group|Item"), QString());
    const int count = 9000;
    int pagesBeforeEnd = 0;
    for (int i = 1; i <= count; ++i) {
        const int row =
            engine.appendTableRow({QStringLiteral("G%1").arg((i - 1) / 3), QStringLiteral("Row %1").arg(i)});
        if (i % 3 == 0) {
            // The span must be set before the rows are handed to the layout. At i = 3 the row is
            // 3, so the span starts at row 1, and layTableRows(4) names the row that is still to
            // come. Laying out in the middle of a group would fix rows whose span is not yet
            // known.
            engine.setTableCell(TableCellAttr::RowSpan, row - 2, 1, 3);
            engine.layTableRows(row + 1);
        }
        if (i == count - 3)
            pagesBeforeEnd = engine.pageCount();
    }
    engine.endTable();
    engine.endDoc();
    // After row 8997 nearly all pages must exist; if the layout waited for endTable(), this count
    // would lag far behind.
    EXPECT_GT(pagesBeforeEnd, engine.pageCount() - 3);
    QStringList rowsSeen, groupsSeen;
    for (int p = 1; p <= engine.pageCount(); ++p)
        for (const auto& t : pageTexts(engine, p)) {
            if (t.startsWith(QStringLiteral("Row ")))
                rowsSeen << t;
            else if (t.startsWith(u'G') && t != QStringLiteral("Group")
                     && (groupsSeen.isEmpty() || groupsSeen.back() != t))
                groupsSeen << t;
        }
    ASSERT_EQ(rowsSeen.size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(rowsSeen[i], QStringLiteral("Row %1").arg(i + 1));
    ASSERT_EQ(groupsSeen.size(), count / 3);
    EXPECT_EQ(groupsSeen.back(), QStringLiteral("G%1").arg(count / 3 - 1));
}

TEST_F(LayoutFixture, LongCellTextWrapsInsideItsColumn)
{
    // Sixty short words that can wrap at blanks, then 120 letters without a blank that have to be
    // broken inside the word.
    const QString longText = QStringLiteral("word ").repeated(60) + QStringLiteral("Supercalifragilistic").repeated(6);
    engine.startTable();
    engine.addTable(QStringLiteral("<1.5in|<3in"), QString(), longText + QStringLiteral("|right"));
    engine.endTable();
    engine.endDoc();
    const double left = engine.marginLeft();
    int lines = 0;
    for (const auto& t : engine.page(1).texts) {
        if (t.text == QStringLiteral("right"))
            continue;
        ++lines;
        const double w = engine.fonts().metrics(t.font).horizontalAdvance(t.text);
        // The right edge of each line is checked with the width measured in its own font, as the
        // size may differ from the report's; 1 twip is left for rounding.
        EXPECT_LE(t.x + w, left + 1.5 * 1440 + 1) << t.text.toStdString();
    }
    EXPECT_GT(lines, 5);
}

// Size of the font each text of page 1 is in, by text.
QMap<QString, double> textSizes(const PageEngine& e)
{
    QMap<QString, double> out;
    for (const auto& t : e.page(1).texts)
        out.insert(t.text, e.fonts().style(t.font).size);
    return out;
}

TEST_F(LayoutFixture, NumberWiderThanItsColumnIsSetJustSmallEnough)
{
    engine.setFontSize(12);
    engine.startTable();
    // Two columns of .375 in, 540 twips each, differ only in the length of their numbers: "14688"
    // must shrink while "146" must not. The third cell can wrap at a blank and so keeps its size.
    engine.addTable(QStringLiteral("^.375in|^.375in|<1in"), QString(), QStringLiteral("14688|146|one two three"));
    engine.endTable();
    engine.endDoc();
    const QMap<QString, double> sizes = textSizes(engine);
    ASSERT_TRUE(sizes.contains(QStringLiteral("14688"))) << sizes.keys().join(u',').toStdString();
    const double size = sizes.value(QStringLiteral("14688"));
    EXPECT_LT(size, 12);
    EXPECT_GE(size, MinFontSize);
    EXPECT_EQ(sizes.value(QStringLiteral("146")), 12);
    EXPECT_EQ(sizes.value(QStringLiteral("one two")), 12);
    const double inner = 0.375 * 1440 - 2 * TableLayout::HPad;
    // A separate font table measures the number anew, so the check does not lean on the engine's
    // own fonts.
    FontTable fonts;
    FontStyle style{QStringLiteral("Arial"), size, false, false};
    EXPECT_LE(fonts.width(fonts.indexOf(style), QStringLiteral("14688")), inner);
    // Half a point larger it would not fit: the text is no smaller than it must be.
    style.size = size + 0.5;
    EXPECT_GT(fonts.width(fonts.indexOf(style), QStringLiteral("14688")), inner);
}

TEST_F(LayoutFixture, WordTooWideEvenAtTheSmallestSizeIsBrokenThere)
{
    engine.setFontSize(12);
    engine.startTable();
    engine.addTable(QStringLiteral("<.375in"), QString(), QStringLiteral("Supercalifragilistic"));
    engine.endTable();
    engine.endDoc();
    QStringList pieces;
    for (const auto& t : engine.page(1).texts) {
        pieces << t.text;
        // Every piece is at the smallest size: the word is shrunk as far as allowed first, and
        // only then broken.
        EXPECT_EQ(engine.fonts().style(t.font).size, MinFontSize) << t.text.toStdString();
    }
    EXPECT_GE(pieces.size(), 2);
    // Joined without anything between them, the pieces give the word back, so no hyphen is added
    // and no letter is dropped.
    EXPECT_EQ(pieces.join(QString()), QStringLiteral("Supercalifragilistic"));
}

TEST_F(LayoutFixture, OverlayWritesOnAFinishedPage)
{
    engine.paragraph(QStringLiteral("first"));
    engine.startTable();
    // The bars become blanks because this table has a single column, so each row is one cell.
    engine.addTable(QStringLiteral("<3in"), QString(), rows(100).replace(QStringLiteral("|"), QStringLiteral(" ")));
    engine.endTable();
    const int pages = engine.pageCount();
    ASSERT_GE(pages, 2);
    // The document is still open here. The overlay makes page 1 the current page for a while, and
    // endOverlay() returns to the page where composing stopped, so later output goes on from
    // there.
    engine.startOverlay(1);
    EXPECT_EQ(engine.currentPage(), 1);
    engine.setCurrentY(500);
    engine.printText(QStringLiteral("stamp"));
    engine.endOverlay();
    EXPECT_EQ(engine.currentPage(), pages);
    EXPECT_TRUE(pageTexts(engine, 1).contains(QStringLiteral("stamp")));
    EXPECT_FALSE(pageTexts(engine, pages).contains(QStringLiteral("stamp")));
}

TEST(PageEngineDocument, JobNameIsTheReportNameUnlessSet)
{
    test::TempFolder dir;
    PageEngine e;
    EXPECT_EQ(e.jobName(), QStringLiteral("Reelshelf Report"));
    e.startDoc();
    e.paragraph(QStringLiteral("text"));
    e.endDoc();
    EXPECT_EQ(e.document().title, QStringLiteral("Reelshelf Report"));
    const QString pdf = dir.file(QStringLiteral("job.pdf"));
    ASSERT_TRUE(e.writePdf(pdf));
    // Reads the title back from the PDF's own properties with an outside tool, so pdfinfo has to
    // be installed where the tests run.
    EXPECT_TRUE(test::runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Reelshelf Report")));
}

TEST(PageEngineFonts, NamesTheSystemCanSupply)
{
    PageEngine e;
    struct {
        const char* name;
        int error;
    } cases[] = {{"Arial", 0},
                 {"Times New Roman", 0},
                 {"Courier New", 0},
                 {"Liberation Sans", 0},
                 {"No Such Font Family", engine_err::NotSupported},
                 {"", engine_err::NotSupported}};
    for (const auto& c : cases) {
        // Starts each case from a known font, so a refused name can be seen to leave Arial in
        // place.
        e.setFontName(QStringLiteral("Arial"));
        e.setFontName(QString::fromUtf8(c.name));
        EXPECT_EQ(e.error(), c.error) << c.name;
        EXPECT_EQ(e.fontName(), c.error ? QStringLiteral("Arial") : QString::fromUtf8(c.name)) << c.name;
    }
}

// Plays the user in the setup dialogs. When confirm is true it changes the engine as a real dialog
// would and reports true; otherwise it leaves the engine alone and reports false.
class ScriptedSetup final : public PageSetupDialogs {
public:
    bool printerSetup(PageEngine& e) override
    {
        ++printerCalls;
        if (confirm)
            e.setDevice(QStringLiteral("Inkjet"));
        return confirm;
    }
    bool pageSetup(PageEngine& e) override
    {
        ++pageCalls;
        if (confirm)
            e.setOrientation(1);
        return confirm;
    }
    bool confirm = true;
    int printerCalls = 0, pageCalls = 0;
};

TEST_F(PrinterFixture, SetupDialogsGoThroughTheSeam)
{
    // This call is made before the dialogs are set, so it is not part of the call counts at the
    // end.
    EXPECT_FALSE(engine.printerDialog()); // no dialogs: nothing confirmed
    ScriptedSetup setup;
    engine.setSetupDialogs(&setup);
    engine.setDevice(QStringLiteral("Laser"));
    setup.confirm = false;
    EXPECT_FALSE(engine.printerDialog());
    EXPECT_FALSE(engine.pageSetupDialog());
    EXPECT_EQ(engine.device(), QStringLiteral("Laser"));
    EXPECT_EQ(engine.orientation(), 0);
    setup.confirm = true;
    EXPECT_TRUE(engine.printerDialog());
    EXPECT_TRUE(engine.pageSetupDialog());
    EXPECT_EQ(engine.device(), QStringLiteral("Inkjet"));
    EXPECT_EQ(engine.orientation(), 1);
    // One cancelled and one confirmed call for each dialog.
    EXPECT_EQ(setup.printerCalls, 2);
    EXPECT_EQ(setup.pageCalls, 2);
}

TEST(TableSpans, SpansResolve)
{
    ReportTable t;
    t.columns.resize(3);
    t.rows.resize(6);
    for (auto& r : t.rows)
        r.cells.resize(3);
    t.rows[1].cells[0].rowSpan = 2; // rows 1-2
    t.rows[2].cells[0].rowSpan = 2; // inside the first span: stretches it to row 3
    t.rows[4].cells[1].colSpan = 2;
    t.rows[5].cells[0].rowSpan = 9; // past the end: clipped
    t.rows[0].cells[2].rowSpan = 3; // the heading row spans nothing
    // The result is one flat list, row after row, so the cell at row r and column c is entry r * 3
    // + c in this table of three columns.
    const auto s = resolveSpans(t);
    auto at = [&](int r, int c) { return s[size_t(r * 3 + c)]; };
    EXPECT_EQ(at(1, 0).rowSpan, 3);
    EXPECT_TRUE(at(2, 0).covered);
    EXPECT_TRUE(at(3, 0).covered);
    // Row 3 was reached only through the second span, yet its owner is row 1: overlapping spans
    // merge into the topmost one, which grows from two rows to three.
    EXPECT_EQ(at(3, 0).ownerRow, 1);
    EXPECT_FALSE(at(4, 0).covered);
    EXPECT_EQ(at(4, 1).colSpan, 2);
    EXPECT_TRUE(at(4, 2).covered);
    EXPECT_EQ(at(4, 2).ownerCol, 1);
    // The table's last row is 5, so a span of 9 starting there is cut to 1.
    EXPECT_EQ(at(5, 0).rowSpan, 1);
    EXPECT_EQ(at(0, 2).rowSpan, 1);
    EXPECT_FALSE(at(1, 2).covered);
}

TEST(PageEngineTable, CellAttributesByRowAndColumn)
{
    PageEngine e;
    e.startDoc();
    e.startTable();
    ASSERT_TRUE(e.addTable(QStringLiteral("<1in|^1in|>1in"), QStringLiteral("A|B|C"),
                           QStringLiteral("1|2|3") + RowSep + QStringLiteral("4|5|6")));
    // Body rows and columns count from 1. Row 0 is the heading row, and the row count leaves it
    // out.
    EXPECT_EQ(e.tableCell(TableCellAttr::Rows, 0, 0).toInt(), 2);
    EXPECT_EQ(e.tableCell(TableCellAttr::Text, 0, 2).toString(), QStringLiteral("B"));
    EXPECT_EQ(e.tableCell(TableCellAttr::Text, 2, 3).toString(), QStringLiteral("6"));
    // Alignment is read as a number, and 2 is the right alignment of the third column.
    EXPECT_EQ(e.tableCell(TableCellAttr::Align, 1, 3).toInt(), 2);
    // Raising the count adds rows with empty texts at the end.
    e.setTableCell(TableCellAttr::Rows, 0, 0, 4);
    EXPECT_EQ(e.tableCell(TableCellAttr::Rows, 0, 0).toInt(), 4);
    EXPECT_EQ(e.tableCell(TableCellAttr::Text, 4, 1).toString(), QString());
    // Column 0 addresses the whole row, so the value reads back from column 2 of row 1, while row
    // 2 is not touched.
    e.setTableCell(TableCellAttr::FontBold, 1, 0, true);
    EXPECT_TRUE(e.tableCell(TableCellAttr::FontBold, 1, 2).toBool());
    EXPECT_FALSE(e.tableCell(TableCellAttr::FontBold, 2, 2).toBool());
    e.setTableCell(TableCellAttr::KeepWithNext, 2, 0, true);
    EXPECT_TRUE(e.tableCell(TableCellAttr::KeepWithNext, 2, 1).toBool());
    // From column 2 of 3 only two columns are left, so a span of 5 reads back as 2.
    e.setTableCell(TableCellAttr::ColSpan, 1, 2, 5);
    EXPECT_EQ(e.tableCell(TableCellAttr::ColSpan, 1, 2).toInt(), 2); // clipped to the table
    // A format that cannot be parsed makes addTable() return false.
    EXPECT_FALSE(e.addTable(QStringLiteral("bad"), QString(), QString()));
    e.endTable();
    e.endDoc();
}

} // namespace
