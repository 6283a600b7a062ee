#pragma once
#include "GPUTiles.h"
#include <cstdint>

class SxImageRgbaBytes;

// The GPU passes behind the flowing lines of the line-art effects: an orientation field from
// an image, and the smoothing of a colour image along such a field. Both run synchronously in
// tiles on the calling thread. They return whether they ran; when they did not (no GL context,
// the context held by another thread, tiles that cannot fit, a tile that gave nothing) the
// image is exactly as it was.

// Replaces the image, in place, by its orientation field (bytes as described in
// shaders/StructureTensorShaderSources.h). Unless keepFullSize is set, the image is first
// resized bilinearly to its working size. preBlurSigma > 0 blurs the image first; tensorBlur
// is how far the tensors are averaged. Numbers that are not finite count as 0.
bool gpuStructureTensorField(SxImageRgbaBytes& image, float preBlurSigma, float tensorBlur, bool keepFullSize,
                             int tileLimit = preferredTileEdge);

// Smooths the colour image in place along the orientation image, which may have another size
// (it is mapped onto the image proportionally): `iterations` passes, each along strokes of
// `length` steps of `scale` image pixels. The image keeps its size.
bool gpuAnisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes& orientation, float length, float scale,
                          int iterations, int tileLimit = preferredTileEdge);

struct StructureTensorWorkingSize
{
    int width = 0;
    int height = 0;
};

// The image fitted into 999 × 999 at its aspect (integer division), plus one pixel each way:
// 4000 × 3000 gives 1000 × 750, 500 × 400 gives 1000 × 800. Nothing for an empty size.
StructureTensorWorkingSize structureTensorWorkingSize(int width, int height) noexcept;

struct TensorBlurSettings
{
    float blurSize = 1.0f;
    int passCount = 1;
};

// Up to 12 one pass with taps b / 8 apart; beyond, taps b / 20 apart and one more pass per 10.
TensorBlurSettings tensorBlurSettings(float tensorBlur) noexcept;

// The tile overlap in image pixels of a smoothing: at least the reach of two passes (twice
// length × scale), and the reach of all of them when there are more, so tiles join without
// seams.
int anisotropicSmoothOverlap(float length, float scale, int iterations) noexcept;

// The tile overlap of the orientation field: the reach of its chain, the pre-blur's included.
int structureTensorFieldOverlap(float preBlurSigma, float tensorBlur) noexcept;

// What one orientation pixel (bytes A, R, G, B) says: the flow angle in radians, 0 … π, from
// the image's x axis towards its y axis (downwards); defined is false in flat areas, where
// the smoothing finds no direction either.
struct FlowOrientation
{
    float angle = 0.0f;
    float coherence = 0.0f;
    bool defined = false;
};

FlowOrientation decodeFlowOrientation(const uint8_t* pixel) noexcept;
