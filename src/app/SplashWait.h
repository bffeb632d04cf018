#pragma once

class QTime;

namespace rs {

// Whole seconds counted by the splash waits: the seconds part of the time since start, so a
// clock rolling past a minute boundary counts by its seconds only.
int splashSecondsElapsed(const QTime& start, const QTime& now);

} // namespace rs
