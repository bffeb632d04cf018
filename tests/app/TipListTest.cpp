/*
 * Checks how tip text is split into lines and how TipList picks a random first tip, then walks
 * forward and wraps. The random source is passed in as a function, so each starting tip is fixed.
 */
#include "app/TipList.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace rs;

TEST(TipLines, EveryLineCountsBlankOnesToo)
{
    EXPECT_EQ(splitTipLines("one\r\n\r\nthree\r\n"), QStringList({"one", "", "three"}));
    EXPECT_EQ(splitTipLines("one\ntwo"), QStringList({"one", "two"}));
    // A line break ends a line and doesn't begin another, so a lone "\n" is one blank line, not
    // two.
    EXPECT_EQ(splitTipLines("\n"), QStringList({""}));
    EXPECT_TRUE(splitTipLines("").isEmpty());
}

TEST(TipList, FirstTipIsRandomThenWalksAndWraps)
{
    test::TempFolder dir;
    const QString file = dir.write("TIPOFDAY.TXT", "a\nb\nc\n");
    TipList tips([] { return 0.7; }); // 3 * 0.7 -> index 3
    ASSERT_TRUE(tips.LoadTips(file));
    // The index counts from 1: 3 * 0.7 = 2.1, cut to 2, plus 1 gives 3, the last line.
    EXPECT_EQ(tips.index(), 3);
    EXPECT_EQ(tips.currentTip(), "c");
    tips.nextTip();
    EXPECT_EQ(tips.currentTip(), "a");
    tips.nextTip();
    EXPECT_EQ(tips.currentTip(), "b");
}

TEST(TipList, OneLineFileShowsTheSameTipEachTime)
{
    test::TempFolder dir;
    TipList tips([] { return 0.99; });
    ASSERT_TRUE(tips.LoadTips(dir.write("TIPOFDAY.TXT", "only\n")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tips.currentTip(), "only");
        tips.nextTip();
    }
}

TEST(TipList, MissingOrUnnamedFileIsRefused)
{
    test::TempFolder dir;
    TipList tips([] { return 0.0; });
    EXPECT_FALSE(tips.LoadTips(QString()));
    EXPECT_FALSE(tips.LoadTips(dir.file("none.txt")));
    EXPECT_EQ(tips.currentTip(), "");
}
