#pragma once
class SxImageRgbaBytes;
class SxImageAlphaByte;

// Repeated texture passes on the GPU, each pass on the result of the one before, in place and
// tile by tile. A mask goes through as a grey colour copy and takes back the mean of red, green
// and blue. d = max(width, height) / 1024. Each pass reaches a stated distance; the tiles
// overlap by that reach times the pass count, so a tiled run gives the untiled picture.
// Each returns false and leaves its target as it was without the shared context, for an empty
// target, a pass count below 1, values that are not numbers, or when no tile fits.

constexpr int diffuseTileLimit = 2000;
constexpr int neighbourhoodTileLimit = 1024;
constexpr int wideTileLimit = 2000;

// Each pixel takes the colour of a pixel up to round(diffuse · d) pixels away on each axis,
// picked by its whole-image position, the seed and the pass (reach: that distance).
bool gpuDiffuseImage(SxImageRgbaBytes& image, float diffuse, int passCount, float seed);
bool gpuDiffuseMask(SxImageAlphaByte& mask, float diffuse, int passCount, float seed);
// A 1-2-1 smoothing over the 3 × 3 neighbours (reach: one pixel).
bool gpuNeighbourhoodPassesImage(SxImageRgbaBytes& image, int passCount);
bool gpuNeighbourhoodPassesMask(SxImageAlphaByte& mask, int passCount);
// Half the pixel, half the mean of eight taps max(1, round(2 · d)) pixels away (reach: that
// distance).
bool gpuWidePassesImage(SxImageRgbaBytes& image, int passCount);
bool gpuWidePassesMask(SxImageAlphaByte& mask, int passCount);

// The tile overlap of passCount passes that each reach the given pixels.
int texturePassesOverlap(int passCount, float reachPerPass) noexcept;
// The per-pass reach of the diffuse and wide bodies for an image of the size.
float diffusePassReach(float diffuse, int width, int height) noexcept;
float widePassReach(int width, int height) noexcept;
