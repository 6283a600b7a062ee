#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "SxImageRgbaBytes.h"

// Photographs turned into flat regions through SEEDS superpixels. Each call makes its own
// segmentation and tables and frees them before it returns. The segmentation converts its
// copy with gpuRgbToLab, so a caller on a worker thread follows that function's rules.

// Cuts the source (never changed) into about superpixelCount superpixels and paints each in
// its mean colour. With colourCount > 1 the palette becomes extractPalette's colours plus white,
// brightest first, every pixel takes its nearest entry and its alpha holds the entry's number
// (index + 1, modulo 256); otherwise the palette is left alone and alpha is the source's. The
// hook, when given, may change the mean-colour image before the palette step. The result, of
// the output size truncated, goes to the result slot.
void flattenSuperpixelsToPalette(const SxImageRgbaBytes& source, SxHeldImage<SxImageRgbaBytes>& result, float outputWidth,
                                 float outputHeight, std::vector<PackedColor>& palette, int superpixelCount, int colourCount,
                                 const std::function<void(SxImageRgbaBytes*)>& hook = {});

// The SEEDS labels of the flattening run, width × height, row-major.
std::vector<int32_t> computeSuperpixelLabels(const SxImageRgbaBytes& image, int superpixelCount);

// Every pixel's colour becomes a random colour (rand()) or the mean colour of its superpixel,
// for caller-chosen SEEDS settings; alpha is kept.
void paintSuperpixelsRandom(SxImageRgbaBytes& image, int superpixelCount, int iterations, int bins, int neighbourhoodSize,
                            float minimumConfidence, float spatialWeight);
void paintSuperpixelsMean(SxImageRgbaBytes& image, int superpixelCount, int iterations, int bins, int neighbourhoodSize,
                          float minimumConfidence, float spatialWeight);

// sqrt(0.241 r² + 0.691 g² + 0.068 b²) of the colour on 0 … 1.
float perceivedBrightness(PackedColor colour) noexcept;
