#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Scatter: every pixel, rows top to bottom, is copied to a random position within the distance
// (when that lies inside the image). The image changes while it is read, so a value that has
// moved may move again; this gives the ragged, wet look of scattered edges. The numbers are the
// shared generator's sequence for the seed, drawn from a generator of the call's own, so a seed
// always gives the same picture.
void scatterPixelsAlpha(SxImageAlphaByte& mask, float distance, int seed);
// The same with whole pixels of a colour image, at angles from the upper half-turn only.
void scatterPixelsColor(SxImageRgbaBytes& image, float distance, int seed);

// The destination becomes the source with every pixel, in row order, also copied to a random
// position within spread / 2 on each axis (when that lies inside). With one image as both, a
// pixel read may already have been replaced by an earlier move.
void scatterPixelsColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float spread, int seed);
void scatterPixelsAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float spread, int seed);
