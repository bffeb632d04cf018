/*
 * Tests searching, filtering, exporting and counting titles over a small catalogue file, without a
 * real window. The fixture's open() writes the catalogue into a temporary folder, records its hash
 * and points three data sources at it. The command objects work on those sources, take their input
 * from small fakes, and report through a recording host and a fake prompt, where the tests read
 * the results. One ProcessState is shared by the commands, the host and the grid, so a change made
 * by one is seen by the others. Tests that finish with expectFileUnchanged() also check that the
 * commands left the catalogue's bytes alone.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "browse/ExportCommands.h"
#include "browse/FilterCommands.h"
#include "browse/FilterStatement.h"
#include "browse/SearchCommands.h"
#include "browse/SearchControls.h"
#include "browse/SortLists.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// Keeps the search bar's state in public fields, so a test can set the input directly and
// afterwards read what the commands changed, such as a forced criterion or a filled pick list.
class FakeSearchControls final : public SearchControls {
public:
    QString searchField() const override { return field; }
    int searchFieldColumn() const override { return column; }
    void selectSearchField(const QString& f) override { field = f; }
    QString criterion() const override { return kCriteria.at(criterionAt); }
    int criterionIndex() const override { return criterionAt; }
    // An entry that is not in kCriteria gives index -1, which criterion() cannot look up, so tests
    // must spell an entry exactly as the list does.
    void selectCriterion(const QString& entry) override { criterionAt = int(kCriteria.indexOf(entry)); }
    // Filling the list drops the earlier pick, so a test has to set pickAt after fieldChanged(),
    // not before it.
    void fillPickList(const QStringList& entries) override { pick = entries, pickAt = -1; }
    // With no pick (-1) the result is an empty string and the list is not indexed.
    QString pickedType() const override { return pickAt < 0 ? QString() : pick.at(pickAt); }
    int pickIndex() const override { return pickAt; }
    void showPickList(bool shown) override { pickShown = shown; }
    QString searchText() const override { return text; }
    void setSearchText(const QString& t) override { text = t; }
    void focusSearchText() override { textFocused = true; }
    // The index is not checked and must be 0 to 2, the range of buttons.
    void setSearchButtonEnabled(int i, bool on) override { buttons[size_t(i)] = on; }
    bool searchButtonEnabled(int i) const override { return buttons[size_t(i)]; }

    // Sets up a whole search in one call. Leaving out the text clears what an earlier search left
    // behind, while the pick list and its position stay as they are.
    void use(const QString& f, int c, const QString& crit, const QString& t = QString())
    {
        field = f, column = c, text = t;
        selectCriterion(crit);
    }

    const QStringList kCriteria{QStringLiteral("Contains"),           QStringLiteral("Equals"),
                                QStringLiteral("Equal/greater than"), QStringLiteral("Equal/less than"),
                                QStringLiteral("Greater than"),       QStringLiteral("Less than"),
                                QStringLiteral("Starts with")};
    QString field = QStringLiteral("Video Title");
    int column = 0;
    int criterionAt = 0;
    QStringList pick;
    int pickAt = -1;
    bool pickShown = false;
    QString text;
    bool textFocused = false;
    std::array<bool, 3> buttons{};
};

class FakeGrid final : public GridCursor {
public:
    explicit FakeGrid(ProcessState& s, test::RecordingHost& h) : state(s), host(h) {}
    // The current row is held both by the host and by the state. Both are moved together so that
    // they agree when the next command runs, and the row is logged so a test can follow a chain of
    // finds.
    void showFoundRow(int row) override
    {
        host.gridRow = row;
        state.currentGridRow = row;
        shown << row;
    }
    // Found rows count from 1, so the grid has one row more than there are titles: five titles
    // give 6 rows, with the last title in row 5.
    int gridRowCount() const override { return state.recordCount + 1; }
    ProcessState& state;
    test::RecordingHost& host;
    QList<int> shown;
};

class FakeLists final : public SortLists {
public:
    std::optional<int> selectedSortCode() const override { return code; }
    // Accepts any text and always leaves code 1, which differs from the initial 2, so choosing a
    // sort field has a visible effect.
    bool selectSortField(const QString& text) override
    {
        sortText = text;
        code = 1;
        return true;
    }
    void setSortEnabled(bool) override {}
    int letterIndex() const override { return letter; }
    void selectLetter(int index) override { letter = index; }
    std::optional<int> code = 2;
    QString sortText;
    // Starts away from 0 so that the erase test can see the letter being reset.
    int letter = 5;
};

// Hashes the whole content, so a single changed byte shows even when the file's size stays the
// same.
QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(test::readFileBytes(path), QCryptographicHash::Sha256);
}

// A catalogue of a few titles and the browse pieces over it, with the window's roles recorded.
class BrowseToolsTest : public ::testing::Test {
protected:
    // Has to run before any command is used, since it sets the file, the sources and the counts
    // they depend on. The source may be a stored query name or a full SELECT statement, and it
    // decides the row order the tests expect.
    void open(const QList<test::TitleRow>& rows, const QString& source = QStringLiteral("TitleSort"))
    {
        state.currentFile = test::makeCatalogue(dir, QStringLiteral("tools.mdb"), rows);
        // Taken before a data source opens the file, so a write made merely by opening it would be
        // noticed as well.
        before = digest(state.currentFile);
        data1.setDatabaseName(state.currentFile);
        data1.setRecordSource(source);
        data1.refresh();
        for (DataSource* list : {&cats, &media})
            list->setDatabaseName(state.currentFile);
        cats.setRecordSource(QStringLiteral("Categories"));
        media.setRecordSource(QStringLiteral("Media"));
        cats.refresh();
        media.refresh();
        // The count covers what data1 shows, not the whole file: a source that selects two titles
        // gives 2.
        state.recordCount = data1.recordset()->recordCount();
        state.currentGridRow = 1;
        host.showView(BrowseView::allTitles(state.recordCount));
        // Set by hand rather than read from the file. The first entry holds an apostrophe on
        // purpose, for the search that picks it.
        state.categories = {QStringLiteral("Children's"), QStringLiteral("Drama")};
    }
    // Call this last: it releases the three sources and closes the workspace before hashing, so
    // that anything written on closing counts too. It finds the file through state.currentFile,
    // which must still name the catalogue.
    void expectFileUnchanged()
    {
        data1.release();
        cats.release();
        media.release();
        engine.closeDefaultWorkspace();
        EXPECT_EQ(digest(state.currentFile), before);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Message& m : fakes.prompt.messages)
            out << m.text;
        return out;
    }

    // Members are built in this order and destroyed in reverse. The folder comes first so that it
    // outlives the engine and sources that open a file in it, and the state, services and host
    // come before the commands that take them.
    test::TempFolder dir;
    ProcessState state;
    Engine engine;
    DataSource data1{engine}, cats{engine}, media{engine};
    test::FakeServices fakes;
    Services services = fakes.services();
    test::RecordingHost host{state};
    FakeSearchControls controls;
    FakeGrid grid{state, host};
    FakeLists lists;
    // What the filter dialog would return: a statement to run, or no value for Cancel.
    std::optional<QString> asked;
    // The host is passed more than once because it plays several of the window's roles; its record
    // therefore covers the calls made through each of them.
    SearchCommands search{state, services, data1, host, host, grid, controls};
    // The lambda reads asked when the filter command runs, not when the fixture is built, so a
    // test can change the answer between two filter calls.
    FilterCommands filter{state, services, data1, host, host, lists, host, [this] { return asked; }};
    ExportCommands exporter{state, services, data1, cats, media, host, host, host};
    QByteArray before;
};

// Fields run title, star, category, media type, volume, location. The rows carry the awkward
// cases: an apostrophe, asterisks, a missing category, volumes whose text order differs from their
// numeric order, and quotes beside non-ASCII letters. Tests name row numbers and counts, so adding
// or renaming a film shifts their expectations.
QList<test::TitleRow> films()
{
    return {
        {QStringLiteral("Star Wars"), QStringLiteral("Harrison Ford"), QStringLiteral("Drama"), QStringLiteral("DVD"),
         QStringLiteral("2"), QStringLiteral("Attic")},
        {QStringLiteral("Ocean's Eleven"), QStringLiteral("George Clooney"), QString(), QStringLiteral("DVD"),
         QStringLiteral("12"), QStringLiteral("Shelf")},
        {QStringLiteral("M*A*S*H"), QStringLiteral("Alan Alda"), QStringLiteral("Children's"), QStringLiteral("Tape"),
         QStringLiteral("20"), QStringLiteral("Attic")},
        {QStringLiteral("Witness"), QStringLiteral("Harrison Ford"), QStringLiteral("Drama"), QStringLiteral("DVD"),
         QStringLiteral("3"), QStringLiteral("Attic")},
        {QStringLiteral("War Games"), QStringLiteral("Matthew Broderick"), QStringLiteral("Drama"),
         QStringLiteral("Tape"), QStringLiteral("10"), QStringLiteral("Caf\u00e9 \"Le \u20ac\"")},
    };
}

// TitleSort order: M*A*S*H, Ocean's Eleven, Star Wars, War Games, Witness.

TEST_F(BrowseToolsTest, FindFirstAndNextWalkTheRowsAsShown)
{
    open(films());
    // The blanks around the value and its lower case are deliberate: the stored text must come out
    // trimmed and upper-cased as "FORD", and still match "Harrison Ford" in rows 3 and 5.
    controls.use(QStringLiteral("Star(s)"), 1, QStringLiteral("Contains"), QStringLiteral(" ford "));
    EXPECT_TRUE(search.SearchRecs(0));
    EXPECT_EQ(grid.shown.last(), 3);
    EXPECT_EQ(search.storedText(), "FORD");
    EXPECT_TRUE(search.SearchRecs(1));
    EXPECT_EQ(grid.shown.last(), 5);
    // Rows 3 and 5 are the only matches, so a third step fails. The wording differs from a first
    // search that finds nothing, which says "No records found".
    EXPECT_FALSE(search.SearchRecs(1));
    EXPECT_EQ(fakes.prompt.messages.last().text, "No more records found matching your current search criteria.");
    EXPECT_EQ(fakes.prompt.messages.last().title, "Not Found");
    // Positions count from 0 and grid rows from 1, so position 4 is row 5, the last match. A
    // failed search must not leave the recordset at its end.
    EXPECT_EQ(data1.recordset()->absolutePosition(), 4); // back on the current title

    // Volumes compare as text.
    const std::tuple<const char*, const char*, QList<int>> cases[] = {
        {"Contains", "2", {1, 2, 3}}, {"Greater than", "2", {1, 5}}, {"Less than", "2", {2, 4}},
        {"Equals", "2", {3}},         {"Starts with", "1", {2, 4}},
    };
    // In title order the volumes are 20, 12, 2, 10, 3. Greater than "2" gives rows 1 and 5 because
    // "20" and "3" sort after "2" as text, while "12" and "10" sort before it and form the Less
    // than result.
    for (const auto& [criterion, value, rows] : cases) {
        controls.use(QStringLiteral("Volume #"), 4, QString::fromUtf8(criterion), QString::fromUtf8(value));
        QList<int> found;
        // Argument 0 starts again from the first row, so a case does not depend on where the
        // previous one stopped; argument 1 continues after the current match.
        for (bool ok = search.SearchRecs(0); ok; ok = search.SearchRecs(1))
            found << grid.shown.last();
        EXPECT_EQ(found, rows) << criterion;
    }
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, SearchRefusalsAndEdges)
{
    open(films());
    // Blanks alone count as no text. The refusal gives a message and one beep, and puts the focus
    // back in the text box.
    controls.use(QStringLiteral("Video Title"), 0, QStringLiteral("Contains"), QStringLiteral("   "));
    EXPECT_FALSE(search.SearchRecs(0));
    EXPECT_EQ(fakes.prompt.messages.last().text, "No search criteria has been entered.");
    EXPECT_EQ(fakes.prompt.beeps, 1);
    EXPECT_TRUE(controls.textFocused);

    // Pasted text is refused as typed text is.
    EXPECT_FALSE(search.acceptSearchText(QStringLiteral("M*A*S*H")));
    EXPECT_EQ(fakes.prompt.messages.last().text, "The ' * ' character cannot be used in the search text.");
    // Percent and underscore are accepted because they have no special meaning in these patterns,
    // where the asterisk is the wildcard.
    EXPECT_TRUE(search.acceptSearchText(QStringLiteral("50% a_b")));

    // Equals is exact after upper-casing: a trailing blank in the cell does not match.
    controls.use(QStringLiteral("Video Title"), 0, QStringLiteral("Equals"), QStringLiteral("witness"));
    EXPECT_TRUE(search.SearchRecs(0));
    EXPECT_EQ(grid.shown.last(), 5);

    // A value of 10 000 characters finds nothing and says so.
    controls.use(QStringLiteral("Notes"), 6, QStringLiteral("Contains"), QString(10000, QLatin1Char('z')));
    EXPECT_FALSE(search.SearchRecs(0));
    EXPECT_EQ(fakes.prompt.messages.last().text, "No records found matching your current search criteria.");

    // A category with nothing picked looks for titles without one, with "Equals" forced.
    controls.use(QStringLiteral("Category Type"), 2, QStringLiteral("Contains"));
    // Filling the pick list leaves nothing picked, which sets up the search below for a title
    // without a category. That is Ocean's Eleven in row 2.
    search.fieldChanged();
    EXPECT_TRUE(controls.pickShown);
    EXPECT_EQ(controls.pick, state.categories);
    EXPECT_TRUE(search.SearchRecs(0));
    // The test asked for "Contains"; the search itself switched the control to "Equals".
    EXPECT_EQ(controls.criterion(), "Equals");
    EXPECT_EQ(grid.shown.last(), 2);
    // A picked entry holding an apostrophe.
    controls.pickAt = 0;
    // Entry 0 is "Children's", held by M*A*S*H in row 1. The apostrophe must not end the quoted
    // value early if the search builds a condition from it.
    EXPECT_TRUE(search.SearchRecs(0));
    EXPECT_EQ(grid.shown.last(), 1);
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, FilterAppliesCountsAndErases)
{
    open(films());
    asked = QStringLiteral("SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*WAR*') OR ([Star(s)] Like '*FORD*')) "
                           "ORDER BY [Video Title];");
    filter.mnuRecsFilterSet_Click();
    EXPECT_TRUE(state.filterInEffect);
    // The title condition matches Star Wars and War Games, the star condition Star Wars and
    // Witness. Joined by OR that makes 3, with Star Wars counted once. The upper-case patterns
    // match mixed-case cells, so the comparison ignores case.
    EXPECT_EQ(host.recordLabel, "Records matching filter: 3");
    EXPECT_EQ(state.recordCount, 3);
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(host.calls.contains("EnableMenus"));
    EXPECT_EQ(data1.recordset()->field(0).toString(), "Star Wars");

    // Erasing does more than restore the source: sort field, letter and sort code go back to their
    // defaults too, so the lists agree with the title order shown.
    filter.mnuRecsFilterErase_Click();
    EXPECT_FALSE(state.filterInEffect);
    EXPECT_EQ(data1.recordSource(), "TitleSort");
    EXPECT_EQ(host.recordLabel, "Records in file: 5");
    EXPECT_EQ(lists.sortText, "Video Title");
    EXPECT_EQ(lists.letter, 0);
    EXPECT_EQ(state.currentSortCode, 1);
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, FilterWithoutMatchesWarnsWithTheStatementAndShowsAllTitles)
{
    open(films());
    asked =
        QStringLiteral("SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*M[*]A[*]X*')) ORDER BY [Video Title];");
    filter.mnuRecsFilterSet_Click();
    // An ASSERT, since the next checks index the list and must not run on an empty one.
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Please note...");
    EXPECT_EQ(fakes.prompt.messages[0].text, "No records match the custom filter you entered:\r\n" + *asked
                                                 + "\r\n\r\nReturning to 'Show all records' view...");
    // The flag must be off again although a filter was tried; otherwise the window would go on
    // treating all titles as a filtered view.
    EXPECT_FALSE(state.filterInEffect);
    EXPECT_EQ(data1.recordSource(), "TitleSort");
    EXPECT_EQ(host.recordLabel, "Records in file: 5");

    // The escaped pattern finds the title holding the characters, and only it.
    fakes.prompt.messages.clear();
    // Brackets make the asterisk inside them a literal character, while the bare ones at both ends
    // still match any text.
    asked =
        QStringLiteral("SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*M[*]A[*]S*')) ORDER BY [Video Title];");
    filter.mnuRecsFilterSet_Click();
    EXPECT_EQ(host.recordLabel, "Records matching filter: 1");
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());

    // A value of 10 000 characters runs and finds nothing.
    filter.mnuRecsFilterErase_Click();
    fakes.prompt.messages.clear();
    // The statement comes from the same builder that turns filter lines into SQL, so the long
    // value passes through it as well as through the engine.
    FilterLines lines;
    lines[0].value = QString(10000, QLatin1Char('q'));
    asked = buildFilterStatement(lines, false);
    filter.mnuRecsFilterSet_Click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_TRUE(fakes.prompt.messages[0].text.contains(*asked));
    EXPECT_FALSE(state.filterInEffect);
    EXPECT_EQ(host.recordLabel, "Records in file: 5");

    // Cancel changes nothing.
    asked.reset();
    // With no statement to run, the view must keep the full count left by the failed filter above.
    host.calls.clear();
    filter.mnuRecsFilterSet_Click();
    EXPECT_EQ(host.recordLabel, "Records in file: 5");
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, FilterNeedsTwoTitles)
{
    open({{QStringLiteral("Alone")}});
    // This is not valid SQL on purpose: if the check for two titles did not come first, the text
    // would reach the engine and the expected message would not be the result.
    asked = QStringLiteral("never asked");
    filter.mnuRecsFilterSet_Click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].text, "There are not enough records in this file to filter.");
    EXPECT_EQ(fakes.prompt.messages[0].title, "Unable to proceed...");
    EXPECT_EQ(data1.recordSource(), "TitleSort");
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, ExportWritesTheGridAsShownInUtf8WithCrLf)
{
    // VolumeSort orders volumes as text, giving 10, 12, 2, 20, 3. The file must follow this order,
    // which shows that the export writes the rows as displayed and not by title.
    open(films(), QStringLiteral("VolumeSort"));
    // Given without an extension, so the export has to add ".txt" itself.
    fakes.files.answer(dir.file(QStringLiteral("out")));
    exporter.mnuToolsExport_Click();
    // Each cell is quoted, an empty one becomes a pair of quotes, and a quote inside a cell is
    // doubled. The accented letter takes two bytes and the euro sign three, with no byte order
    // mark in front. A hex escape swallows any hex digits after it, so keep a non-hex character
    // behind each one when editing this text.
    const QByteArray expected =
        "\"Title\",\"Star(s)\",\"Category Type\",\"Media Type\",\"Vol#\",\"Location\"\r\n"
        "\"War Games\",\"Matthew Broderick\",\"Drama\",\"Tape\",\"10\",\"Caf\xc3\xa9 \"\"Le \xe2\x82\xac\"\"\"\r\n"
        "\"Ocean's Eleven\",\"George Clooney\",\"\",\"DVD\",\"12\",\"Shelf\"\r\n"
        "\"Star Wars\",\"Harrison Ford\",\"Drama\",\"DVD\",\"2\",\"Attic\"\r\n"
        "\"M*A*S*H\",\"Alan Alda\",\"Children's\",\"Tape\",\"20\",\"Attic\"\r\n"
        "\"Witness\",\"Harrison Ford\",\"Drama\",\"DVD\",\"3\",\"Attic\"\r\n";
    EXPECT_EQ(test::readFileBytes(dir.file(QStringLiteral("out.txt"))), expected);
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "File export complete!");
    EXPECT_TRUE(fakes.prompt.messages[0].text.contains(QDir::toNativeSeparators(dir.file(QStringLiteral("out.txt")))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // the catalogue and the export, nothing beside
    EXPECT_TRUE(host.calls.contains("focusGrid"));

    // Python's csv module reads the same rows back.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Python is required here: its absence fails the test, unlike the LibreOffice test, which
    // skips.
    ASSERT_FALSE(python.isEmpty());
    QProcess py;
    // Opening with an empty newline setting leaves the line ends to the csv module, and
    // ensure_ascii=False keeps the accents as characters, so the output can be compared with
    // readable text.
    py.start(python, {QStringLiteral("-c"),
                      QStringLiteral("import csv,sys,json\n"
                                     "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline='')))\n"
                                     "print(json.dumps(rows,ensure_ascii=False))"),
                      dir.file(QStringLiteral("out.txt"))});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(
        QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
        QString::fromUtf8(
            "[[\"Title\", \"Star(s)\", \"Category Type\", \"Media Type\", \"Vol#\", \"Location\"], "
            "[\"War Games\", \"Matthew Broderick\", \"Drama\", \"Tape\", \"10\", \"Caf\u00e9 \\\"Le \u20ac\\\"\"], "
            "[\"Ocean's Eleven\", \"George Clooney\", \"\", \"DVD\", \"12\", \"Shelf\"], "
            "[\"Star Wars\", \"Harrison Ford\", \"Drama\", \"DVD\", \"2\", \"Attic\"], "
            "[\"M*A*S*H\", \"Alan Alda\", \"Children's\", \"Tape\", \"20\", \"Attic\"], "
            "[\"Witness\", \"Harrison Ford\", \"Drama\", \"DVD\", \"3\", \"Attic\"]]"));
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, ExportOpensInLibreOfficeCalcWithSixColumnsAndAccents)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    open(films());
    fakes.files.answer(dir.file(QStringLiteral("calc.txt")));
    exporter.ExportGrid();
    // Through Calc and back out as CSV: the same cells (Calc writes numbers without quotes).
    const QString out = dir.file(QStringLiteral("lo"));
    QProcess lo;
    // The profile lives in the temporary folder, so the run neither touches the user's own
    // settings nor depends on them. Import and export filters begin with the same options, so the
    // text is read and written in the same form.
    lo.start(soffice,
             {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
              QStringLiteral("--headless"), QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1"),
              QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true"),
              QStringLiteral("--outdir"), out, dir.file(QStringLiteral("calc.txt"))});
    // Allows two minutes, since a first start with a new profile can be slow.
    ASSERT_TRUE(lo.waitForFinished(120000));
    const QByteArray back = test::readFileBytes(out + QStringLiteral("/calc.csv"));
    ASSERT_FALSE(back.isEmpty()) << lo.readAllStandardError().constData();
    const QList<QByteArray> lines = back.trimmed().split('\n');
    // One heading and five titles. A cell split over two lines would change the count.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].trimmed(), "\"Title\",\"Star(s)\",\"Category Type\",\"Media Type\",\"Vol#\",\"Location\"");
    // Index 0 is the heading, so index 4 is the fourth title in title order. Its volume comes back
    // as a bare 10 because Calc read it as a number; trimming drops any carriage return left by
    // the split.
    EXPECT_EQ(lines[4].trimmed(), "\"War Games\",\"Matthew Broderick\",\"Drama\",\"Tape\",10,"
                                  "\"Caf\xc3\xa9 \"\"Le \xe2\x82\xac\"\"\"");
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, ExportNamesAndFailures)
{
    open({});
    // The blank grid: asked first from the toolbar; No stops.
    fakes.prompt.answer(MsgAnswer::No);
    // The toolbar route asks before exporting a blank grid, whereas ExportGrid(), called directly
    // below, goes straight to the file dialog. After No, no file name may be requested.
    exporter.exportButton_Click();
    EXPECT_EQ(fakes.prompt.messages.last().title, "Please confirm action...");
    EXPECT_TRUE(fakes.files.requests.isEmpty());

    // A wrong extension is refused and the dialog comes again; the heading and one empty line.
    fakes.prompt.messages.clear();
    fakes.files.answer(dir.file(QStringLiteral("movies.csv")));
    // Answers are used in order: the first request gets the refused ".csv" name, the second this
    // one. Its trailing dot is completed to "movies.txt", not "movies..txt".
    fakes.files.answer(dir.file(QStringLiteral("movies.")));
    exporter.ExportGrid();
    ASSERT_EQ(fakes.files.requests.size(), 2);
    EXPECT_EQ(fakes.files.requests[0].title, "Export values to File");
    // The suggested name is the catalogue's own, tools.mdb, with its extension replaced.
    EXPECT_EQ(fakes.files.requests[0].fileName, "tools.txt");
    EXPECT_EQ(fakes.files.requests[0].filters, QStringList{"Text Files (*.txt)"});
    EXPECT_EQ(fakes.prompt.messages[0].title, "ILLEGAL FILE NAME");
    EXPECT_EQ(fakes.prompt.beeps, 1);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("movies.csv"))));
    EXPECT_EQ(test::readFileBytes(dir.file(QStringLiteral("movies.txt"))),
              "\"Title\",\"Star(s)\",\"Category Type\",\"Media Type\",\"Vol#\",\"Location\"\r\n"
              "\"\",\"\",\"\",\"\",\"\",\"\"\r\n");

    // ".txt" added to a name whose file exists: asked again; No goes back to the dialog.
    fakes.prompt.messages.clear();
    dir.write(QStringLiteral("keep.txt"), "precious");
    fakes.prompt.answer(MsgAnswer::No);
    fakes.files.answer(dir.file(QStringLiteral("keep")));
    // After No the dialog opens again, and no value means Cancel, which ends the export with the
    // old file intact.
    fakes.files.answer(std::nullopt);
    exporter.ExportGrid();
    EXPECT_EQ(fakes.prompt.messages[0].text,
              dir.file(QStringLiteral("keep.txt")) + " already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(dir.read(QStringLiteral("keep.txt")), "precious");

    // A name that is a folder: a clear message and no file.
    fakes.prompt.messages.clear();
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    fakes.files.answer(dir.file(QStringLiteral("folder.txt")));
    exporter.ExportGrid();
    // A single message shows that the folder leads straight to the error, without a question about
    // replacing it.
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Error During File Export");
    EXPECT_TRUE(fakes.prompt.messages[0].text.startsWith(QStringLiteral("75: Path/File access error")));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("folder.txt"))).isDir());
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, ExportIntoAReadOnlyFolderLeavesNoFile)
{
    open(films());
    const QString locked = dir.file(QStringLiteral("locked"));
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    // The folder can still be entered and listed, but nothing can be created in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Some users, such as root, can write regardless of permissions, which would make the test
    // meaningless. Write access is restored before skipping so the temporary folder can be
    // removed.
    if (QFileInfo(locked).isWritable()) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions do not hold for this user";
    }
    fakes.files.answer(locked + QStringLiteral("/out.txt"));
    exporter.ExportGrid();
    // Restored before the checks, because a failed ASSERT leaves the test at once and would leave
    // a locked folder behind.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Error During File Export");
    EXPECT_TRUE(fakes.prompt.messages[0].text.startsWith(QStringLiteral("75: Path/File access error")));
    // Hidden entries aside, this lists folders as well as files, so a partly written export or
    // helper file would show.
    EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    expectFileUnchanged();
}

TEST_F(BrowseToolsTest, StatisticsCountTheWholeFileAndLeaveTheViewAlone)
{
    // Only War Games and Witness start with W, so the view holds 2 titles while the statistics
    // must still report 5.
    open(films(), QStringLiteral("Select * From Recordings Where [Video Title] Like 'W*' ORDER BY [Video Title];"));
    host.showView(BrowseView::titleLetter(24, 2));
    // Position 1 is the second title, not the default first one, so a move made while counting
    // would be noticed.
    data1.recordset()->setAbsolutePosition(1);
    exporter.mnuToolsStats_Click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    const Message& m = fakes.prompt.messages[0];
    EXPECT_EQ(m.title, "Statistics for " + state.currentFile + "...");
    EXPECT_EQ(m.icon, MsgIcon::Information);
    // The title count is written out because open() got five rows; the other two are read from the
    // fixture's own sources, since the catalogue builder decides what those tables hold.
    EXPECT_EQ(m.text,
              QStringLiteral("Total records in each table:\r\n\r\n        Video Titles:\t5\r\nCategory Types:\t%1\r\n"
                             "      Media Types:\t%2\r\n")
                  .arg(cats.recordset()->recordCount())
                  .arg(media.recordset()->recordCount()));
    EXPECT_EQ(host.recordLabel, "Records displayed: 2");
    EXPECT_EQ(data1.recordset()->absolutePosition(), 1);
    EXPECT_FALSE(state.busy);

    // No file: a beep only.
    state.currentFile.clear();
    // The earlier message was not cleared, so a count that stays at 1 means nothing new was shown.
    // With currentFile empty, this test cannot finish with expectFileUnchanged().
    exporter.mnuToolsStats_Click();
    EXPECT_EQ(fakes.prompt.beeps, 1);
    EXPECT_EQ(fakes.prompt.messages.size(), 1);
}

} // namespace
