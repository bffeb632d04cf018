/*
 * Reduces the time between two clock readings to 0 to 59 seconds.
 */
#include "app/SplashWait.h"

#include <QTime>

namespace rs {

int splashSecondsElapsed(const QTime& start, const QTime& now)
{
    const int secs = start.secsTo(now);
    // secsTo is negative when the clock has passed midnight, and % keeps the sign, hence the added
    // 60. From 23:59:58 to 00:00:03 is -86395, which leaves -55 and gives 5; 75 seconds give 15.
    return ((secs % 60) + 60) % 60;
}

} // namespace rs
