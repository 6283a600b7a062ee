#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Scatter: every pixel, rows top to bottom, is copied to a random position within the distance
// (when that lies inside the image); where several land on one place the later one wins. The
// moves read an unchanged copy of the image, and each pixel's random numbers come from
// (seed, x, y) alone, so a seed always gives the same picture, on one thread or on all.
void scatterPixelsAlpha(SxImageAlphaByte& mask, float distance, int seed);
// The same with whole pixels of a colour image, at angles from the upper half-turn only.
void scatterPixelsColor(SxImageRgbaBytes& image, float distance, int seed);

// The destination becomes the source with every pixel, in row order, also copied to a random
// position within spread / 2 on each axis (when that lies inside). One image may be both: the
// moves then read a copy of it.
void scatterPixelsColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float spread, int seed);
void scatterPixelsAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float spread, int seed);
