#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Source-over placement at a float position: the covered pixels are those of the rows from
// int(y) while below y + height (columns likewise); pixels outside the image are skipped.
// A placed image or mask of another size is resampled to width × height (area average).

// The placed image over the image by its own alpha.
void compositeImageAt(SxImageRgbaBytes& image, const SxImageRgbaBytes& placed, int width, int height, float x, float y);
// The colour over the image at alpha int(colour alpha / 255 · mask value).
void compositeColorThroughMaskAt(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, PackedColor colour, int width,
                                 int height, float x, float y);
