#pragma once
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Soft coloured shadows of shapes composited onto an image by the straight-alpha over rule. The
// colour's alpha is the shadow's opacity, its R, G, B the shadow's colour; the blur is two box
// passes at half the radius (a radius under 2 does not blur). Offsets are truncated to whole
// pixels. Radii that are not finite or exceed the image are held to its size.

// Shadow of the shape (usually the target's size) moved by the offset. Only the shape pixels whose
// shadows can reach the area (the target when none), grown by 1.25 · radius, cast a shadow; an
// area of left > right or top > bottom draws nothing, an all-zero area only shape pixel (0, 0).
void drawDropShadow(SxImageRgbaBytes& target, const SxImageAlphaByte& shape, PackedColor colour, float radius,
                    float offsetX, float offsetY, const SxRectF* area);

// Shadow of the target's own alpha, moved by the offset and drawn behind it: opaque pixels keep
// their colour, transparent ones take the shadow.
void drawShadowBehindImage(SxImageRgbaBytes& target, PackedColor colour, float radius, float offsetX, float offsetY);

// Shadow of a shape placed with its origin at the target's (0, 0): target pixel (x, y) takes the
// blurred shape at (x + origin.x − offsetX, y + origin.y − offsetY), truncated.
void drawPlacedShadow(SxImageRgbaBytes& target, const SxImageAlphaByte& shape, PackedColor colour, float radius,
                      float offsetX, float offsetY, const PathPoint& origin);

// The mask becomes the image's size (its old bytes dropped) and holds byte A of every pixel.
void copyAlphaChannelToMask(SxImageAlphaByte& mask, const SxImageRgbaBytes& image);
