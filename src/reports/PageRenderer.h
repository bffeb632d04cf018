#pragma once

class QPainter;

namespace rs {

class PageEngine;

// Paints one page of the engine's document. The painter's coordinates must already be in twips
// from the sheet's top left corner (scale by device dpi / 1440).
void renderPage(QPainter& painter, const PageEngine& engine, int page);

} // namespace rs
