#include "app/SplashWait.h"

#include <QTime>
#include <gtest/gtest.h>

using namespace rs;

TEST(SplashWait, CountsTheSecondsOfTheDifference)
{
    EXPECT_EQ(splashSecondsElapsed(QTime(15, 7, 0), QTime(15, 7, 3)), 3);
    EXPECT_EQ(splashSecondsElapsed(QTime(15, 7, 58), QTime(15, 8, 1)), 3);
    // Past a whole minute only the seconds part counts.
    EXPECT_EQ(splashSecondsElapsed(QTime(15, 7, 0), QTime(15, 8, 1)), 1);
}
