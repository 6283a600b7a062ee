#pragma once
#include <cstdint>
#include "SxPathPoint.h"

class SxBevelCallback;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// Band-pass of a mask: the narrow blur less the wide one (size and size + 2, each held to
// 1 … 20), negatives cut, stretched so the largest value is 255. Masks of one size.
void differenceOfGaussiansAlpha(const SxImageAlphaByte& mask, SxImageAlphaByte& output, float size);

// Soft growth: the source blurred by the radius, then every covered byte either passed through
// the profile (partly covered bytes) or, without one, made 255. A radius ≤ 0 copies.
void growMaskSoft(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius,
                  SxBevelCallback* profile = nullptr);

// A fill from the seed whose strength falls with the colour distance to the seed's colour,
// measured per channel against the tolerances (R, G, B, A). The mask only rises: a pixel takes
// the fill value where that is above its current value.
void softFloodFill(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const PathPoint& seed, int toleranceR,
                   int toleranceG, int toleranceB, int toleranceA);

// R, G and B replaced by the median of the (2r + 1)² window, r the rounded radius, edges
// clamped; alpha from the source. A radius of 0, or a window too large for the image (3 × radius
// above the width or height), copies. Images of one size; they may be the same image.
void medianFilterColorRows(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

// Grows the mask by a sub-pixel distance: pixels above the threshold (after XOR with 255 when
// inverted) become 255; outside pixels within the radius of one, along their row or column,
// fall off linearly with that distance (the edge placed between the straddling pixels by their
// values), through the profile when one is given. A radius of 0 or less copies. Masks of one
// size; they may be the same mask.
void growMaskByDistance(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool invert,
                        SxBevelCallback* profile, int threshold);
