#pragma once

#include "foundation/SxPixelRuns.h"

class SxImageRgbaBytes;

// Local contrast enhancement: every pixel's brightness is replaced by a local histogram
// equalisation of the brightness in a square window around it (how the pixel ranks among
// its neighbours), softened by heAmount and mixed with its own brightness by passThrough.
// The rank comes from a short sine series whose terms need only box-filtered window
// averages, so the cost does not depend on the window size. The new brightness goes back
// into the colour through CIE XYZ, with a chromaticity clip at the sRGB gamut.
// Works in place (callers pass the same image twice); alpha is kept. `then` runs on the pixels
// as their new brightness is written.
void equalizeLocalHistogram(SxImageRgbaBytes& image, const SxImageRgbaBytes& sameImage, float windowScale,
                            float heAmount, float termScale, float smootherScale, float passThrough,
                            const SxPixelRunStep& then = {});

// The window half-sizes a run uses on an image of this size.
struct LocalContrastWindow
{
    int halfWidth = 0, halfHeight = 0;
};
LocalContrastWindow localContrastWindow(int width, int height, float windowScale) noexcept;
