#pragma once

#include <QString>

namespace rs {

// The status bar hint for a highlighted menu item, looked up by the item's text as the menu
// shows it: the caption, and for items with a shortcut a tab and the shortcut ("&New file...",
// tab, "Ctrl+N"). Items without a hint of their own show the grid's help text.
QString menuHint(const QString& itemText);

} // namespace rs
