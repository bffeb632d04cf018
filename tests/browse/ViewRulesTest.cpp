/*
 * Pins down the text rules behind browsing: which saved query a sort code picks, which entries the
 * title-letter list offers, what SQL an entry yields, and how a coded list entry splits. The
 * functions take and return plain values, so the tests need no data file. A position in the letter
 * list is also the index the statement builder takes, so the two have to change together.
 */
#include "browse/ViewRules.h"

#include <QTime>
#include <gtest/gtest.h>

using namespace rs;

TEST(SortSource, CodesMapToTheSavedQueries)
{
    // Codes 1 to 6 have their own query; 0, -1 and 7 lie just outside that range and fall back to
    // title order.
    const std::pair<int, const char*> cases[] = {{1, "TitleSort"}, {2, "StarSort"},   {3, "CategorySort"},
                                                 {4, "MediaSort"}, {5, "VolumeSort"}, {6, "LocationSort"},
                                                 {0, "TitleSort"}, {-1, "TitleSort"}, {7, "TitleSort"}};
    for (const auto& [code, source] : cases)
        EXPECT_EQ(recordSourceForSort(code), QString::fromLatin1(source)) << code;
}

TEST(TitleLetters, TwentyEightEntriesInOrder)
{
    const QStringList entries = titleLetterEntries();
    ASSERT_EQ(entries.size(), 28);
    EXPECT_EQ(entries[0], "Show All");
    EXPECT_EQ(entries[1], "0 - 9");
    EXPECT_EQ(entries[2], "A");
    EXPECT_EQ(entries[27], "Z");
}

TEST(TitleLetters, StatementsAreExact)
{
    // The index follows the list order: "A" is entry 2, so "S", eighteen letters later, is 20.
    const std::pair<int, QString> cases[] = {
        {1,
         QStringLiteral("Select * From Recordings Where [Video Title] Like '[0123456789]*' ORDER BY [Video Title];")},
        {2, QStringLiteral("Select * From Recordings Where [Video Title] Like '[A\u00C0\u00C1\u00C2\u00C3\u00C4]*' "
                           "ORDER BY [Video Title];")},
        {3, QStringLiteral("Select * From Recordings Where [Video Title] Like 'B*' ORDER BY [Video Title];")},
        {20, QStringLiteral("Select * From Recordings Where [Video Title] Like '[S\u0160]*' ORDER BY [Video Title];")},
        {26, QStringLiteral("Select * From Recordings Where [Video Title] Like '[Y\u00DD\u00FF]*' "
                            "ORDER BY [Video Title];")},
        // "Z" keeps its two blanks after Where.
        {27, QStringLiteral("Select * From Recordings Where  [Video Title] Like '[Z\u00C6\u00D8\u00C5]*' "
                            "ORDER BY [Video Title];")},
    };
    for (const auto& [index, text] : cases)
        EXPECT_EQ(titleLetterStatement(index), text) << index;
    // Entry 0 is "Show All", which has no letter to filter by.
    EXPECT_TRUE(titleLetterStatement(0).isEmpty());
    // With 28 entries the last index is 27, so 28 is one past the end.
    EXPECT_TRUE(titleLetterStatement(28).isEmpty());
}

TEST(CodedEntries, LastTwoCharactersAreTheCode)
{
    EXPECT_EQ(splitCodedEntry("Star(s)02").text, "Star(s)");
    EXPECT_EQ(splitCodedEntry("Star(s)02").code, 2);
    EXPECT_EQ(splitCodedEntry("Notes06").code, 6);
    EXPECT_EQ(splitCodedEntry("Video Title00").code, 0);
    EXPECT_EQ(splitCodedEntry("Volume #05").text, "Volume #");
    EXPECT_EQ(splitCodedEntry("x").text, "");
}
