#pragma once

#include <QString>

namespace rs {

// What a command shows while it works: the hourglass and the please-wait box. The main window
// implements it; tests record the calls.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;

    // Hourglass on (true) or the normal pointers back (false).
    virtual void setBusyCursor(bool busy) = 0;
    // The please-wait box: message (already with its leading line breaks), meter shown or not.
    virtual void showHoldIt(const QString& message, bool meter) = 0;
    virtual void closeHoldIt() = 0;
};

} // namespace rs
