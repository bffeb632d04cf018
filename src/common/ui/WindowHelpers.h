#pragma once

class QWidget;

namespace rs {

// Centres a window on the desktop work area (the screen less the task bar) of its screen, in
// whole twips: a negative top becomes 0; the left may be negative when the area is narrower than
// the window.
void CenterOnWorkArea(QWidget& window);

// When the focused control is a text box, selects its whole text. Text boxes call it when they
// get the focus.
void SelectAllText();

} // namespace rs
