#pragma once
class SxImageRgbaBytes;
class SxImageAlphaByte;

// Blends of a base image with a second image on the GPU, written into the base, tile by tile
// through the tile planner (no overlap: each pixel reads only its own place). The source may
// have any size: it is stretched over the base, each tile reading the part of it under the
// tile. Each returns false and leaves the base as it was without the shared context, for an
// empty image, a strength that is not a number, or when a tile cannot be drawn.

// mix(base, source, 1 − mask · strength); refuses a mask of another size than the base.
bool gpuMaskBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask, float strength);
bool gpuOverlayBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength);
bool gpuOverlayMultiplyBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength);
bool gpuLightenBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength);
bool gpuVividLightBurnBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength);
// Variant 0 is the only hand tint; any other is refused.
bool gpuHandTintComposite(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, int variant, float strength);

// The side of a lookup image: an 8 × 8 grid of 64 × 64 squares.
constexpr int lookupImageSide = 512;

// Each colour looked up in the lookup image (blue picks the square, between the two nearest;
// red across and green down inside it), mixed with the colour by the strength. Refuses a
// lookup image that is not 512 × 512.
bool gpuApplyLookupTable(SxImageRgbaBytes& image, const SxImageRgbaBytes& lookup, float strength);
