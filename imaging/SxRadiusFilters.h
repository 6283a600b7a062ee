#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The radius filters: moving-average blurs that cost the same per pixel whatever the radius.
// Source and destination may be the same image.

// Box blur of all four channels over the window [x − r, x + r] × [y − r, y + r] with
// r = int(radius + 0.5); windows at the border average only the pixels that exist. A radius
// below 1 copies the source. Writes the extent the two images share.
void boxBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

// The same on a mask. With an area only the pixels inside it are written (the windows still
// read the pixels around it); null writes the whole extent the two masks share.
void boxBlurAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                  const SxRectF* area = nullptr);
