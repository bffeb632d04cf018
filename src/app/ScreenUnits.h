#pragma once

namespace rs {

// Twips (1440 per inch) to and from device-independent pixels of the primary screen.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// Twips per pixel of the primary screen (15 at 96 dots per inch).
double twipsPerPixel();

} // namespace rs
