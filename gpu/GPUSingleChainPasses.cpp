/*
 * Runs one filter, or a short chain of connected filters, over an image in place and in tiles. The
 * passes follow one course: refuse unusable numbers where they take them, hold the GL context, set
 * the filters up, work out how far these read around a pixel, and hand chain, overlap and tile
 * edge to runAndClean. That runs the tiles and cleans the filters up while the context is still
 * held. An overlap has to be worked out from the same bounded values the filters are given, or
 * seams could show between tiles.
 */
#include "GPUSingleChainPasses.h"
#include "GPUImageBilateralFilters.h"
#include "GPUImageBoxBlur.h"
#include "GPUImageColorConversion.h"
#include "GPUImageMotionBlur.h"
#include "GPUImageUnsharpMaskFilters.h"
#include "GPUGaussianBlurPlan.h"
#include "GPURgbToLab.h"
#include "GPUTiledPassRunner.h"
#include "SxImageRgbaBytes.h"
#include "SxUtilities.h"
#include "shaders/BilateralMotionShaderSources.h"
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
    // The window passes use 1000 on any number of cores; 768 serves the separable bilateral filter
    // and also the box blur on one core.
    constexpr int bilateralTileEdge = 1000, singleProcessorBilateralTileEdge = 768;
    constexpr int chainTileEdge = 2000, singleProcessorMotionTileEdge = 1000;
    constexpr int boxBlurTileEdge = 4096;
    // Pass count and spacing both multiply the box blur's reach, so these two caps keep either
    // from widening the tile overlap without limit.
    constexpr int largestBoxPassCount = 32;
    constexpr float largestBoxSpacing = 64.0f;
    // Beyond this the unsharp mask's blur is flat over any tile.
    constexpr float largestUnsharpBlurSize = 250.0f;

    bool singleProcessor() { return getCpuCount() < 2; }

    // Zero and negative limits both fall back to the pass's own edge.
    int edgeOr(int tileLimit, int edge) noexcept { return tileLimit > 0 ? tileLimit : edge; }

    bool allNonNegative(std::initializer_list<float> values) noexcept
    {
        // Infinity would pass v >= 0 by itself, so finiteness is tested too; zero is accepted.
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v) && v >= 0.0f; });
    }

    bool allFinite(std::initializer_list<float> values) noexcept
    {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    }

    // Runs the connected chain over the image and cleans every filter up, with the context held
    // throughout (the filters were built in it).
    bool runAndClean(SxImageRgbaBytes& image, GPUImageInput& first, GPUImageOutput& last, int overlap, int tileLimit,
                     std::initializer_list<GPUImageOutput*> filters)
    {
        // The result is kept so that the cleanup below follows a failed run as well as a
        // successful one.
        const bool ran = runFilterChainInTiles(image, first, last, (float) overlap, tileLimit);
        for (auto* filter : filters)
            filter->cleanup();
        return ran;
    }

    template <typename Filter>
    bool runWindowPass(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier, int passCount,
                       int tileLimit)
    {
        if (! allNonNegative({ radius, rangeSigma, blurMultiplier }))
            return false;
        // Declared before the filter and so destroyed after it: the filter's whole life falls
        // inside the held context.
        const ContextHold context;
        if (! context || image.isEmpty())
            return false;
        Filter filter;
        filter.initializeOutputTextureIfNeeded();
        filter.setRadius(radius);
        filter.setRangeSigma(rangeSigma);
        filter.setBlurMultiplier(blurMultiplier);
        filter.setPassCount(passCount);
        // Read back from the filter after the setters, so the overlap follows the values the
        // filter holds rather than the raw arguments. The radius has no part in it.
        const int overlap = bilateralWindowReach(filter.getBlurMultiplier(), filter.getPassCount());
        return runAndClean(image, filter, filter, overlap, edgeOr(tileLimit, bilateralTileEdge), { &filter });
    }

    // Expects a size already checked to be finite and not negative; 400 becomes 250. Callers give
    // the result to both the filter and unsharpMaskReach, so the two agree.
    float boundedBlurSize(float blurSize) noexcept { return std::min(blurSize, largestUnsharpBlurSize); }
}

// The farthest read is the number of taps times their distance. Below the radius cap, radius 10
// with multiplier 0.5 makes 5 taps one texel apart, so 5 texels; with multiplier 2 it makes 10
// taps two apart, so 20. Refused numbers give 0.
int bilateralBlurOverlap(float radius, float blurMultiplier) noexcept
{
    if (! allNonNegative({ radius, blurMultiplier }))
        return 0;
    const float r = std::min(radius, (float) largestBilateralRadius);
    // A multiplier below 1 shortens the radius; above 1 it spreads the taps.
    const int taps = (int) (blurMultiplier < 1.0f ? r * blurMultiplier : r);
    return stageReach(1, (float) taps * std::max(blurMultiplier, 1.0f));
}

int boxBlurOverlap(float radius, float spacing, int passCount) noexcept
{
    if (! allNonNegative({ radius, spacing }))
        return 0;
    // The radius decides how many tap pairs there are: 3 pairs at spacing 2 put the farthest read
    // at 2 · 3 · 2 = 12 texels in each pass.
    const auto weights = boxBlurWeights(radius);
    // The outermost pair's linear read covers the texel beyond its tap.
    const float farthest = (2.0f * (float) weights.pairs) * std::min(spacing, largestBoxSpacing);
    return stageReach(std::clamp(passCount, 1, largestBoxPassCount), farthest);
}

bool gpuBilateralBlurImage(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier, int tileLimit)
{
    if (! allNonNegative({ radius, rangeSigma, blurMultiplier }))
        return false;
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    GPUImageBilateralFilter filter;
    filter.initializeOutputTextureIfNeeded();
    filter.setRadius(radius);
    // A multiplier below 1 goes into the radius while the spacing stays 1: radius 10 with 0.5
    // becomes radius 5, not taps half a texel apart.
    if (blurMultiplier < 1.0f)
        filter.setRadius(radius * blurMultiplier);
    filter.setRangeSigma(rangeSigma);
    filter.setBlurMultiplier(std::max(blurMultiplier, 1.0f));
    const int edge = singleProcessor() ? singleProcessorBilateralTileEdge : bilateralTileEdge;
    return runAndClean(image, filter, filter, bilateralBlurOverlap(radius, blurMultiplier), edgeOr(tileLimit, edge),
                       { &filter });
}

bool gpuSinglePassBilateralImage(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier,
                                 int passCount, int tileLimit)
{
    return runWindowPass<GPUImageSinglePassBilateralFilter>(image, radius, rangeSigma, blurMultiplier, passCount, tileLimit);
}

bool gpuBilateralEdgeImage(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier, int passCount,
                           int tileLimit)
{
    return runWindowPass<GPUImageBilateralEdgeFilter>(image, radius, rangeSigma, blurMultiplier, passCount, tileLimit);
}

bool gpuBoxBlurImage(SxImageRgbaBytes& image, float radius, float spacing, int passCount, int tileLimit)
{
    if (! allNonNegative({ radius, spacing }))
        return false;
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    const float boundedSpacing = std::min(spacing, largestBoxSpacing);
    // Radius 0.5 with spacing 4 becomes 2. The scaled radius goes to both setUp and
    // boxBlurOverlap; with the raw one the overlap would be sized for another kernel.
    const float blurRadius = radius < 1.0f ? radius * boundedSpacing : radius;
    const int passes = std::clamp(passCount, 1, largestBoxPassCount);
    GPUImageBoxBlur filter;
    filter.checkCachedSource = true;
    filter.setUp(blurRadius, boundedSpacing, passes, false);
    const int edge = singleProcessor() ? singleProcessorBilateralTileEdge : boxBlurTileEdge;
    return runAndClean(image, filter, filter, boxBlurOverlap(blurRadius, boundedSpacing, passes), edgeOr(tileLimit, edge),
                       { &filter });
}

bool gpuMotionBlurImage(SxImageRgbaBytes& image, float length, float angle, int variant, int tileLimit)
{
    // The angle may be negative and only has to be finite; the length may be zero.
    if (! allNonNegative({ length }) || ! allFinite({ angle }))
        return false;
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    GPUImageMotionBlur filter;
    filter.useProgramCache = true;
    filter.checkCachedSource = true;
    filter.setUpMotionBlur(length, variant);
    filter.setAngle(angle);
    // motionBlurReach takes no iteration count, so raising this would call for a wider overlap
    // too.
    filter.setIterations(1);
    const int edge = singleProcessor() ? singleProcessorMotionTileEdge : chainTileEdge;
    return runAndClean(image, filter, filter, motionBlurReach(length, variant), edgeOr(tileLimit, edge), { &filter });
}

bool gpuUnsharpMaskImage(SxImageRgbaBytes& image, float blurSize, float intensity, int tileLimit)
{
    // A negative intensity is accepted: in image + (image − blur) · intensity, −1 leaves just the
    // blur.
    if (! allNonNegative({ blurSize }) || ! allFinite({ intensity }))
        return false;
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    const float sigma = boundedBlurSize(blurSize);
    GPUImageUnsharpMaskFilter group;
    group.setUpFilters(sigma, intensity);
    return runAndClean(image, group, group, unsharpMaskReach(sigma), edgeOr(tileLimit, chainTileEdge), { &group });
}

bool gpuLabUnsharpMaskImage(SxImageRgbaBytes& image, float blurSize, float intensityL, float intensityA,
                            float intensityB, int tileLimit)
{
    if (! allNonNegative({ blurSize }) || ! allFinite({ intensityL, intensityA, intensityB }))
        return false;
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    const float sigma = boundedBlurSize(blurSize);
    GPUImageRGBToLabColorConversion toLab;
    toLab.initializeOutputTextureIfNeeded();
    GPUImageUnsharpMaskChannelFilter sharpening;
    sharpening.setUpFilters(sigma, intensityL, intensityA, intensityB);
    GPUImageLabToRGBColorConversion toRgb;
    toRgb.initializeOutputTextureIfNeeded();
    // The image enters at toLab and is read from toRgb, so the sharpening works on Lab values. The
    // conversions treat each pixel alone, which is why the blur's reach by itself sets the
    // overlap.
    toLab.addTarget(&sharpening);
    sharpening.addTarget(&toRgb);
    return runAndClean(image, toLab, toRgb, unsharpMaskReach(sigma), edgeOr(tileLimit, chainTileEdge),
                       { &toLab, &sharpening, &toRgb });
}

bool gpuLabToRgb(SxImageRgbaBytes& image, int tileLimit)
{
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    GPUImageLabToRGBColorConversion filter;
    filter.initializeOutputTextureIfNeeded();
    // The same edges as gpuRgbToLab, so both directions tile alike: 2000 on one core, otherwise
    // 4000.
    const int edge = singleProcessor() ? singleProcessorLabTileLimit : labTileLimit;
    // Each pixel alone: no overlap.
    return runAndClean(image, filter, filter, 0, edgeOr(tileLimit, edge), { &filter });
}
