#pragma once

#include "common/Services.h"

#include <QRect>
#include <QString>
#include <functional>

namespace rs {

struct ProcessState;
class frmSplash;

// Bits per pixel of the display the main window is on.
class ColorDepth {
public:
    virtual ~ColorDepth() = default;
    virtual int ColorBits() const = 0;
};

// Everything the catalogue program's main window takes from outside. main() fills it with the
// real screen, clock and dialogs; tests fill it with a temporary program folder, fakes and a
// splash they can click, and replace the blocking pieces (pause, modal runs) with their own.
struct AppContext {
    ProcessState& state; // program folder and settings path already set
    Services services;
    QString userStorePath;                  // file of the per-user settings store
    QString lockPath;                       // single-instance lock; held while the program runs
    const ColorDepth* colorDepth = nullptr; // null: the primary screen's depth
    frmSplash* splash = nullptr;            // the splash window shown by the entry routine, if any

    // Blocks for about ms milliseconds without processing events (the splash waits).
    std::function<void(int ms)> pause;
    // A number from 0 up to 1 (the first tip).
    std::function<double()> random;
    // The desktop work area in pixels; empty: the primary screen's available geometry.
    std::function<QRect()> workArea;
};

} // namespace rs
