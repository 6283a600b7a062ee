#pragma once
#include "GPUTiles.h"
#include "SxFloatPlane.h"
#include "SxImageTypes.h"

class GPUShadowLights;
class SxImageRgbaBytes;

// Tiled GPU passes that cast the shadows of a relief (a plane of heights) under the lights of a
// shading and lay them onto an image: the shadow filters draw the coverage, a Gaussian blur
// softens it, and the shadow colours are composited on the CPU. Each returns false and leaves the
// target unchanged without the shared context, without lights, or for planes it refuses (empty,
// or not of the sizes a pass needs). Tiles overlap by the shadow's displacement plus the blur's
// reach, so a tiled result equals an untiled one.

// One light's shadow (the index clamped into the list: past the end or negative, the last light)
// over the target, in its shadow colour. A plane of another size is stretched to the target's.
bool gpuRenderShadowPaper(SxImageRgbaBytes& target, const FloatPlane& plane, const GPUShadowLights& shading,
                          int lightIndex, float depthScale, int tileLimit = preferredTileEdge);
// The same from two planes of one size (the first casts, the second receives), unblurred.
bool gpuRenderShadowPaperDualDepth(SxImageRgbaBytes& target, const FloatPlane& first, const FloatPlane& second,
                                   const GPUShadowLights& shading, int lightIndex, float depthScale,
                                   int tileLimit = preferredTileEdge);
// Every light's shadow beneath the target, the relief raised under its opaque pixels; a later
// light's shadow goes beneath an earlier one's. The plane must have the target's size.
bool gpuDropShadows(SxImageRgbaBytes& target, const FloatPlane& plane, const GPUShadowLights& shading,
                    float depthScale, float documentScale, int tileLimit = preferredTileEdge);

// The composites, per pixel (bytes A, R, G, B).

// A light's shadow opacity: int(strength × 255) held to 0 … 255, as stored colours are.
int shadowOpacityOf(float strength) noexcept;
// The paper shadows: coverage m at opacity w gives c = int(m / 255 × w); the shadow colour goes
// over the pixel with alpha c.
void compositeShadowColourOver(uint8_t* pixel, PackedColor shadowColour, int coverage, int opacity) noexcept;
// The drop shadows: the shadow colour with alpha g = m × w / 255 (to the nearest) goes beneath
// the pixel.
void putShadowColourBeneath(uint8_t* pixel, PackedColor shadowColour, int coverage, int opacity) noexcept;
// top over bottom, written into bottom; the rule by which the drop shadows go beneath.
void putPixelOver(uint8_t* bottom, const uint8_t* top) noexcept;
