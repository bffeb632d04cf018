/*
 * Checks the custom report from criteria rows through to finished output. The first tests work on
 * text alone: buildCustomCriteria turns a design into a heading text and a query text,
 * customReportStatement wraps the query text in a Select, and customFieldCodes yields the codes
 * that customColumns expands into a column layout. The Custom fixture then runs that chain over a
 * small catalogue file and leaves the composed document in the page engine, where tests inspect
 * the last table, a printed page or exported HTML. The closing test compares exported titles with
 * those the sqlite3 tool selects from the same file.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "ReportTestSupport.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"
#include "reports/CustomDesign.h"
#include "reports/ReportComposer.h"
#include "reports/StarReportRules.h"
#include "reports/TableSpans.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace rs;
using test::TitleRow;

namespace {

// A row answered by typing: with both flags false no pick list is involved, and the last member
// holds the text exactly as entered, outer spaces included.
CriteriaRow typed(const char* field, const char* condition, const QString& value)
{
    return CriteriaRow{QString::fromUtf8(field), QString::fromUtf8(condition), false, false, value};
}

// A row answered from a pick list: the first flag says the list is shown, the second that an entry
// has been picked. Both must be true for the row to count as complete, so the incomplete variant
// is built by hand where a test needs it.
CriteriaRow picked(const char* field, const QString& entry)
{
    return CriteriaRow{QString::fromUtf8(field), QStringLiteral("Equals"), true, true, entry};
}

// Fills the rows from the front. joinAnd[i] joins row i to row i + 1, true for AND and false for
// OR, so {false, true, false} over four rows reads "1 OR 2 AND 3 OR 4". Callers must pass no more
// rows than the design holds.
CustomDesign designOf(std::initializer_list<CriteriaRow> rows, std::array<bool, 3> joinAnd = {true, true, true},
                      const char* sort = "Video Title")
{
    CustomDesign d;
    size_t i = 0;
    for (const CriteriaRow& r : rows)
        d.rows[i++] = r;
    d.joinAnd = joinAnd;
    // All six fields are chosen by default; tests that want fewer columns overwrite d.fields on
    // the returned design.
    d.fields = {true, true, true, true, true, true};
    d.sortField = QString::fromUtf8(sort);
    return d;
}

// Pins the exact wording, down to spacing: LIKE has one space before it, while =, >=, <=, > and <
// have two. Typed values are trimmed before the wildcard is added, so "  star " under "Starts
// with" becomes 'star*'.
TEST(CustomCriteriaText, AsTheDesignerBuildsIt)
{
    struct Case {
        CustomDesign design;
        const char* text;
        // A null statement means that only the criteria text is checked for that case.
        const char* statement;
    } cases[] = {
        {designOf(
             {typed("Video Title", "Contains", QStringLiteral("war")), picked("Media Type", QStringLiteral("DVD"))}),
         "([Video Title] LIKE '*war*') AND ([Media Type]  = 'DVD')",
         "Select * From Recordings Where (([Video Title] LIKE '*war*') AND ([Media Type]  = 'DVD')) ORDER BY [Video "
         "Title];"},
        // A complete row 3 after an incomplete row 2 is ignored.
        {designOf({typed("Video Title", "Starts with", QStringLiteral("  star ")), typed("", "", QString()),
                   typed("Location", "Equals", QStringLiteral("A1"))}),
         "([Video Title] LIKE 'star*')",
         "Select * From Recordings Where (([Video Title] LIKE 'star*')) ORDER BY [Video Title];"},
        // Row 2 with a field and a value but no condition ends the criteria after row 1.
        {designOf(
             {typed("Star(s)", "Equals", QStringLiteral("Tom Hanks")), typed("Location", "", QStringLiteral("B1"))}),
         "([Star(s)]  = 'Tom Hanks')", nullptr},
        // Each comparison, OR joins, the value's case kept, apostrophes doubled.
        {designOf({typed("Volume #", "Equal/greater than", QStringLiteral("10")),
                   typed("Volume #", "Equal/less than", QStringLiteral("2")),
                   typed("Location", "Greater than", QStringLiteral("b")),
                   typed("Notes", "Less than", QStringLiteral("Ryan's"))},
                  {false, true, false}, "Star(s)"),
         "([Volume #]  >= '10') OR ([Volume #]  <= '2') AND ([Location]  > 'b') OR ([Notes]  < 'Ryan''s')",
         "Select * From Recordings Where (([Volume #]  >= '10') OR ([Volume #]  <= '2') AND ([Location]  > 'b') OR "
         "([Notes]  < 'Ryan''s')) ORDER BY [Star(s)];"},
        {designOf({picked("Category Type", QStringLiteral("Children's"))}, {true, true, true}, ""),
         "([Category Type]  = 'Children''s')", "Select * From Recordings Where (([Category Type]  = 'Children''s'));"},
        // A pick list shown with nothing picked is not complete.
        {designOf({CriteriaRow{QStringLiteral("Media Type"), QStringLiteral("Equals"), true, false, QString()}}), "",
         nullptr},
    };
    for (const auto& c : cases) {
        // The criteria end at the first incomplete row, so a design whose first row is incomplete
        // gives an empty text rather than an error.
        const CustomCriteria criteria = buildCustomCriteria(c.design);
        EXPECT_EQ(criteria.text, QString::fromUtf8(c.text));
        if (c.statement) {
            // The values in this table hold no pattern characters, so the query text equals the
            // heading text and appears in the statement inside one more pair of parentheses. An
            // empty sort field drops the ORDER BY part altogether.
            EXPECT_EQ(customReportStatement(criteria.sql, c.design.sortField), QString::fromUtf8(c.statement));
        }
    }
}

// The heading keeps the text as typed; the query takes Like's pattern characters literally.
TEST(CustomCriteriaText, PatternCharactersMatchThemselvesInTheQueryOnly)
{
    // The three rows cover the two LIKE conditions and a plain comparison, because only LIKE gives
    // brackets, #, * and ? a special meaning.
    const CustomCriteria c = buildCustomCriteria(designOf(
        {typed("Video Title", "Contains", QStringLiteral("[Live] #1 ]")),
         typed("Star(s)", "Starts with", QStringLiteral("a*b?")), typed("Location", "Equals", QStringLiteral("[x]"))}));
    EXPECT_EQ(c.text,
              QStringLiteral(
                  "([Video Title] LIKE '*[Live] #1 ]*') AND ([Star(s)] LIKE 'a*b?*') AND ([Location]  = '[x]')"));
    // Each special character is put in brackets of its own: "[" becomes "[[]", "#" becomes "[#]",
    // "*" becomes "[*]" and "?" becomes "[?]". A "]" without an opening bracket is already literal
    // and stays. The wildcard added by the condition stays bare, and the Equals value '[x]' is
    // left alone since "=" compares it as it stands.
    EXPECT_EQ(
        c.sql,
        QStringLiteral(
            "([Video Title] LIKE '*[[]Live] [#]1 ]*') AND ([Star(s)] LIKE 'a[*]b[?]*') AND ([Location]  = '[x]')"));
}

// Runs the escaped value through the real matcher instead of comparing escaped strings, so it
// holds whichever way likeLiteral chooses to write a literal. The rows that expect no match are
// texts an unescaped value would have accepted.
TEST(LikeLiteral, EveryPatternCharacterMatchesOnlyItself)
{
    struct Case {
        const char* value;
        const char* text;
        bool match;
    } cases[] = {
        {"[Live]", "The [Live] Show", true},
        {"[Live]", "The L Show", false},
        {"#1 Fan", "#1 Fan", true},
        {"#1 Fan", "21 Fan", false},
        {"a*b", "a*b", true},
        {"a*b", "axxb", false},
        {"a?b", "a?b", true},
        {"a?b", "axb", false},
        {"x]", "x]", true},
        {"[!a]", "[!a]", true},
        {"[!a]", "b", false},
        {"O'Hara", "MAUREEN O'HARA", true},
    };
    for (const auto& c : cases) {
        // The outer stars make this a "contains" search. "#1 Fan" gives the pattern "*[#]1 Fan*",
        // which finds "#1 Fan" but not "21 Fan", where a bare # would have accepted the digit 2.
        // The O'Hara row also shows that case is ignored and that apostrophes are not doubled at
        // this level.
        const QString pattern = QLatin1Char('*') + jet::likeLiteral(QString::fromUtf8(c.value)) + QLatin1Char('*');
        EXPECT_EQ(jet::like(pattern, QString::fromUtf8(c.text)), c.match) << c.value << " / " << c.text;
    }
}

TEST(CustomFields, CodesAndColumnsInTableOrder)
{
    // Each chosen field contributes its own index as one digit, so flags 0, 1, 4 and 5 give
    // "0145".
    EXPECT_EQ(customFieldCodes({true, true, false, false, true, true}), QStringLiteral("0145"));
    EXPECT_EQ(customFieldCodes({false, false, false, false, false, true}), QStringLiteral("5"));
    // With no field chosen the code string is empty.
    EXPECT_EQ(customFieldCodes({}), QString());
    // Location marked before Video Title: still title first.
    const CustomColumns two = customColumns(QStringLiteral("50"));
    // Each column is an alignment sign and a width in inches, "<" for left and "^" for centre.
    // Columns are separated by "|" and the row is closed by U+00A8; the heading string uses the
    // same separators, so both must list the same columns in the same order.
    EXPECT_EQ(two.format, QStringLiteral("<2.35in|<1.05in\u00A8"));
    EXPECT_EQ(two.heading, QStringLiteral("Video Title|Location\u00A8"));
    // The positions come out ascending although the codes were given as "50"; they tell which of
    // the six fields fills each column.
    EXPECT_EQ(two.positions, (QList<int>{0, 5}));
    const CustomColumns media = customColumns(QStringLiteral("3"));
    EXPECT_EQ(media.format, QStringLiteral("^.65in\u00A8"));
    EXPECT_EQ(media.heading, QStringLiteral("Media\u00A8"));
    // All six: the grid report's columns.
    const CustomColumns all = customColumns(QStringLiteral("012345"));
    EXPECT_EQ(all.format, QStringLiteral("<2.35in|<2.175in|<.9in|^.65in|^.375in|<1.05in\u00A8"));
    EXPECT_EQ(all.heading, QStringLiteral("Video Title|Star(s)|Category|Media|Vol#|Location\u00A8"));
}

// With 0 as the first member the star text is searched anywhere in the field and the condition is
// ignored: the first case says "Equals" and still gets LIKE with stars on both sides. With 1 the
// condition decides between LIKE and "=". In both modes the value is trimmed and put in upper
// case.
TEST(StarReport, StatementsForEachChoice)
{
    struct Case {
        StarChoice choice;
        const char* statement;
        const char* name;
    } cases[] = {
        {{0, QStringLiteral("Equals"), QStringLiteral(" Doz Videv, Vav Dize ")},
         "Select * From Recordings Where [Star(s)] LIKE '*DOZ VIDEV, VAV DIZE*' ORDER BY [Video Title];",
         "DOZ VIDEV, VAV DIZE"},
        {{1, QStringLiteral("Contains"), QStringLiteral("o'hara")},
         "Select * From Recordings Where [Star(s)] LIKE '*O''HARA*' ORDER BY [Video Title];",
         "O'HARA"},
        {{1, QStringLiteral("Equals"), QStringLiteral("doz videv")},
         "Select * From Recordings Where [Star(s)] = 'DOZ VIDEV' ORDER BY [Video Title];",
         "DOZ VIDEV"},
        {{1, QStringLiteral("Starts with"), QStringLiteral("Tom")},
         "Select * From Recordings Where [Star(s)] LIKE 'TOM*' ORDER BY [Video Title];",
         "TOM"},
        // Stored star texts with pattern characters match literally.
        {{0, QString(), QStringLiteral("#1 Fan")},
         "Select * From Recordings Where [Star(s)] LIKE '*[#]1 FAN*' ORDER BY [Video Title];",
         "#1 FAN"},
        {{0, QString(), QStringLiteral("[Live] Band")},
         "Select * From Recordings Where [Star(s)] LIKE '*[[]LIVE] BAND*' ORDER BY [Video Title];",
         "[LIVE] BAND"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(starReportStatement(c.choice), QString::fromUtf8(c.statement));
        // The name shares the trimming and upper case but none of the query escaping, so "o'hara"
        // shows as O'HARA while the statement holds O''HARA.
        EXPECT_EQ(starReportName(c.choice), QString::fromUtf8(c.name));
    }
    // A star text made of spaces alone would leave an invisible label, hence the placeholder.
    EXPECT_EQ(starLabelText(QStringLiteral("   ")), QStringLiteral("(blank)"));
    EXPECT_EQ(starLabelText(QStringLiteral("Tom Hanks")), QStringLiteral("Tom Hanks"));
}

// Keeps what the composer reports while it works, so that a test can look for a message once
// composing is over.
class RecordingProgress final : public ReportProgress {
public:
    void setMeter(double, const QString& caption) override { captions << caption; }
    void setMessage(const QString& m) override { messages << m; }
    QStringList captions, messages;
};

class RecordingWindow final : public ReportWindow {
public:
    void setPageRange(const QString&, const QString& t) override { to = t; }
    void printerMissing() override {}
    QString to;
};

// Columns are title, stars, category, media, volume, location and notes. Several tests depend on
// exact contents: "war" occurs in three titles, "cut" in one notes text, and "alien" is the only
// title in lower case. An added row can change the expected counts, so check those searches before
// extending the list.
QList<TitleRow> shelf()
{
    return {
        {"Star Wars", "Mark Hamill, Harrison Ford", "Science Fiction", "DVD", "10", "A1", "Classic"},
        {"The War of the Roses", "Michael Douglas", "Comedy", "VHS", "3", "B2", ""},
        {"Warriors Way", "Jang Dong-gun", "Action", "Blu-ray", "12", "A1", "war film"},
        {"Toy Story", "Tom Hanks", "Children's", "DVD", "7", "C3", ""},
        {"Ryan's Daughter", "Robert Mitchum, Sarah Miles", "Drama", "LaserDisc", "2", "B2", "Epic"},
        {"The Quiet Man", "John Wayne, Maureen O'Hara", "Drama", "DVD", "10", "A2", ""},
        {"[Live] at Wembley", "Queen", "Music", "DVD", "20", "D4", ""},
        {"#1 Fan Club", "#1 Fan", "Home Video", "MiniDV", "5", "D4", ""},
        {"Parent Trap", "Maureen O'Hara", "Children's", "VHS", "9", "C3", ""},
        {"alien", "Sigourney Weaver", "Horror", "DVD", "8", "A1", "director's cut"},
        {"Big", "Tom Hanks", "Comedy", "VHS", "1", "B1", ""},
        {"Star Trek", "William Shatner", "Science Fiction", "Blu-ray", "15", "A2", ""},
    };
}

// Holds one catalogue, one page engine and one composer per test. Tests adjust settings directly
// after construction and the composer picks the changes up on its next run, which is why
// includeNotes can be switched on inside a test body.
struct Custom : ::testing::Test {
    Custom()
    {
        engine.setDevice(QString());
        settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
        settings.style = 2;
        path = test::makeCatalogue(dir, QStringLiteral("shelf.mdb"), shelf());
        settings.dataFilePath = path;
    }

    // Composes the custom report of the design over the file; exports HTML when html is set.
    void compose(const CustomDesign& design, const QString& html = QString())
    {
        // The two texts part ways here: criteria.text goes into the request for the heading,
        // criteria.sql into the record source. Swapping them would show escaped brackets to the
        // reader or let typed pattern characters act as wildcards.
        const CustomCriteria criteria = buildCustomCriteria(design);
        // Starts from a blank request, so a second compose in the same test inherits nothing from
        // the first.
        settings.request = ReportRequest{};
        settings.request.kind = int(ReportKind::Custom);
        settings.request.fieldCodes = customFieldCodes(design.fields);
        settings.request.criteria = criteria.text;
        DataSource Data1(db);
        Data1.setDatabaseName(path);
        Data1.setRecordSource(customReportStatement(criteria.sql, design.sortField));
        Data1.refresh();
        // Moves to the last record before the count is read, following the DAO convention that a
        // count is complete only once the end has been visited.
        Data1.recordset()->moveLast();
        settings.request.recordCount = Data1.recordset()->recordCount();
        // The export target has to be in place before composeDocument runs, since the export is
        // written as part of composing.
        if (!html.isEmpty()) {
            engine.setExportFile(html);
            engine.setExportFormat(ExportHtml);
        }
        ReportInput input;
        input.data1 = &Data1;
        composer.composeDocument(input);
        // Clears the target so that a later compose without an html argument does not write over
        // this file.
        engine.setExportFile(QString());
        // The data source lets go of its recordset before the workspace is closed.
        Data1.release();
        db.closeDefaultWorkspace();
    }

    // Finds the report body as the last table of the document, because a table may also be used in
    // the heading block. Gives null when there is no table, so callers assert first. The table
    // belongs to the document: fetch it again after every compose.
    const ReportTable* bodyTable() const
    {
        const ReportTable* last = nullptr;
        for (const auto& b : engine.document().blocks)
            if (const auto* t = std::get_if<DocTable>(&b))
                last = t->table.get();
        return last;
    }

    test::TempFolder dir;
    test::FakeServices services;
    Engine db;
    // Members are built in declaration order, so services must stand above the engine and the
    // composer, which take parts of it, and the composer must stay below everything it is handed.
    PageEngine engine{&services.printers};
    ReportSettings settings;
    RecordingProgress progress;
    RecordingWindow window;
    ReportComposer composer{engine, settings, services.prompt, services.clock, progress, window};
    QString path;
};

TEST_F(Custom, ColumnsInTableOrderCentredWithTheCriteriaInTheHeading)
{
    CustomDesign d = designOf({typed("Video Title", "Contains", QStringLiteral("war"))});
    // Only the first and last field remain, which leaves a gap that the column positions have to
    // bridge: column 1 must show Location, not Star(s).
    d.fields = {true, false, false, false, false, true};
    compose(d);
    const ReportTable* t = bodyTable();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->columnCount(), 2);
    // Row 0 is the column heading and is not included in bodyRowCount, so the three records sit in
    // rows 1 to 3.
    EXPECT_EQ(t->rows[0].cells[0].text, QStringLiteral("Video Title"));
    EXPECT_EQ(t->rows[0].cells[1].text, QStringLiteral("Location"));
    EXPECT_EQ(t->align, 1);
    EXPECT_EQ(t->headingShade, QColor(224, 224, 224));
    EXPECT_EQ(t->border, 7);
    ASSERT_EQ(t->bodyRowCount(), 3);
    // Titles with the category not added, in title order.
    EXPECT_EQ(t->rows[1].cells[0].text, QStringLiteral("Star Wars"));
    EXPECT_EQ(t->rows[2].cells[0].text, QStringLiteral("The War of the Roses"));
    EXPECT_EQ(t->rows[3].cells[0].text, QStringLiteral("Warriors Way"));
    EXPECT_EQ(t->rows[3].cells[1].text, QStringLiteral("A1"));
    EXPECT_EQ(t->rows[0].cells[0].italic, true);
    EXPECT_EQ(t->rows[0].cells[0].bold, true);
    // Runs over row 0 as well: the heading row gets the same spacing as the body.
    for (const auto& r : t->rows) {
        EXPECT_EQ(r.spaceAbove, 10);
        EXPECT_EQ(r.spaceBelow, 10);
    }
    // The title carries the criteria in the heading form, wrapped in one more pair of apostrophes.
    EXPECT_EQ(engine.documentTitle(),
              QStringLiteral("Reelshelf - Custom Report - Criteria: '([Video Title] LIKE '*war*')'"));
    // The bar ends the first section of the footer, so this checks the whole section and not just
    // its beginning.
    EXPECT_TRUE(engine.footer().startsWith(QStringLiteral("Reelshelf - Custom Report|")));
    EXPECT_TRUE(progress.messages.contains(QStringLiteral("\r\n\r\nResolving data layout ...")));
    EXPECT_EQ(composer.recordCounter(), 3);

    // The first page as printed.
    const QString pdf = dir.file(QStringLiteral("custom.pdf"));
    // Goes through a real PDF because the checks above see only the document model, not whether
    // the text reaches the page.
    ASSERT_TRUE(engine.writePdf(pdf));
    const QString text = test::pdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Reelshelf - Custom Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Criteria: '([Video Title] LIKE '*war*')'")));
    EXPECT_TRUE(text.contains(QStringLiteral("Number of records included in this report: 3")));
}

TEST_F(Custom, NotesRowsSpanTheRestOrStayInASingleColumn)
{
    settings.includeNotes = true;
    // The OR join matters: "alien" matches by its notes and "Big" by its title, and no record
    // satisfies both. Sorting ignores case, otherwise "Big" would come before "alien".
    CustomDesign d = designOf({typed("Notes", "Contains", QStringLiteral("cut")),
                               typed("Video Title", "Equals", QStringLiteral("Big"))},
                              {false, true, true});
    d.fields = {true, true, false, true, false, false};
    compose(d);
    const ReportTable* t = bodyTable();
    ASSERT_NE(t, nullptr);
    // alien with its notes, Big without.
    ASSERT_EQ(t->bodyRowCount(), 3);
    EXPECT_EQ(t->rows[1].cells[0].text, QStringLiteral("alien"));
    // The first cell covers the record's own row and the notes row beneath it, so the notes row
    // still has a cell 0, but an empty one.
    EXPECT_EQ(t->rows[1].cells[0].rowSpan, 2);
    const TableRow& notes = t->rows[2];
    EXPECT_EQ(notes.cells[0].text, QString());
    EXPECT_EQ(notes.cells[1].text, QStringLiteral("Notes: director's cut"));
    // Three columns less the spanned first one leave two for the notes.
    EXPECT_EQ(notes.cells[1].colSpan, 2);
    EXPECT_EQ(notes.cells[1].align, CellAlign::Left);
    EXPECT_EQ(notes.cells[1].italic, true);
    // One point below the report font size of 10 set in the fixture.
    EXPECT_EQ(notes.cells[1].fontSize, 9.0);
    EXPECT_EQ(t->rows[3].cells[0].text, QStringLiteral("Big"));
    EXPECT_EQ(t->rows[3].cells[0].rowSpan, 1);

    // Only Media Type: one centred column; the notes stay in it without spans.
    d.fields = {false, false, false, true, false, false};
    compose(d);
    t = bodyTable();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->columnCount(), 1);
    EXPECT_EQ(t->columns[0].align, CellAlign::Center);
    // Widths are held in twips, 1440 to the inch, so .65in is 936.
    EXPECT_NEAR(t->columns[0].width, 0.65 * 1440, 0.01);
    ASSERT_EQ(t->bodyRowCount(), 3);
    EXPECT_EQ(t->rows[1].cells[0].text, QStringLiteral("DVD"));
    EXPECT_EQ(t->rows[1].cells[0].rowSpan, 1);
    EXPECT_EQ(t->rows[2].cells[0].text, QStringLiteral("Notes: director's cut"));
    EXPECT_EQ(t->rows[2].cells[0].colSpan, 1);
    // The notes cell sets its own alignment; without that it would take the centring of the Media
    // column.
    EXPECT_EQ(t->rows[2].cells[0].align, CellAlign::Left);
    EXPECT_EQ(t->rows[2].cells[0].italic, true);
}

// A record whose first chosen field starts "Notes:" stays an ordinary row.
TEST_F(Custom, ValuesLookingLikeNotesOrSeparatorsStayInTheirCells)
{
    test::TempFolder other;
    // Points the fixture at a second catalogue. Its values contain "|" and U+00A8, the same
    // characters that separate columns and end rows in the layout strings, so any step that joined
    // values and split them again would shift the cells.
    path = test::makeCatalogue(other, QStringLiteral("odd.mdb"),
                               {{"Notes: not a note", "A|B", "Drama", "DVD\u00A8", "1", "X", ""}});
    settings.dataFilePath = path;
    settings.includeNotes = true;
    CustomDesign d = designOf({typed("Video Title", "Starts with", QStringLiteral("Notes"))});
    compose(d);
    const ReportTable* t = bodyTable();
    ASSERT_NE(t, nullptr);
    // The record has empty notes, so no notes row follows even though notes are switched on.
    ASSERT_EQ(t->bodyRowCount(), 1);
    EXPECT_EQ(t->rows[1].cells[0].text, QStringLiteral("Notes: not a note"));
    EXPECT_EQ(t->rows[1].cells[0].rowSpan, 1);
    // An unset value means that the cell has no italic setting of its own. A row mistaken for
    // notes would have it set to true.
    EXPECT_FALSE(t->rows[1].cells[0].italic.has_value());
    EXPECT_EQ(t->rows[1].cells[1].text, QStringLiteral("A|B"));
    EXPECT_EQ(t->rows[1].cells[3].text, QStringLiteral("DVD\u00A8"));
    EXPECT_EQ(t->rows[1].cells[4].text, QStringLiteral("1"));
}

// The titles of the exported HTML, in order: the first cell of each body row of the last table.
QStringList htmlTitles(const QString& file)
{
    QFile f(file);
    // Returns a marker instead of an empty list, so a missing file shows up by name in the failed
    // comparison.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    const QString html = QString::fromUtf8(f.readAll());
    // Starts at the last table body to pass over any table in the heading block.
    const qsizetype body = html.lastIndexOf(QStringLiteral("<tbody>"));
    QStringList titles;
    if (body < 0)
        return titles;
    // Takes the shortest text up to the first closing tag, and wants a td directly after the tr,
    // so rows made of th cells do not count.
    static const QRegularExpression row(QStringLiteral("<tr[^>]*><td[^>]*>(.*?)</td>"));
    auto it = row.globalMatch(html.mid(body));
    while (it.hasNext()) {
        QString t = it.next().captured(1);
        // The ampersand is resolved last. Done first, "&amp;lt;" would turn into "&lt;" and then
        // wrongly into "<".
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        titles << t;
    }
    return titles;
}

// The stock sqlite3 tool's titles for a WHERE clause written by hand.
QStringList cliTitles(const QString& file, const QString& whereAndOrder)
{
    // Starts as a failure code, so the check below also fails if the tool never reports one.
    int code = -1;
    const QString out =
        test::runTool(QStringLiteral("sqlite3"),
                      {QStringLiteral("-readonly"), file,
                       QStringLiteral("SELECT \"Video Title\" FROM Recordings WHERE ") + whereAndOrder + u';'},
                      &code);
    EXPECT_EQ(code, 0) << whereAndOrder.toStdString();
    // The tool prints one title per line; skipping empty parts removes the piece after the final
    // line break.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

// In SQLite LIKE ignores the case of ASCII letters by default, whereas "=", "<" and ">" need
// COLLATE NOCASE to do so, which is why the clauses add it where letter case differs. "[" and "#"
// are ordinary characters in SQLite's LIKE, so those values need no escaping on this side.
TEST_F(Custom, TitlesAreThoseTheStockToolFindsForTheSameCriteria)
{
    struct Case {
        CustomDesign design;
        const char* where; // the same selection for the stock tool, with its order
    } cases[] = {
        {designOf({typed("Video Title", "Contains", QStringLiteral("war"))}),
         "\"Video Title\" LIKE '%war%' ORDER BY \"Video Title\""},
        {designOf(
             {typed("Video Title", "Contains", QStringLiteral("WAR")), picked("Media Type", QStringLiteral("DVD"))}),
         "\"Video Title\" LIKE '%war%' AND \"Media Type\" = 'dvd' COLLATE NOCASE ORDER BY \"Video Title\""},
        {designOf({typed("Star(s)", "Contains", QStringLiteral("o'hara")),
                   picked("Category Type", QStringLiteral("Children's"))},
                  {false, true, true}, "Star(s)"),
         "\"Star(s)\" LIKE '%o''hara%' OR \"Category Type\" = 'Children''s' ORDER BY \"Star(s)\""},
        {designOf({typed("Volume #", "Equal/greater than", QStringLiteral("10"))}, {true, true, true}, "Volume #"),
         "\"Volume #\" >= '10' ORDER BY \"Volume #\""},
        {designOf({typed("Volume #", "Less than", QStringLiteral("3")),
                   typed("Location", "Equals", QStringLiteral("d4"))},
                  {false, true, true}, "Location"),
         "(\"Volume #\" < '3' OR \"Location\" = 'D4' COLLATE NOCASE) ORDER BY \"Location\""},
        {designOf({typed("Video Title", "Starts with", QStringLiteral("star"))}),
         "\"Video Title\" LIKE 'star%' ORDER BY \"Video Title\""},
        {designOf({typed("Video Title", "Greater than", QStringLiteral("S")),
                   typed("Video Title", "Less than", QStringLiteral("u"))},
                  {true, true, true}, "Location"),
         "\"Video Title\" > 'S' COLLATE NOCASE AND \"Video Title\" < 'u' COLLATE NOCASE ORDER BY \"Location\""},
        {designOf({typed("Video Title", "Equal/less than", QStringLiteral("big")),
                   typed("Notes", "Contains", QStringLiteral("CUT"))},
                  {false, true, true}, "Category Type"),
         "(\"Video Title\" <= 'big' COLLATE NOCASE OR \"Notes\" LIKE '%cut%') ORDER BY \"Category Type\""},
        // Row 2 left empty: the complete row 3 after it does not count.
        {designOf({typed("Video Title", "Contains", QStringLiteral("a")), typed("", "", QString()),
                   picked("Media Type", QStringLiteral("VHS"))},
                  {true, true, true}, "Media Type"),
         "\"Video Title\" LIKE '%a%' ORDER BY \"Media Type\""},
        // Pattern characters typed into the value match themselves.
        {designOf({typed("Video Title", "Contains", QStringLiteral("[live]"))}),
         "\"Video Title\" LIKE '%[live]%' ORDER BY \"Video Title\""},
        {designOf({typed("Star(s)", "Starts with", QStringLiteral("#1"))}),
         "\"Star(s)\" LIKE '#1%' ORDER BY \"Video Title\""},
        {designOf({typed("Star(s)", "Equals", QStringLiteral("tom hanks"))}, {true, true, true}, "Volume #"),
         "\"Star(s)\" = 'tom hanks' COLLATE NOCASE ORDER BY \"Volume #\""},
        {designOf({typed("Notes", "Starts with", QStringLiteral("war"))}, {true, true, true}, "Star(s)"),
         "\"Notes\" LIKE 'war%' ORDER BY \"Star(s)\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case writes to its own file, so a failed export cannot be hidden by the output of
        // the case before it.
        const QString html = dir.file(QStringLiteral("check%1.html").arg(++n));
        compose(c.design, html);
        const QStringList expected = cliTitles(path, QString::fromUtf8(c.where));
        // Two empty lists would compare equal, so each clause must find at least one title for the
        // comparison to mean anything.
        EXPECT_FALSE(expected.isEmpty()) << c.where;
        EXPECT_EQ(htmlTitles(html), expected) << c.where;
    }
}

} // namespace
