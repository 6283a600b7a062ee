#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Scatter: every pixel, rows top to bottom, is copied to a random position within the distance
// (when that lies inside the image). The image changes while it is read, so a value that has
// moved may move again; this gives the ragged, wet look of scattered edges. The shared
// generator is seeded with the seed first, so a seed gives the same picture as long as no other
// thread draws from the shared generator during the call.
void scatterPixelsAlpha(SxImageAlphaByte& mask, float distance, int seed);
// The same with whole pixels of a colour image, at angles from the upper half-turn only.
void scatterPixelsColor(SxImageRgbaBytes& image, float distance, int seed);
