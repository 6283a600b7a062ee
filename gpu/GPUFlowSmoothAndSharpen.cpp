/*
 * Runs smoothing along a tensor field, motion blur and two sharpenings as one filter chain over a
 * tiled working copy of the source. The settings are checked first, then the context is taken, and
 * only then is the chain built, since its stages need the context from set-up to clean-up. Before
 * a tile is drawn, the first stage gets the part of the tensor field under it; the other stages
 * keep their settings for the whole run. The result reaches the destination only if every step
 * succeeded.
 */
#include "GPUFlowSmoothAndSharpen.h"
#include "GPUImageAnisotropicSmooth.h"
#include "GPUImageColorConversion.h"
#include "GPUImageMotionBlur.h"
#include "GPUImageUnsharpMaskFilters.h"
#include "GPUStructureTensorPasses.h"
#include "GPUTiledPassRunner.h"
#include "SxImageRgbaBytes.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Used when the caller passes a tile limit of zero or less.
    constexpr int flowTileEdge = 2000;
    // Caps both blur sizes, in the chain and in the overlap alike. With a cap in only one of them,
    // the margin would no longer match what the blurs read.
    constexpr float largestBlurSize = 250.0f;

    GPUSize sizeOf(const SxImageRgbaBytes& image) noexcept { return { (float) image.width, (float) image.height }; }

    // Infinity and NaN fail as well as negative values.
    bool nonNegative(float v) noexcept { return std::isfinite(v) && v >= 0.0f; }

    // The constructor of FlowChain uses all but smoothLength and smoothScale, which go to the
    // smoothing stage with each tile's tensor part.
    struct FlowSettings
    {
        float smoothLength, motionLength, motionAngle, sharpenBlurSize, sharpenIntensity, lightnessBlurSize,
            lightnessIntensity, smoothScale;
    };

    // The six stages, built and connected in the held context, cleaned up in chain order.
    struct FlowChain
    {
        explicit FlowChain(const FlowSettings& s)
        {
            smoothing.useProgramCache = true;
            smoothing.checkCachedSource = true;
            // One pass here, and the 0 given to the motion blur below, match the arguments in
            // flowSmoothAndSharpenOverlap; change them together or the tile margin no longer fits.
            smoothing.setPassCount(1);
            motion.useProgramCache = true;
            motion.checkCachedSource = true;
            motion.setUpMotionBlur(s.motionLength, 0);
            motion.setAngle(s.motionAngle);
            motion.setIterations(1);
            // Named apart, so that the two blurs of different sigma are cached as two programs.
            sharpening.programName = "unSharpMaskFilter1";
            sharpening.setUpFilters(std::min(s.sharpenBlurSize, largestBlurSize), s.sharpenIntensity);
            toLab.initializeOutputTextureIfNeeded();
            lightness.programName = "unSharpMaskFilter2";
            // Only the first Lab channel gets an intensity. The zeros leave the two colour
            // channels unsharpened.
            lightness.setUpFilters(std::min(s.lightnessBlurSize, largestBlurSize), s.lightnessIntensity, 0.0f, 0.0f);
            toRgb.initializeOutputTextureIfNeeded();
            // The order matters: the lightness stage has to sit between the two conversions, as it
            // works on Lab values.
            smoothing.addTarget(&motion);
            motion.addTarget(&sharpening);
            sharpening.addTarget(&toLab);
            toLab.addTarget(&lightness);
            lightness.addTarget(&toRgb);
        }
        // Cleans up while all six stages still exist, before the members are destroyed in reverse
        // order. The context must still be held, so a chain has to be declared after it.
        ~FlowChain()
        {
            for (GPUImageOutput* stage : std::initializer_list<GPUImageOutput*> { &smoothing, &motion, &sharpening, &toLab,
                                                                                   &lightness, &toRgb })
                stage->cleanup();
        }

        GPUImageAnisotropicSmooth smoothing;
        GPUImageMotionBlur motion;
        GPUImageUnsharpMaskFilter sharpening;
        GPUImageRGBToLabColorConversion toLab;
        GPUImageUnsharpMaskChannelFilter lightness;
        GPUImageLabToRGBColorConversion toRgb;
    };
}

// Reaches add up because a pixel of the last stage depends on a neighbourhood of neighbourhoods:
// reaches of 8, 5, 12 and 20 would need a margin of 45. The two colour conversions add nothing.
int flowSmoothAndSharpenOverlap(float smoothLength, float smoothScale, float motionLength, float sharpenBlurSize,
                                float lightnessBlurSize) noexcept
{
    return anisotropicSmoothOverlap(smoothLength, smoothScale, 1) + motionBlurReach(motionLength, 0)
           + unsharpMaskReach(std::min(sharpenBlurSize, largestBlurSize))
           + unsharpMaskReach(std::min(lightnessBlurSize, largestBlurSize));
}

bool gpuFlowSmoothAndSharpen(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                             const SxImageRgbaBytes& tensorAngles, float smoothLength, float motionLength,
                             float motionAngle, float sharpenBlurSize, float sharpenIntensity, float lightnessBlurSize,
                             float lightnessIntensity, float smoothScale, int tileLimit)
{
    const FlowSettings s { smoothLength, motionLength, motionAngle, sharpenBlurSize, sharpenIntensity,
                           lightnessBlurSize, lightnessIntensity, smoothScale };
    // Intensities and the angle may be negative and need only be finite.
    const bool valid = nonNegative(smoothLength) && nonNegative(motionLength) && nonNegative(sharpenBlurSize)
                       && nonNegative(lightnessBlurSize) && nonNegative(smoothScale) && std::isfinite(motionAngle)
                       && std::isfinite(sharpenIntensity) && std::isfinite(lightnessIntensity);
    // A smaller source would be read past its end.
    if (! valid || destination.isEmpty() || tensorAngles.isEmpty() || source.width < destination.width
        || source.height < destination.height)
        return false;
    const ContextHold context;
    if (! context)
        return false;

    // The destination is written only once the whole chain has run.
    const auto working = copyOfTileRect(source, { 0.0f, 0.0f, (float) destination.width - 1.0f,
                                                  (float) destination.height - 1.0f });
    FlowChain chain(s);
    // Kept outside the callback, so that the tensor pixels are still there while the tile is drawn
    // after it returns.
    SxHeldImage<SxImageRgbaBytes> tensorTile;
    const auto onTileStart = [&](const GPUTile& tile) {
        const auto under = secondaryTileFor(tile.outer, sizeOf(*working), sizeOf(tensorAngles));
        tensorTile = copyOfTileRect(tensorAngles, under.rect);
        chain.smoothing.setTensorImage(*tensorTile, s.smoothLength, s.smoothScale);
        // The field may have another size than the image, so this places the tile's frame within
        // the copied part. It must be renewed with every tensor part.
        chain.smoothing.setFieldMapping(fieldMappingUnderTile(tile, sizeOf(*working), sizeOf(tensorAngles), under));
    };
    const int overlap = flowSmoothAndSharpenOverlap(smoothLength, smoothScale, motionLength, sharpenBlurSize,
                                                    lightnessBlurSize);
    // The chain is entered at the smoothing and read back after the conversion to RGB. A failure
    // may leave the working copy partly drawn, but it is then dropped.
    if (! runFilterChainInTiles(*working, chain.smoothing, chain.toRgb, (float) overlap,
                                tileLimit > 0 ? tileLimit : flowTileEdge, onTileStart, { sizeOf(tensorAngles) }))
        return false;
    // The working copy was cut to the destination's size, with inclusive edges (width 800 ends at
    // 799), so the two match here.
    destination.copyPixelsFrom(*working);
    return true;
}
