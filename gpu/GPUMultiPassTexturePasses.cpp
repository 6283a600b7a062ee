/*
 * Runs a shader repeatedly over an image, in tiles, for three effects. Each image function picks a
 * TexturePassBody and gives it to runTexturePasses, which builds one filter, draws and cleans up.
 * The mask functions wrap the matching image function through a grey copy, so the same checks
 * apply to both. One reach value serves both as the shader's uniform and as the basis of the tile
 * overlap, which keeps the two in step.
 */
#include "GPUMultiPassTexturePasses.h"
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/BlendNoiseShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
    // Relates the longer side to 1024 pixels, so effects grow with the image: 4096 × 2048 gives 4.
    float pixelScaleOf(int width, int height) noexcept { return (float) std::max(width, height) / 1024.0f; }

    struct TexturePassBody
    {
        const char* programName;
        juce::String vertexSource;
        juce::String fragmentSource;
        float reachPerPass;
        int tileLimit;
    };

    // Builds the body's filter, lets the caller add its uniforms, runs it over the image in
    // tiles (each told where it lies in the image) and cleans it up.
    bool runTexturePasses(SxImageRgbaBytes& image, const TexturePassBody& body, int passCount,
                          const std::function<void(GPUImageFilter&)>& addUniforms = {})
    {
        // Declared before the filter, so it is destroyed after it and the context is still held
        // when the filter goes.
        const ContextHold context;
        if (! context || image.isEmpty() || passCount < 1 || ! std::isfinite(body.reachPerPass))
            return false;
        GPUImageMultiPassTextureSamplingFilter filter;
        // The cache settings come before initWithShaders, which is where the program is obtained.
        filter.useProgramCache = true;
        filter.programName = body.programName;
        filter.initWithShaders(body.vertexSource, body.fragmentSource, passCount);
        filter.setFloat(body.reachPerPass, "reach");
        filter.setFloatVector({ 0.0f, 0.0f }, "tileOffset");
        // An empty function would throw if called, and the neighbourhood and wide passes supply
        // none.
        if (addUniforms)
            addUniforms(filter);
        const bool drawn = runFilterChainInTiles(image, filter, filter, (float) texturePassesOverlap(passCount, body.reachPerPass),
                                                 body.tileLimit, [&filter](const GPUTile& tile) {
                                                     // Uses the corner of the outer rectangle; added to a
                                                     // position within the tile, it gives the place in
                                                     // the whole image, so a position-based pattern can
                                                     // continue across tile borders.
                                                     filter.setFloatVector({ tile.outer.left, tile.outer.top }, "tileOffset");
                                                 });
        // Runs whether or not the drawing succeeded, while the context is still held.
        filter.cleanup();
        return drawn;
    }

    // The image pass on a grey copy of the mask; the mask takes the mean of the result back.
    bool runOnMask(SxImageAlphaByte& mask, const std::function<bool(SxImageRgbaBytes&)>& imagePass)
    {
        if (mask.isEmpty())
            return false;
        SxHeldImage<SxImageRgbaBytes> grey(new SxImageRgbaBytes(mask.width, mask.height));
        grey->copyFromAlphaImage(mask);
        // The mask is written only after the pass has succeeded, so a failure leaves it unchanged.
        if (! imagePass(*grey))
            return false;
        mask.copyFromRgbaImage(*grey);
        return true;
    }

    TexturePassBody diffuseBody(float reach)
    {
        return { "GPUImageDiffusePasses", diffuseVertexShaderSource(), diffuseFragmentShaderSource(), reach, diffuseTileLimit };
    }

    // The reach is one pixel at any image size, so the overlap depends on the pass count alone.
    TexturePassBody neighbourhoodBody()
    {
        return { "GPUImageNeighbourhoodPasses", neighbourhoodVertexShaderSource(), neighbourhoodFragmentShaderSource(), 1.0f,
                 neighbourhoodTileLimit };
    }

    TexturePassBody wideBody(float reach)
    {
        return { "GPUImageWidePasses", defaultVertexShaderSource, wideFragmentShaderSource(), reach, wideTileLimit };
    }
}

int texturePassesOverlap(int passCount, float reachPerPass) noexcept
{
    // A reach of zero, a negative one or NaN fails the comparison and gives no overlap.
    return reachPerPass > 0.0f ? stageReach(passCount, reachPerPass) : 0;
}

float diffusePassReach(float diffuse, int width, int height) noexcept
{
    // Diffuse 3 on a 2048 × 1000 image gives 3 × 2 = 6 pixels; a negative diffuse counts as 0.
    return std::round(std::max(diffuse, 0.0f) * pixelScaleOf(width, height));
}

float widePassReach(int width, int height) noexcept
{
    // A longer side of 4096 gives 8 pixels. At 200 the product of about 0.39 rounds to 0, and the
    // lower bound lifts it to 1.
    return std::max(1.0f, std::round(2.0f * pixelScaleOf(width, height)));
}

bool gpuDiffuseImage(SxImageRgbaBytes& image, float diffuse, int passCount, float seed)
{
    // The seed has to be tested here, since runTexturePasses checks only the reach.
    if (! std::isfinite(diffuse) || ! std::isfinite(seed))
        return false;
    return runTexturePasses(image, diffuseBody(diffusePassReach(diffuse, image.width, image.height)), passCount,
                            [diffuse, seed](GPUImageFilter& filter) {
                                // The shader receives the diffuse value as passed in, unscaled,
                                // beside the reach in whole pixels.
                                filter.setFloat(diffuse, "diffuse");
                                filter.setFloat(seed, "seed");
                            });
}

bool gpuDiffuseMask(SxImageAlphaByte& mask, float diffuse, int passCount, float seed)
{
    // Capturing by reference is sound because runOnMask calls the function before it returns. The
    // grey copy has the mask's size, so the reach is the same as for an image of that size.
    return runOnMask(mask, [&](SxImageRgbaBytes& grey) { return gpuDiffuseImage(grey, diffuse, passCount, seed); });
}

bool gpuNeighbourhoodPassesImage(SxImageRgbaBytes& image, int passCount)
{
    return runTexturePasses(image, neighbourhoodBody(), passCount);
}

bool gpuNeighbourhoodPassesMask(SxImageAlphaByte& mask, int passCount)
{
    return runOnMask(mask, [&](SxImageRgbaBytes& grey) { return gpuNeighbourhoodPassesImage(grey, passCount); });
}

bool gpuWidePassesImage(SxImageRgbaBytes& image, int passCount)
{
    return runTexturePasses(image, wideBody(widePassReach(image.width, image.height)), passCount);
}

bool gpuWidePassesMask(SxImageAlphaByte& mask, int passCount)
{
    return runOnMask(mask, [&](SxImageRgbaBytes& grey) { return gpuWidePassesImage(grey, passCount); });
}
