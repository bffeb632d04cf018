#pragma once

class QPainter;

namespace rs {

class PageEngine;

// Paints one page of the engine's document. The painter's coordinates must already be in twips
// from the sheet's top left corner (scale by device dpi / 1440).
void renderPage(QPainter& painter, const PageEngine& engine, int page);

// Before writing many pages through Qt's PDF engine (files and printing): its per-page buffers
// outgrow the C library's first threshold for mapping memory, and mapping and unmapping them for
// every page costs more than the drawing; they are taken from the heap, which is not given back
// to the system page by page either.
void preparePageBuffers();

} // namespace rs
