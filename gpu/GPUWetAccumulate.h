#pragma once
#include "GPUTiles.h"
#include "SxImageTypes.h"
#include <cstddef>
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The edge of a wet accumulate tile: never more, whatever the GL limit allows.
constexpr int wetAccumulateTileEdge = 3000;

// The wash of one palette colour: a = w × 0.5 (+ 0.5 when the boost flag is exactly 1),
// passes = 255 / N × 0.7 × (a × 0.75 + 0.25), SIGMA = (a × 0.25 + s × 0.75) × 12/255 + 6/255,
// DOC_SCALE = (a × 0.5 + 0.35) × (2 − darkness) × scale. Draws k = 0, 1, … while k < passes.
struct WetWashPlan
{
    float a = 0.0f;
    float passes = 0.0f;
    float sigma = 0.0f;
    float documentScale = 0.0f;

    int drawCount() const noexcept;
};

WetWashPlan planWetWash(size_t paletteSize, float passWeight, float sigmaTerm, int boostFlag, float darkness,
                        float scale) noexcept;

// Paints the palette's colours in turn into an accumulation that starts white: each colour
// fills the pixels whose colour ID (plane 2, entry j from 0 has ID j + 1) is its own, darkens
// its region's outline (outline factor o), then washes the accumulation along the tensor
// image's flow within each region (planWetWash). The tensor image (bytes as the structure
// tensor passes make them) may be smaller than the result; it is read at the result's
// coordinates. Every pixel of result is replaced. Runs in tiles on the calling thread in the
// shared GL context. False, leaving result untouched, without a context, for an empty result
// or tensor image, planes not of the result's size, more than 255 colours, a number that is not
// finite, a scale multiplier of 0 or less, or tiles that cannot fit the texture limit.
bool gpuWetAccumulate(SxImageRgbaBytes& result, const SxImageRgbaBytes& tensor, const SxImageAlphaByte& plane1,
                      const SxImageAlphaByte& plane2, const SxImageAlphaByte& plane3, std::vector<PackedColor> palette,
                      float passWeight, float sigmaTerm, float outlineFactor, int boostFlag, float scaleMultiplier,
                      int tileLimit = wetAccumulateTileEdge);
