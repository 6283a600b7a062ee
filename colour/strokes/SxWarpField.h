#pragma once
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxBrush;
class SxImageRgbaBytes;

// A brush-driven image warp: warp strokes are painted into a displacement field, one vector per
// pixel, weighted by a brush tip; warpImageByField then draws an image through the field.

// The pair (dx, dy) at (x, y) says where pixel (x, y) takes its colour from: (x + dx, y + dy).
// Row-major, two floats per pixel, row stride = width; a new field is all zero.
struct DisplacementField
{
    std::vector<float> data;
    int32_t width = 0;
    int32_t height = 0;

    DisplacementField() = default;
    DisplacementField(int fieldWidth, int fieldHeight);

    float* at(int x, int y) noexcept { return data.data() + ((size_t) y * (size_t) width + (size_t) x) * 2; }
    const float* at(int x, int y) const noexcept { return data.data() + ((size_t) y * (size_t) width + (size_t) x) * 2; }
};

// What a warp dab does to the displacement under the tip.
enum WarpMode : int32_t
{
    warpRelax = 0,       // scales the displacement towards 0
    warpPush = 1,        // pushes content along the stroke
    warpExpand = 2,      // takes colour from nearer the centre
    warpContract = 3,    // takes colour from farther out
    warpTwistLeft = 4,   // turns content about the dab centre one way
    warpTwistRight = 5   // and the other
};

struct WarpStroke
{
    Path points;
    float diameter = 0.0f; // pixels
    int32_t mode = warpRelax;
    float strength = 0.0f; // the brush opacity, 0 … 1
};

// paintWarpStroke for each stroke in order.
void paintWarpStrokes(DisplacementField& field, const std::vector<WarpStroke>& strokes);
// A soft round tip of the stroke's diameter and strength, dabbed at points spaced a fifth of
// the tip apart; each dab moves by the step from the previous one. One point gives one dab
// without movement; no points, nothing.
void paintWarpStroke(DisplacementField& field, const WarpStroke& stroke);
// Blends one dab centred on the point into the field: each pixel under the tip moves towards
// the mode's target displacement by tip / 255. The amount scales the mode's effect.
void applyWarpDab(DisplacementField& field, const PathPoint& point, const PathPoint& previous, float amount, SxBrush& brush,
                  int32_t mode);
// Every pixel of the region (the whole image when null, empty or all zero; otherwise clamped
// into the image) becomes the source's bilinear sample at its position plus amount × its
// displacement, or the source's own pixel where that lies outside the source. Pixels outside
// the region keep the destination's contents. Images and field of different sizes leave the
// destination unchanged.
void warpImageByField(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const DisplacementField& field,
                      float amount, const SxRectF* region = nullptr);
