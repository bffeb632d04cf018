#pragma once

#include "common/WorkArea.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace rs {

class UserStore;

// Rules for where the main window and the print preview open and what the per-user store keeps
// of them. All rectangles are in twips; the window converts with the screen's DPI (common/Twips.h).

inline constexpr int DefaultMainWidth = 12000;
inline constexpr int DefaultMainHeight = 7425;
inline constexpr int DefaultPreviewWidth = 8355;
inline constexpr int DefaultPreviewHeight = 9000;

// The three menu ticks of "Remember window position/size" and the high-colour item.
struct PlacementChoices {
    bool rememberMain = false;    // WinposMain
    bool rememberPreview = false; // WinposPrvu
    bool highColor = true;        // HighColor
};

PlacementChoices ReadPlacementChoices(const UserStore& store);

// Start-up rectangle of the main window: the remembered one (a remembered size below 12000 by
// 7425 in either direction gives 12000 by 7425 at the remembered position), or 12000 by 7425
// centred on the work area.
QRect MainWindowStartRect(const UserStore& store, bool rememberMain, const WorkArea& area);

// What exit keeps: HighColor always; the main window's values only when it is not minimised.
void SavePlacementOnExit(UserStore& store, bool highColor, bool rememberMain, bool minimised, const QRect& mainTwips);

// "Main window" unticked after confirmation: the default size centred on the work area, stored
// with WinposMain "0". Returns the rectangle the window takes.
QRect RevertMainPlacement(UserStore& store, const WorkArea& area);

// "Print Preview window" unticked after confirmation: WinposPrvu "0", position 0,0, size the screen's.
void RevertPreviewPlacement(UserStore& store, const QSize& screenTwips);

struct PreviewPlacement {
    QRect rect;
    bool maximized = false;
};

// Where the preview opens while its placement is remembered: stored left/top (default 0) and
// width/height (default the screen's). The screen's size exactly, or larger in both directions,
// opens maximised at 8355 by 9000 in the top left; larger in one direction moves to the top left
// with that direction cut to the screen.
PreviewPlacement RestorePreviewPlacement(const UserStore& store, const QSize& screenTwips);

// The preview placement when it is opened without a remembered placement.
PreviewPlacement DefaultPreviewPlacement();

// Stored when the preview is resized while its placement is remembered.
void SavePreviewPlacement(UserStore& store, const QRect& previewTwips);

} // namespace rs
