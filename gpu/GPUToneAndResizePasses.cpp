#include "GPUToneAndResizePasses.h"
#include "GPUImageContrastFilters.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageResize.h"
#include "GPUTiledPassRunner.h"
#include "SxImageRgbaBytes.h"
#include "SxUtilities.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
    // The bilinear read reaches one source pixel past the part under a destination tile, and
    // its rounding one more.
    constexpr int sourceTileWidening = 3;
    constexpr float smallCopyFactor = 0.125f;
    constexpr float largestContrastRadius = 4000.0f;
    constexpr float largestIntensity = 100.0f;
    constexpr float largestToneAmount = 10.0f;
    // The largest side an image may have (stored sizes are 16-bit).
    constexpr float largestSide = 65535.0f;
    // Gamma's amount reaches the shader as 1 + gamma, which must stay above 0.
    constexpr float lowestGamma = -0.99f;

    GPUSize sizeOf(const SxImageRgbaBytes& image) noexcept { return { (float) image.width, (float) image.height }; }

    // Before each tile: the part of the second image under the tile goes to the filter, with
    // where the tile lies in it. The copy lives until the next tile replaces it.
    struct SourceUnderTile
    {
        const SxImageRgbaBytes& whole;
        GPUSize imageSize;
        GPUImageSourceImageFilter& filter;
        SxHeldImage<SxImageRgbaBytes> part;

        void operator()(const GPUTile& tile)
        {
            const auto under = secondaryTileFor(tile.outer, imageSize, sizeOf(whole));
            part = copyOfTileRect(whole, under.rect);
            filter.setSourceImage(part->data, part->width, part->height);
            filter.setSourceMapping({ under.offsetX, under.offsetY }, { under.scaleX, under.scaleY });
        }
    };

    // The destination tile edge at which the source part under a tile also fits the limit.
    int destinationTileLimit(GPUSize source, GPUSize destination, int tileLimit, int maxTextureSize) noexcept
    {
        if (destination.width <= 0.0f || destination.height <= 0.0f)
            return 0;
        const double sourcePerDestination = std::max({ (double) source.width / destination.width,
                                                       (double) source.height / destination.height, 1.0 });
        const int sourceLimit = std::min(tileLimit, maxTextureSize) - sourceTileWidening;
        return (int) std::floor(sourceLimit / sourcePerDestination);
    }

    bool isUsableSize(float extent) noexcept { return std::isfinite(extent) && extent >= 1.0f && std::floor(extent) <= largestSide; }
}

GPUTilePlan planResizeTiles(GPUSize source, GPUSize destination, int tileLimit, int maxTextureSize) noexcept
{
    const int limit = destinationTileLimit(source, destination, tileLimit, maxTextureSize);
    if (limit <= 0)
        return {};
    return planTiles(destination, 0.0f, limit, maxTextureSize);
}

bool gpuResizeImage(SxImageRgbaBytes& image, float newWidth, float newHeight, int resizeType, int tileLimit)
{
    const ContextHold context;
    if (! context || image.isEmpty() || ! isUsableSize(newWidth) || ! isUsableSize(newHeight))
        return false;
    SxHeldImage<SxImageRgbaBytes> resized(new SxImageRgbaBytes((int) newWidth, (int) newHeight));
    const int limit = destinationTileLimit(sizeOf(image), sizeOf(*resized), tileLimit, queryMaxTextureSize());
    if (limit <= 0)
        return false;
    GPUImageResize filter;
    filter.initializeOutputTextureIfNeeded();
    filter.setResizeSource(image.data, image.width, image.height, resizeType);
    // The destination's zeros only give each tile's frame its size.
    SourceUnderTile sourceUnder { image, sizeOf(*resized), filter, {} };
    const bool drawn = runFilterChainInTiles(*resized, filter, filter, 0.0f, limit,
                                             [&sourceUnder](const GPUTile& tile) { sourceUnder(tile); });
    filter.cleanup();
    if (! drawn)
        return false;
    // The two trade buffers (one allocator makes both): the old one goes with the copy.
    std::swap(image.data, resized->data);
    std::swap(image.ownsData, resized->ownsData);
    std::swap(image.width, resized->width);
    std::swap(image.height, resized->height);
    return true;
}

int localContrastTileLimit()
{
    return getCpuCount() < 2 ? 1000 : resizeTileLimit;
}

bool gpuLocalContrast(SxImageRgbaBytes& image, float radius, float intensity, int tileLimit)
{
    const ContextHold context;
    if (! context || image.isEmpty() || ! std::isfinite(radius) || ! std::isfinite(intensity))
        return false;
    // The small copy keeps at least one pixel a side, so a tiny image still has one.
    SxHeldImage<SxImageRgbaBytes> small(image.clone());
    const float sigma = std::clamp(radius, 0.0f, largestContrastRadius) * smallCopyFactor * 2.5f;
    if (! gpuResizeImage(*small, std::max(1.0f, std::floor(image.width * smallCopyFactor)),
                         std::max(1.0f, std::floor(image.height * smallCopyFactor)), 1)
        || (sigma > 0.0f && ! gpuGaussianBlurImage(*small, sigma, false)))
        return false;
    GPUImageContrast filter;
    filter.initializeOutputTextureIfNeeded();
    filter.setIntensity(std::clamp(intensity, -largestIntensity, largestIntensity));
    SourceUnderTile sourceUnder { *small, sizeOf(image), filter, {} };
    const bool drawn = runFilterChainInTiles(image, filter, filter, 0.0f, tileLimit > 0 ? tileLimit : localContrastTileLimit(),
                                             [&sourceUnder](const GPUTile& tile) { sourceUnder(tile); });
    filter.cleanup();
    return drawn;
}

bool gpuSaturateContrastGamma(SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                              const std::array<float, 4>& weights, int tileLimit)
{
    const ContextHold context;
    const bool finite = std::isfinite(saturation) && std::isfinite(contrast) && std::isfinite(gamma)
                        && std::all_of(weights.begin(), weights.end(), [](float w) { return std::isfinite(w); });
    if (! context || image.isEmpty() || ! finite)
        return false;
    GPUImageSaturateContrastGamma filter;
    filter.initializeOutputTextureIfNeeded();
    filter.setConversionWeights(weights);
    filter.setSaturation(std::clamp(saturation, -1.0f, largestToneAmount));
    filter.setContrast(std::clamp(contrast, -1.0f, largestToneAmount));
    filter.setGamma(std::clamp(gamma, lowestGamma, largestToneAmount));
    const bool drawn = runFilterChainInTiles(image, filter, filter, 0.0f, tileLimit);
    filter.cleanup();
    return drawn;
}
