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

// What's This text from the controls' tags: every control of the window that takes the focus,
// whose tag holds help text (the part after a "|" where the tag also holds a caption) and that has
// no What's This text of its own gets it. Labels and panels are left alone: their tags hold data.
// Returns the number of controls given one.
int WhatsThisFromTags(QWidget& window);

} // namespace rs
