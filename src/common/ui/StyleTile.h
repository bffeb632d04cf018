#pragma once

#include <QPixmap>

namespace rs {

// A small picture of a page in a report style: lines of text, a grid, a shaded heading row. The
// style dialog and the preferences show the same pictures.
QPixmap reportStyleTile(int style);

} // namespace rs
