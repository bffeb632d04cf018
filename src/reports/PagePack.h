#pragma once

#include "reports/PageItems.h"

#include <QByteArray>

namespace rs {

// A finished page kept compressed: a long report holds thousands of pages, and the preview and
// the outputs only ever draw one of them at a time.
QByteArray packPage(const Page& page);
// Appends the packed items to page, in their order; false for bytes that are not a packed page.
bool unpackPage(const QByteArray& packed, Page& page);

} // namespace rs
