#pragma once
#include "GPUTiles.h"
#include <array>

class SxImageRgbaBytes;

// GPU passes that change an image in place, tile by tile through the tile planner. Each takes
// the largest tile edge it may use; each returns false and leaves the image as it was without
// the shared context, when no tile fits the texture limit, or for arguments it refuses.

// Resize types: 2 samples the nearest pixel when enlarging; every other type samples linearly.
constexpr int resizeNearestWhenEnlarging = 2;
constexpr int resizeTileLimit = 2000;

// Scales the image to the integer parts of the new width and height (each axis by its own
// factor), drawing each destination tile from the part of the source under it. Refuses a new
// size that is not finite or whose integer part is below 1 or above 65535.
bool gpuResizeImage(SxImageRgbaBytes& image, float newWidth, float newHeight, int resizeType,
                    int tileLimit = resizeTileLimit);

// How gpuResizeImage cuts the destination: tiles small enough that the part of the source
// under each (secondaryTileFor) fits the limits too.
GPUTilePlan planResizeTiles(GPUSize source, GPUSize destination, int tileLimit, int maxTextureSize) noexcept;

// Raises local contrast against a blurred one-eighth-size copy of the image: each pixel moves
// away from the copy under it by the intensity (0 leaves the image as it is). The radius sets
// the copy's blur. Refuses a radius or intensity that is not a number; both are bounded.
bool gpuLocalContrast(SxImageRgbaBytes& image, float radius, float intensity, int tileLimit = 0);
// The tile edge gpuLocalContrast uses when given none: 1000 on one core, else 2000.
int localContrastTileLimit();

// Saturation, contrast and gamma in one pass (0 keeps each; saturation −1 gives grey), with the
// luminance weights taken from the second, third and fourth of the four floats. Refuses values
// that are not numbers; the amounts are bounded.
bool gpuSaturateContrastGamma(SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                              const std::array<float, 4>& weights, int tileLimit = resizeTileLimit);
