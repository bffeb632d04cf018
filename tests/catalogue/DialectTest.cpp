/*
 * Checks how the engine matches, compares and sorts text, both by calling jet::like and
 * jet::compareText directly and by running queries on small catalogues. The direct tests walk
 * tables of text pairs with the expected result. The query tests build a catalogue from a list of
 * titles, open a statement on it and compare the titles that come back, order included, with a
 * list separated by bars. The two routes support each other: a rule pinned on a function, such as
 * accents sorting beside their base letter, shows again in the rows a query returns.
 */
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/JetDialect.h"

#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// The other columns get the same values in each row, so the title is what tells the rows apart
// when a query selects or sorts.
QList<TitleRow> titles(const QStringList& names)
{
    QList<TitleRow> rows;
    for (const QString& n : names)
        rows.append({n, QStringLiteral("Star"), QStringLiteral("Drama"), QStringLiteral("DVD"), QStringLiteral("1"),
                     QStringLiteral("Shelf"), QString()});
    return rows;
}

// Empty parts are dropped, so an expected list of "" becomes an empty list and stands for a query
// that returns no rows.
QStringList split(const char* list) { return QString::fromUtf8(list).split(QLatin1Char('|'), Qt::SkipEmptyParts); }

// One title per initial: digits, plain and accented capitals, small letters and marks.
const char* const LetterTitles =
    "2001: A Space Odyssey|9 to 5|Alien|amélie|Àlbum|Ánimas|Âme|Ãnd|Äpfel|ärger|Batman|bambi|Casablanca|Çava|"
    "Dune|Eclair|Éclair|ève|Êtes|Ëlan|Fargo|Gandhi|Heat|Ikiru|Île|ïvory|Jaws|Kes|Laura|Mad Max|Network|Ñandú|ñu|"
    "Oldboy|Ödipus|òpera|Psycho|Quiz Show|Rocky|Seven|sabrina|Šarlatán|šum|Titanic|Up|Über|ùltimo|Vertigo|"
    "Wall-E|X-Men|Yojimbo|Ýr|ÿes|Ÿvonne|Zulu|Æon Flux|Åsa|Østre|ørken|(500) Days of Summer|'Til Death";

// Accented letters are selected with their base letter, but Æ, Ø and Å go with Z in the last
// criterion. Selecting and sorting differ there: Åsa is picked together with Zulu yet sorts among
// the A titles, hence Æon Flux, Åsa, ørken, Østre, Zulu. The two titles that start with a mark
// match no criterion and appear in the full list alone.
TEST(TitleLetterView, EachCriterionSelectsExactlyItsTitlesInTitleOrder)
{
    // Declared ahead of the engine and the sources, so it is destroyed after them.
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Letters.mdb"), titles(split(LetterTitles)));
    Engine engine;
    const struct {
        const char* criterion;
        const char* expected;
    } cases[] = {
        {"[Video Title] Like '[0123456789]*'", "2001: A Space Odyssey|9 to 5"},
        {"[Video Title] Like '[AÀÁÂÃÄ]*'", "Àlbum|Alien|Âme|amélie|Ãnd|Ánimas|Äpfel|ärger"},
        {"[Video Title] Like 'B*'", "bambi|Batman"},
        {"[Video Title] Like '[CÇ]*'", "Casablanca|Çava"},
        {"[Video Title] Like 'D*'", "Dune"},
        {"[Video Title] Like '[EÈÉÊË]*'", "Eclair|Éclair|Ëlan|Êtes|ève"},
        {"[Video Title] Like 'F*'", "Fargo"},
        {"[Video Title] Like 'G*'", "Gandhi"},
        {"[Video Title] Like 'H*'", "Heat"},
        {"[Video Title] Like '[IÌÍÎÏ]*'", "Ikiru|Île|ïvory"},
        {"[Video Title] Like 'J*'", "Jaws"},
        {"[Video Title] Like 'K*'", "Kes"},
        {"[Video Title] Like 'L*'", "Laura"},
        {"[Video Title] Like 'M*'", "Mad Max"},
        {"[Video Title] Like '[NÑ]*'", "Ñandú|Network|ñu"},
        {"[Video Title] Like '[OÒÓÔÕÖ]*'", "Ödipus|Oldboy|òpera"},
        {"[Video Title] Like 'P*'", "Psycho"},
        {"[Video Title] Like 'Q*'", "Quiz Show"},
        {"[Video Title] Like 'R*'", "Rocky"},
        {"[Video Title] Like '[SŠ]*'", "sabrina|Šarlatán|Seven|šum"},
        {"[Video Title] Like 'T*'", "Titanic"},
        {"[Video Title] Like '[UÙÚÛÜ]*'", "Über|ùltimo|Up"},
        {"[Video Title] Like 'V*'", "Vertigo"},
        {"[Video Title] Like 'W*'", "Wall-E"},
        {"[Video Title] Like 'X*'", "X-Men"},
        {"[Video Title] Like '[YÝÿ]*'", "ÿes|Yojimbo|Ýr|Ÿvonne"},
        {" [Video Title] Like '[ZÆØÅ]*'", "Æon Flux|Åsa|ørken|Østre|Zulu"},
    };
    for (const auto& c : cases) {
        // The last criterion begins with a blank, which puts two blanks after Where; the statement
        // must parse all the same.
        const QString statement = QStringLiteral("Select * From Recordings Where ") + QString::fromUtf8(c.criterion)
                                  + QStringLiteral(" ORDER BY [Video Title];");
        auto ds = openSource(engine, path, statement);
        // List equality covers the order too, so the right titles in the wrong order fail as well.
        EXPECT_EQ(walkField(*ds->recordset(), 0), split(c.expected)) << c.criterion;
    }
    // "Show All": every title through TitleSort, marks first, then digits, then letters.
    auto all = openSource(engine, path, QStringLiteral("TitleSort"));
    const QStringList every = walkField(*all->recordset(), 0);
    // The count guards against lost or repeated titles; the first five and the last then pin the
    // order at both ends.
    EXPECT_EQ(every.size(), split(LetterTitles).size());
    EXPECT_EQ(every.mid(0, 5), split("'Til Death|(500) Days of Summer|2001: A Space Odyssey|9 to 5|Àlbum"));
    EXPECT_EQ(every.last(), QStringLiteral("Zulu"));
}

TEST(JetLike, PatternsFollowJetRules)
{
    // A pattern must cover the whole text: ?at takes Cat but not Chat. The characters % and _
    // stand for themselves, so 100% does not match 1000. Inside brackets *, ? and # are plain
    // characters, and so is a dash at either end of the list. An empty list takes up no character,
    // which is why []a matches a, while [!S]* fails on empty text because an excluding list still
    // needs a character to test.
    const struct {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {"B*", "bambi", true},
        {"b*", "BAMBI", true},
        {"B*", "Abba", false},
        {"AB*", "A", false}, // text shorter than the pattern's fixed start
        {"AB*", "ab", true},
        {"AB*", "ÁB", false},
        {"[!S]*", "", false},
        {"A*", "Ánimas", false}, // accents are not folded
        {"É*", "éclair", true},
        {"É*", "eclair", false},
        {"[AÀÁÂÃÄ]*", "ärger", true},
        {"[YÝÿ]*", "Ÿvonne", true},
        {"?at", "Cat", true},
        {"?at", "Chat", false},
        {"#*", "9 to 5", true},
        {"#*", "Nine", false},
        {"##", "42", true},
        {"[A-C]*", "Bambi", true},
        {"[a-c]*", "BAMBI", true},
        {"[A-C]*", "dune", false},
        {"[A-Z]*", "Éclair", true}, // ranges follow the text order, where É sits beside E
        {"[!A-C]*", "Dune", true},
        {"[!A-C]*", "Alien", false},
        {"[a-cx-z]", "y", true},
        {"100%", "100%", true},
        {"100%", "1000", false},
        {"a_b", "a_b", true},
        {"a_b", "axb", false},
        {"[*]*", "*star", true},
        {"[*]*", "star", false},
        {"[?]", "?", true},
        {"[#]", "#", true},
        {"[[]*", "[x", true},
        {"*]", "a]", true},
        {"[-a]*", "-x", true},
        {"[a-]", "-", true},
        {"[]a", "a", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"O'*", "O'Brien", true},
        {"s*ing", "Spring", true},
        {"*a*b*c", "xaybzc", true},
        {"*a*b*c", "xaybz", false},
        {"Ab", "Ab ", false},  // trailing blanks count in Like
        {"[Z-A]", "M", false}, // a descending range is no valid pattern
        {"[abc", "a", false},  // nor an unclosed list
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::like(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.expected)
            << c.pattern << " ~ " << c.text;
}

TEST(JetLike, MalformedPatternInAQueryIsASyntaxErrorThatReadsAsOneSentence)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Bad.mdb"), titles(split("Alien|Batman")));
    Engine engine;
    // The source is set up step by step so that refresh, the call expected to raise the error,
    // runs inside engineErrorOf.
    DataSource ds(engine);
    ds.setDatabaseName(path);
    ds.setRecordSource(
        QStringLiteral("Select * From Recordings Where [Video Title] Like '[AB*' ORDER BY [Video Title];"));
    const EngineErrorInfo e = engineErrorOf([&] { ds.refresh(); });
    EXPECT_EQ(e.number, 3075);
    // The text is checked in three parts, its opening, the quoted criterion and its closing quote
    // and full stop, which leaves the words in between free.
    EXPECT_TRUE(e.description.startsWith(QStringLiteral("Invalid pattern string in query expression '")))
        << e.description.toStdString();
    EXPECT_TRUE(e.description.contains(QStringLiteral("Like '[AB*'"))) << e.description.toStdString();
    EXPECT_TRUE(e.description.endsWith(QStringLiteral("'."))) << e.description.toStdString();
}

TEST(JetText, ComparisonIgnoresCaseForEveryLetterAndKeepsAccentsBesideTheirBase)
{
    // Base letters decide first and accents only break ties: Éclair comes after Eclair, yet before
    // Ecu because l precedes u in the third place. A leading blank counts, unlike trailing ones.
    const struct {
        const char* a;
        const char* b;
        int expected; // sign
    } cases[] = {
        {"É", "é", 0},
        {"apple", "APPLE", 0},
        {"Ÿ", "ÿ", 0},
        {"Ø", "ø", 0},
        {"Straße", "STRASSE", -1}, // no expansion: ß is one S, so "Straße" is the shorter word
        {"e", "é", -1},
        {"Eclair", "Éclair", -1},
        {"Éclair", "Ecu", -1},
        {"Éclair", "Zulu", -1},
        {"Ñandú", "Network", -1},
        {"nandu", "Ñandú", -1},
        {"A Bad One  ", "A Bad One", 0}, // trailing blanks do not count
        {" A", "A", -1},
        {"9 to 5", "Alien", -1},
        {"(500) Days", "2001", -1},
        {"ab", "abc", -1},
        {"abd", "ABC", 1},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        const int got = jet::compareText(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to -1, 0 or 1, so that a return of 7 becomes 1 - 0 = 1 and the size
        // of the number does not matter.
        EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.a << " vs " << c.b;
        const int back = jet::compareText(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        // Swapping the arguments must flip the sign and leave 0 as it is; sorting relies on a
        // comparison that agrees with itself both ways.
        EXPECT_EQ((back > 0) - (back < 0), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(JetText, QueriesCompareAndOrderTextLikeTheCollation)
{
    TempFolder dir;
    const QString path = makeCatalogue(dir, QStringLiteral("Order.mdb"), titles(split(LetterTitles)));
    Engine engine;
    // The bounds follow from the comparison rules. Fargo is not below 'F' because a longer text
    // follows its own beginning, and for the same reason Batman is not <= 'B'. Zulu equals 'zulu'
    // when case is ignored, so nothing is greater. Oldboy passes >= 'ö' since its extra letters
    // outweigh the accent.
    const struct {
        const char* where;
        const char* expected;
    } cases[] = {
        {"[Video Title] = 'ÉCLAIR'", "Éclair"},
        {"[Video Title] = 'eclair'", "Eclair"},
        {"[Video Title] = 'dune   '", "Dune"},
        {"[Video Title] >= 'e' AND [Video Title] < 'F'", "Eclair|Éclair|Ëlan|Êtes|ève"},
        {"[Video Title] > 'zulu'", ""},
        {"[Video Title] <= 'B' AND [Video Title] > 'ARGER'", "ärger|Åsa"}, // ä > a, yet before s
        {"([Video Title] >= 'ö' AND [Video Title] < 'P') OR [Video Title] = 'KES'",
         "Kes|Ödipus|Oldboy|òpera|ørken|Østre"},
    };
    for (const auto& c : cases) {
        auto ds = openSource(engine, path,
                             QStringLiteral("Select * From Recordings Where (") + QString::fromUtf8(c.where)
                                 + QStringLiteral(") ORDER BY [Video Title];"));
        EXPECT_EQ(walkField(*ds->recordset(), 0), split(c.expected)) << c.where;
    }
}

} // namespace
