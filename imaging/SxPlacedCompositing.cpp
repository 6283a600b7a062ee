/*
 * Draws a picture, or one colour shaped by a mask, over part of an image. Both entry points reject
 * unusable input, obtain the picture or mask at the requested size, then hand a per-pixel blend to
 * one shared loop. That loop does the clipping and maps image pixels back to picture pixels, so
 * the blends need no bounds checks.
 */
#include "SxPlacedCompositing.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxToneMaps.h"

namespace
{
    // The placed picture at width × height: the picture itself, or a resampled copy held in `copy`.
    template <typename Image>
    const Image& atPlacedSize(const Image& placed, int width, int height, SxHeldImage<Image>& copy)
    {
        if (placed.width == width && placed.height == height)
            return placed;
        // The resize works in place, so it runs on a clone and the caller's picture stays
        // unchanged. The returned reference then points into `copy`, which must outlive it.
        copy.reset(placed.clone());
        copy->resize(width, height, ResampleQuality::areaAverage);
        return *copy;
    }

    // Calls blend(imagePixel, px, py) for every covered image pixel, (px, py) in the placed picture.
    template <typename Blend>
    void forEachCoveredPixel(SxImageRgbaBytes& image, int width, int height, float x, float y, Blend blend)
    {
        const float right = x + (float) width, bottom = y + (float) height;
        for (int row = std::max(truncToInt(y), 0); row < image.height && (float) row < bottom; ++row)
        {
            // Truncation picks the picture row without interpolation: with y = 2.7 and height 3,
            // image rows 2 to 5 read picture rows 0, 0, 1, 2.
            const int py = truncToInt((float) row - y);
            if (py < 0 || py >= height)
                continue;
            uint8_t* line = image.getLinePointer(row);
            for (int column = std::max(truncToInt(x), 0); column < image.width && (float) column < right; ++column)
            {
                const int px = truncToInt((float) column - x);
                if (px >= 0 && px < width)
                    blend(line + (size_t) column * 4, px, py);
            }
        }
    }

    bool isPlaceable(const SxImageRgbaBytes& image, int width, int height, float x, float y) noexcept
    {
        // NaN or infinity must stop here, because converting either to int is undefined.
        return !image.isEmpty() && width > 0 && height > 0 && std::isfinite(x) && std::isfinite(y);
    }
}

void compositeImageAt(SxImageRgbaBytes& image, const SxImageRgbaBytes& placed, int width, int height, float x, float y)
{
    if (!isPlaceable(image, width, height, x, y) || placed.isEmpty())
        return;
    SxHeldImage<SxImageRgbaBytes> resized;
    const SxImageRgbaBytes& picture = atPlacedSize(placed, width, height, resized);
    // The loop indexes by width and height, so a picture of another size could be read out of
    // bounds.
    if (picture.width != width || picture.height != height)
        return;
    forEachCoveredPixel(image, width, height, x, y, [&](uint8_t* pixel, int px, int py) {
        PackedColor colour;
        std::memcpy(&colour, picture.getLinePointer(py) + (size_t) px * 4, 4);
        blendColorOverPixelAtAlpha(pixel, colour, packed::alpha(colour));
    });
}

void compositeColorThroughMaskAt(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, PackedColor colour, int width,
                                 int height, float x, float y)
{
    if (!isPlaceable(image, width, height, x, y) || mask.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> resized;
    const SxImageAlphaByte& coverage = atPlacedSize(mask, width, height, resized);
    if (coverage.width != width || coverage.height != height)
        return;
    const float colourAlpha = (float) packed::alpha(colour) / 255.0f;
    forEachCoveredPixel(image, width, height, x, y, [&](uint8_t* pixel, int px, int py) {
        // Colour alpha 128 and mask value 200 give 100.39, hence 100.
        blendColorOverPixelAtAlpha(pixel, colour, truncToInt(colourAlpha * (float) coverage.getLinePointer(py)[px]));
    });
}
