/*
 * Turns an image into a field of line directions, and smooths an image along such a field. The
 * field is made on a working copy by a filter chain (optional blur, tensors, tensor blur, angles)
 * and copied back only when the whole run succeeded. The smoothing goes tile by tile, pairing each
 * tile with the piece of the orientation image under it, and restores the image if a tile fails.
 * The overlap functions repeat the filters' settings, so a change to a chain or its pass counts
 * must be made in both places.
 */
#include "GPUStructureTensorPasses.h"
#include "GPUGuidedTileRuns.h"
#include "GPUImageAnisotropicSmooth.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUImageRawDataInput.h"
#include "GPUImageStructureTensorFilters.h"
#include "GPUTiledPassRunner.h"
#include "SxImageRgbaBytes.h"
#include "shaders/StructureTensorShaderSources.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // One less than the wanted 1000, because structureTensorWorkingSize adds a pixel to each side.
    constexpr int workingFit = 999;
    // Beyond this the tensor blur only adds passes that change nothing visible; it also keeps
    // the pass count from growing without bound.
    constexpr float largestTensorBlur = 250.0f;
    // Each iteration is a full pass over every tile.
    constexpr int mostSmoothingIterations = 100;
    // Used for both the blur itself and its planned reach, which have to agree.
    constexpr int preBlurPassCount = 2;

    float finiteOrZero(float value) noexcept { return std::isfinite(value) ? value : 0.0f; }

    GPUSize sizeOf(const SxImageRgbaBytes& image) noexcept { return { (float) image.width, (float) image.height }; }

    struct SmoothingSettings
    {
        float length;
        float scale;
        int iterations;
    };

    // One tile smoothed along the orientation pixels under it; false when the pass gave nothing.
    bool smoothTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageRgbaBytes& orientation,
                    const GPUTile& tile, const SmoothingSettings& settings)
    {
        // Taken from the outer rectangle, overlap included, because strokes starting near the
        // tile's inner edge need directions out there too.
        const auto under = secondaryTileFor(tile.outer, sizeOf(source), sizeOf(orientation));
        const auto orientationTile = copyOfTileRect(orientation, under.rect);
        GPUImageAnisotropicSmooth filter;
        filter.useProgramCache = true;
        filter.checkCachedSource = true;
        filter.setTensorImage(*orientationTile, settings.length, settings.scale);
        // The two images may differ in size and only a piece of the orientation is loaded, so the
        // filter needs this mapping to find the direction belonging to a pixel.
        filter.setFieldMapping(fieldMappingUnderTile(tile, sizeOf(source), sizeOf(orientation), under));
        filter.setPassCount(settings.iterations);
        return renderGuidedTile(image, source, tile, filter);
    }

    // The field's chain, built and connected in the held context, cleaned up when it goes.
    struct TensorFieldChain
    {
        TensorFieldChain(float preBlurSigma, const TensorBlurSettings& blur)
        {
            // Without a positive sigma no blur is built and the image goes straight into tensors;
            // first() makes the same choice for the chain's entry.
            if (preBlurSigma > 0.0f)
            {
                preBlur = std::make_unique<GPUImageGaussianBlur>();
                preBlur->setBlurSigma(preBlurSigma, preBlurPassCount, false);
                preBlur->addTarget(&tensors);
            }
            tensors.initializeOutputTextureIfNeeded();
            tensorSmoothing.initializeOutputTextureIfNeeded();
            tensorSmoothing.setBlurSize(blur.blurSize);
            tensorSmoothing.setPassCount(blur.passCount);
            angles.initializeOutputTextureIfNeeded();
            tensors.addTarget(&tensorSmoothing);
            tensorSmoothing.addTarget(&angles);
        }
        // Runs before the members are destroyed and, as the chain is declared after the context
        // hold, while the context is still held, on early returns too.
        ~TensorFieldChain()
        {
            tensors.cleanup();
            tensorSmoothing.cleanup();
            angles.cleanup();
            if (preBlur != nullptr)
                preBlur->cleanup();
        }
        GPUImageInput& first() { return preBlur != nullptr ? static_cast<GPUImageInput&>(*preBlur) : tensors; }

        std::unique_ptr<GPUImageGaussianBlur> preBlur;
        GPUImageGetTensors tensors;
        GPUImageBlurTensors tensorSmoothing;
        GPUImageGetTensorsAngle angles;
    };
}

StructureTensorWorkingSize structureTensorWorkingSize(int width, int height) noexcept
{
    if (width <= 0 || height <= 0)
        return {};
    int64_t fittedWidth = workingFit;
    // Widened to 64 bits because height · 999 overflows an int from a height of about 2.1 million.
    // For 4000 × 3000 this gives 749.
    int64_t fittedHeight = (int64_t) height * workingFit / width;
    // The image is taller than wide, so the height is fitted instead: 3000 × 4000 first gives
    // 1332, then 749 × 999.
    if (fittedHeight > workingFit)
    {
        fittedHeight = workingFit;
        fittedWidth = (int64_t) width * workingFit / height;
    }
    // The added pixel also keeps a thin image from vanishing: 5000 × 1 fits to 999 × 0 and ends as
    // 1000 × 1.
    return { (int) fittedWidth + 1, (int) fittedHeight + 1 };
}

TensorBlurSettings tensorBlurSettings(float tensorBlur) noexcept
{
    // Infinity counts as 0, not as the cap; a negative blur becomes 0 too, which leaves one pass
    // with no spacing.
    const float b = std::clamp(finiteOrZero(tensorBlur), 0.0f, largestTensorBlur);
    if (b <= 12.0f)
        return { b * 0.125f, 1 };
    // The wider blur comes mostly from more passes: 20 gives spacing 1 and 3 passes, 250 gives
    // 12.5 and 26. Just above 12 the spacing drops from 1.5 to 0.6 as the second pass comes in.
    return { b / 20.0f, (int) (b / 10.0f + 1.0f) };
}

int anisotropicSmoothOverlap(float length, float scale, int iterations) noexcept
{
    const float a = std::clamp(finiteOrZero(length), 0.0f, (float) longestBakedStrokeLength);
    const float b = bakedDocumentScale(scale);
    const int twoStrokes = (int) (2.0f * a * b);
    // One more pixel for the bilinear read at a stroke's end.
    const float reachOfAllPasses = (float) std::max(iterations, 1) * (float) bakedStrokeLength(length) * b;
    // If length 10 bakes to 10 steps at scale 1, one iteration reaches 11, so the two-stroke
    // minimum of 20 holds; five iterations reach 51 and take over.
    return std::max(twoStrokes, (int) std::ceil(reachOfAllPasses) + 1);
}

int structureTensorFieldOverlap(float preBlurSigma, float tensorBlur) noexcept
{
    const float sigma = finiteOrZero(preBlurSigma);
    const auto blur = tensorBlurSettings(tensorBlur);
    // The stages run one after another, so their reaches add up. They count pixels of the working
    // copy, which is what gets tiled.
    const int preBlurReach = sigma > 0.0f ? reachOf(planGaussianBlur(sigma, preBlurPassCount)) : 0;
    // Central differences one texel away, seven taps 3 × blurSize apart at most, then a
    // per-pixel reduction.
    return preBlurReach + stageReach(1, 1.0f) + stageReach(blur.passCount, 3.0f * blur.blurSize) + stageReach(1, 0.0f);
}

bool gpuStructureTensorField(SxImageRgbaBytes& image, float preBlurSigma, float tensorBlur, bool keepFullSize,
                             int tileLimit)
{
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    // The field is made on a working copy, so a refused run leaves the image as it was.
    SxHeldImage<SxImageRgbaBytes> working(image.clone());
    if (! keepFullSize)
    {
        // Smaller images are enlarged here as well, so the field's size depends only on the aspect
        // unless keepFullSize is set.
        const auto size = structureTensorWorkingSize(image.width, image.height);
        working->resize(size.width, size.height, ResampleQuality::bilinear);
    }
    const float sigma = finiteOrZero(preBlurSigma);
    const auto blur = tensorBlurSettings(tensorBlur);
    TensorFieldChain chain(sigma, blur);
    if (! runFilterChainInTiles(*working, chain.first(), chain.angles, (float) structureTensorFieldOverlap(sigma, tensorBlur),
                                tileLimit))
        return false;
    // Reached only after a successful run. The image takes the field's size first, then the copy
    // replaces its pixels.
    if (working->width != image.width || working->height != image.height)
        image.resize(working->width, working->height, ResampleQuality::resizeOnly);
    image.copyPixelsFrom(*working);
    return true;
}

bool gpuAnisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes& orientation, float length, float scale,
                          int iterations, int tileLimit)
{
    const ContextHold context;
    if (! context || image.isEmpty() || orientation.isEmpty())
        return false;
    // Clamped before planning, so the overlap covers the passes that really run: 0 becomes 1, 500
    // becomes 100.
    const SmoothingSettings settings { length, scale, std::clamp(iterations, 1, mostSmoothingIterations) };
    const auto plan = planTilesWithSecondaries(sizeOf(image),
                                               (float) anisotropicSmoothOverlap(length, scale, settings.iterations),
                                               tileLimit, queryMaxTextureSize(), { sizeOf(orientation) });
    if (plan.isRefused())
        return false;
    // Every tile reads the unsmoothed copy; a tile that gives nothing puts it all back.
    const SxHeldImage<SxImageRgbaBytes> source(image.clone());
    for (int column = 0; column < plan.counts.columns; ++column)
        for (int row = 0; row < plan.counts.rows; ++row)
            if (! smoothTile(image, *source, orientation, plan.tile(column, row), settings))
            {
                // Earlier tiles may already have written their smoothed pixels, so the whole image
                // is put back, not just this tile.
                image.copyPixelsFrom(*source);
                return false;
            }
    return true;
}

FlowOrientation decodeFlowOrientation(const uint8_t* pixel) noexcept
{
    // Bytes 1 and 2 hold the cosine and sine of twice the angle, with 128 as zero: 255 gives 1 and
    // 1 gives −1.
    const float c = ((float) pixel[1] - 128.0f) / 127.0f;
    const float s = ((float) pixel[2] - 128.0f) / 127.0f;
    FlowOrientation orientation;
    orientation.coherence = (float) pixel[3] / 255.0f;
    // The vector must be at least 0.05 long. With the other byte at 128, a byte of 134 (0.047) is
    // still undefined and 135 (0.055) is defined.
    orientation.defined = c * c + s * s >= 0.0025f;
    if (orientation.defined)
    {
        // Halving undoes the doubled angle and leaves −π/2 … π/2. A line has no sign, so adding π
        // to a negative result names the same direction: bytes 128 and 1 give −π/4, returned as
        // 3π/4.
        float angle = 0.5f * std::atan2(s, c);
        if (angle < 0.0f)
            angle += juce::MathConstants<float>::pi;
        orientation.angle = angle;
    }
    return orientation;
}
