/*
 * Checks the text rules behind filtering, searching and exporting as plain functions, with no
 * window or data file. Dialog values go in and statements, match results, file names, CSV bytes or
 * message boxes come out, mostly compared character by character. Filter patterns are also run
 * through the Jet LIKE matcher, so the escaping is tested by its effect as well as by its
 * spelling.
 */
#include "browse/BrowseMessages.h"
#include "browse/ExportRules.h"
#include "browse/FilterStatement.h"
#include "browse/SearchRules.h"
#include "engine/JetDialect.h"

#include <gtest/gtest.h>

using namespace rs;

namespace {

FilterLines linesOf(std::initializer_list<std::pair<int, QString>> values)
{
    FilterLines lines;
    lines[2].fullWord = lines[3].fullWord = lines[4].fullWord = true;
    for (const auto& [line, value] : values)
        lines[static_cast<size_t>(line)].value = value;
    return lines;
}

TEST(FilterStatement, BuildsTheStatementOfTheDialogLines)
{
    struct Case {
        FilterLines lines;
        bool allTrue;
        const char* statement;
    };
    // The same title value as in the first case, but matched whole: Like '*WAR*' turns into =
    // 'WAR'.
    FilterLines fullTitle = linesOf({{0, QStringLiteral("war")}});
    fullTitle[0].fullWord = true;
    // Blank lines drop out, and the flag chooses AND or OR between the rest. Typed text is
    // upper-cased, and " attic " also loses its outer spaces, while category and media values keep
    // their case. An apostrophe is doubled so it cannot end the literal. If every line is blank,
    // the result is an empty string rather than a statement without conditions.
    const Case cases[] = {
        {linesOf({{0, QStringLiteral("war")}, {1, QStringLiteral("ford")}}), false,
         "SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*WAR*') OR ([Star(s)] Like '*FORD*')) ORDER BY [Video "
         "Title];"},
        {linesOf({{0, QStringLiteral("war")}, {1, QStringLiteral("ford")}}), true,
         "SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*WAR*') AND ([Star(s)] Like '*FORD*')) ORDER BY [Video "
         "Title];"},
        {fullTitle, false, "SELECT * FROM RECORDINGS WHERE (([Video Title] = 'WAR')) ORDER BY [Video Title];"},
        {linesOf({{2, QStringLiteral("Drama")}, {3, QStringLiteral("DVD")}, {5, QStringLiteral(" attic ")}}), true,
         "SELECT * FROM RECORDINGS WHERE ([Category Type] = 'Drama' AND [Media Type] = 'DVD' AND ([Location] Like "
         "'*ATTIC*')) ORDER BY [Video Title];"},
        {linesOf({{4, QStringLiteral("12")}}), false,
         "SELECT * FROM RECORDINGS WHERE (([Volume #] = '12')) ORDER BY [Video Title];"},
        {linesOf({{0, QStringLiteral("Ocean's")}, {2, QStringLiteral("Children's")}}), false,
         "SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*OCEAN''S*') OR [Category Type] = 'Children''s') ORDER "
         "BY [Video Title];"},
        // Pattern characters typed by the user match themselves.
        {linesOf({{0, QStringLiteral("m*a*s*h #4 [?]")}}), false,
         "SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*M[*]A[*]S[*]H [#]4 [[][?]]*')) ORDER BY [Video "
         "Title];"},
        {linesOf({{0, QStringLiteral("   ")}, {2, QString()}}), false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildFilterStatement(c.lines, c.allTrue), QString::fromUtf8(c.statement));
}

TEST(FilterStatement, EscapedValuesMatchOnlyThemselvesInTheDialect)
{
    // Most of the false rows would match if the typed text went in unescaped: "*" would match
    // nothing at all in MASH, "?" any character in Who, "#" a digit in Number 11, and "[A]" the
    // plain A. The "%" and "_" rows show that these two are ordinary characters in this dialect.
    const struct {
        const char* typed;
        const char* text;
        bool match;
    } cases[] = {
        {"M*A*S*H", "M*A*S*H", true}, {"M*A*S*H", "MASH", false},    {"M*A*S*H", "MxAxSxH", false},
        {"?", "Who?", true},          {"?", "Who", false},           {"#1", "Number #1", true},
        {"#1", "Number 11", false},   {"[A]", "The [A] Team", true}, {"[A]", "The A Team", false},
        {"]", "x]y", true},           {"!", "Airplane!", true},      {"50%", "50% off", true},
        {"50%", "500 off", false},    {"a_b", "axb", false},
    };
    for (const auto& c : cases) {
        // The pattern is put together as for a partial match: upper-cased, escaped, then wrapped
        // in stars. The stars have to be added after escaping, or they would be escaped too.
        const QString pattern = QLatin1Char('*') + likeLiteral(QString::fromUtf8(c.typed).toUpper()) + QLatin1Char('*');
        EXPECT_EQ(jet::like(pattern, QString::fromUtf8(c.text)), c.match) << c.typed << " in " << c.text;
    }
}

TEST(FilterStatement, AVeryLongValueStaysOneLiteral)
{
    // The value ends in an apostrophe and a star. They come out as '' and [*], followed by the
    // pattern's own star and the closing quote, so the end of the literal stays where it belongs
    // after 10,000 characters.
    const QString value(10000, QLatin1Char('x'));
    const QString statement = buildFilterStatement(linesOf({{0, value + QStringLiteral("'*")}}), false);
    EXPECT_TRUE(statement.startsWith(QStringLiteral("SELECT * FROM RECORDINGS WHERE (([Video Title] Like '*XXX")));
    EXPECT_TRUE(statement.endsWith(QStringLiteral("X''[*]*')) ORDER BY [Video Title];")));
}

TEST(SearchRules, RefusesEachOfTheEightCharactersWithItsOwnText)
{
    const std::pair<char, const char*> cases[] = {
        {'\'', "The single quote (or apostrophe) character cannot be used in the search text."},
        {'"', "The double-quote character cannot be used in the search text."},
        {'*', "The ' * ' character cannot be used in the search text."},
        {'?', "The ' ? ' character cannot be used in the search text."},
        {'#', "The ' # ' character cannot be used in the search text."},
        {'[', "The ' [ ' character cannot be used in the search text."},
        {']', "The ' ] ' character cannot be used in the search text."},
        {'!', "The ' ! ' character cannot be used in the search text."},
    };
    for (const auto& [key, text] : cases) {
        // The character sits in the middle of the text, so a check of the first or last character
        // alone would not pass.
        const QString typed = QStringLiteral("star ") + QLatin1Char(key) + QStringLiteral(" wars");
        const QChar refused = refusedSearchCharacter(typed);
        EXPECT_EQ(refused, QLatin1Char(key));
        const Message m = msg::refusedSearchCharacter(refused);
        EXPECT_EQ(m.title, "Please note...");
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.text, QString::fromUtf8(text));
    }
    // A null QChar means nothing was refused. "%", "_", "&" and the comma are allowed.
    EXPECT_TRUE(refusedSearchCharacter(QStringLiteral("50% off, a_b & c")).isNull());
}

TEST(SearchRules, TestsUpperCasedCellsByCriterion)
{
    using C = SearchCriterion;
    // Cells are compared as text, not as numbers: "10" is not greater than "2" because '1' comes
    // before '2', and for the same reason it is less than "9". Equals counts a trailing space as a
    // difference. In the last row the stars are plain characters, so "*A*" is found inside
    // M*A*S*H.
    const struct {
        const char* cell;
        C criterion;
        const char* text;
        bool match;
    } cases[] = {
        {"12", C::Contains, "2", true},
        {"20", C::Contains, "2", true},
        {"13", C::Contains, "2", false},
        {"3", C::Greater, "2", true},
        {"30", C::Greater, "2", true},
        {"10", C::Greater, "2", false},
        {"2", C::EqualOrGreater, "2", true},
        {"2", C::EqualOrLess, "2", true},
        {"10", C::Less, "9", true},
        {"STAR WARS", C::Equals, "STAR WARS", true},
        {"STAR WARS ", C::Equals, "STAR WARS", false},
        {"STAR WARS", C::StartsWith, "STAR", true},
        {"THE STAR", C::StartsWith, "STAR", false},
        {"M*A*S*H", C::Contains, "*A*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchCellMatches(QString::fromUtf8(c.cell), c.criterion, QString::fromUtf8(c.text)), c.match)
            << c.cell << " / " << c.text;
    EXPECT_EQ(searchCriterionNamed(QStringLiteral("Starts with")), C::StartsWith);
    // The search text gets the same escaping as a filter value: the apostrophe is doubled and the
    // star put in brackets. IFNULL turns a missing title into an empty string, so the comparison
    // does not yield null.
    EXPECT_EQ(searchFindCriteria(QStringLiteral("Video Title"), C::Contains, QStringLiteral("O'K*")),
              "IFNULL([Video Title], '') Like '*O''K[*]*'");
    // An empty string tells the caller that there is no criteria text for this search.
    EXPECT_TRUE(searchFindCriteria(QStringLiteral("Volume #"), C::Greater, QStringLiteral("2")).isEmpty());
}

TEST(ExportRules, CompletesAndChecksTheFileName)
{
    // A name without an extension, or one ending in a bare dot, gets ".txt". An extension that is
    // already there is kept, so ".csv" comes back unchanged and is then refused, while ".TxT"
    // passes because case is ignored.
    const struct {
        const char* chosen;
        const char* written;
        bool accepted;
    } cases[] = {
        {"/data/movies", "/data/movies.txt", true},
        {"/data/movies.", "/data/movies.txt", true},
        {"/data/movies.TxT", "/data/movies.TxT", true},
        {"/data/movies.csv", "/data/movies.csv", false},
        {"/data/my.videos/list", "/data/my.videos/list", false},
    };
    for (const auto& c : cases) {
        const QString written = completedExportName(QString::fromUtf8(c.chosen));
        EXPECT_EQ(written, QString::fromUtf8(c.written));
        EXPECT_EQ(hasTxtExtension(written), c.accepted) << c.chosen;
    }
    // The name is cut at the null character before the extension is added, so "junk" is gone and
    // "/d/a" becomes "/d/a.txt".
    EXPECT_EQ(completedExportName(QStringLiteral("/d/a") + QChar(0) + QStringLiteral("junk")), "/d/a.txt");
    EXPECT_EQ(defaultExportName(QStringLiteral("/home/me/Movies.mdb")), "/home/me/Movies.txt");
    // A data file name without an extension gives the pattern "*.txt" instead of a proposed name.
    EXPECT_EQ(defaultExportName(QStringLiteral("/home/me/Movies")), "*.txt");
}

TEST(ExportRules, WritesQuotedValuesWithDoubledQuotesAndCrLf)
{
    EXPECT_EQ(csvLine(exportHeadings()),
              QByteArray("\"Title\",\"Star(s)\",\"Category Type\",\"Media Type\",\"Vol#\",\"Location\"\r\n"));
    // Each value is quoted, numbers and empty ones included, so a comma or line break inside a
    // value does not split the record. A quote inside a value is doubled. The bytes are UTF-8: the
    // accented e becomes c3 a9 and the euro sign e2 82 ac.
    EXPECT_EQ(csvLine({QStringLiteral("The \"Best\" Years"), QString(), QStringLiteral("Caf\u00e9 \u20ac"),
                       QStringLiteral("a\r\nb"), QStringLiteral("7"), QStringLiteral("x,y")}),
              QByteArray("\"The \"\"Best\"\" Years\",\"\",\"Caf\xc3\xa9 \xe2\x82\xac\",\"a\r\nb\",\"7\",\"x,y\"\r\n"));
}

TEST(BrowseMessages, ExactTextsOfTheToolsBoxes)
{
    // The flag says whether an earlier match was found, and it changes the wording from "No
    // records" to "No more records".
    const Message none = msg::searchNotFound(false), more = msg::searchNotFound(true);
    EXPECT_EQ(none.text, "No records found matching your current search criteria.");
    EXPECT_EQ(more.text, "No more records found matching your current search criteria.");
    EXPECT_EQ(more.title, "Not Found");
    const Message blank = msg::noSearchCriteria();
    EXPECT_EQ(blank.icon, MsgIcon::Warning);
    EXPECT_EQ(blank.title, "Unable to proceed...");
    EXPECT_EQ(blank.text, "No search criteria has been entered.");
    EXPECT_EQ(msg::notEnoughRecordsToFilter().text, "There are not enough records in this file to filter.");
    EXPECT_EQ(msg::noFilterConditionsCurrentlySet().text, "There are no filter conditions currently set.");
    EXPECT_EQ(msg::noFilterConditionsCurrentlySet().icon, MsgIcon::Information);
    EXPECT_EQ(msg::noFilterConditionsSet().text, "There are no filter conditions set.");
    EXPECT_EQ(msg::noFilterConditionsSet().icon, MsgIcon::Warning);
    // The argument, here just "S", is shown on its own line between the two sentences.
    const Message nomatch = msg::noRecordsMatchFilter(QStringLiteral("S"));
    EXPECT_EQ(nomatch.title, "Please note...");
    EXPECT_EQ(nomatch.text,
              "No records match the custom filter you entered:\r\nS\r\n\r\nReturning to 'Show all records' view...");
    const Message blankGrid = msg::confirmBlankGridExport();
    EXPECT_EQ(blankGrid.title, "Please confirm action...");
    // This box asks a question, so it needs Yes and No, unlike the export error further down,
    // which has just Ok.
    EXPECT_EQ(blankGrid.buttons, MsgButtons::YesNo);
    EXPECT_EQ(blankGrid.text, "There are no records currently displayed in the grid ... \r\n\r\n"
                              "Do you really want to export the blank grid?");
    EXPECT_EQ(msg::illegalExportName().title, "ILLEGAL FILE NAME");
    EXPECT_EQ(msg::illegalExportName().text, "Files should be saved with the '.TXT' extension.");
    const Message done = msg::exportComplete(QStringLiteral("/x/a.txt"));
    EXPECT_EQ(done.title, "File export complete!");
    EXPECT_EQ(done.text, "The 'Browse Records' data has been exported to the file:\r\n/x/a.txt\r\n\r\n"
                         "This comma-delimited file (sometimes called a CSV - comma separated values - file) "
                         "can be opened by or imported into a spreadsheet, word processor, or other applications.  "
                         "[The first row of the file contains the field names to be used as 'column headers.']");
    // Number and text are joined as "number: text".
    const Message failed = msg::exportFailed(75, QStringLiteral("Path/File access error"));
    EXPECT_EQ(failed.title, "Error During File Export");
    EXPECT_EQ(failed.text, "75: Path/File access error");
    EXPECT_EQ(failed.buttons, MsgButtons::Ok);
    // The counts go in as titles, categories, media types. Three different numbers are used so
    // that a swapped pair would show up.
    const Message stats = msg::fileStatistics(QStringLiteral("/x/m.mdb"), 3, 12, 5);
    EXPECT_EQ(stats.title, "Statistics for /x/m.mdb...");
    EXPECT_EQ(stats.text, "Total records in each table:\r\n\r\n        Video Titles:\t3\r\nCategory Types:\t12\r\n"
                          "      Media Types:\t5\r\n");
}

} // namespace
