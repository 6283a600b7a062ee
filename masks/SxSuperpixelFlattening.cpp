/*
 * Turns photographs into flat colour regions by way of SEEDS labels. The painting functions take
 * one label per pixel from a shared segmentation helper and pass the labels to the painters of
 * SxSuperpixelLabels.h. The flattening run adds a palette step, where the palette's order matters
 * because a pixel's alpha records the position of its colour. Pixels are four bytes: alpha, red,
 * green, blue.
 */
#include "SxSuperpixelFlattening.h"
#include <algorithm>
#include <cmath>
#include "SxPaletteReduction.h"
#include "SxRowBands.h"
#include "SxSEEDSRevised.h"
#include "SxSuperpixelLabels.h"

namespace
{
    // Filled by position in brace lists, so the field order must match those lists; swapped
    // integers would still compile.
    struct SeedsSettings
    {
        int superpixelCount, iterations, bins, neighbourhoodSize;
        float minimumConfidence, spatialWeight;
    };

    // The settings of the flattening run: 5 bins, a window of 1, two iterations.
    SeedsSettings flatteningSettings(int superpixelCount) { return { superpixelCount, 2, 5, 1, 0.1f, 0.25f }; }

    std::vector<int32_t> segment(const SxImageRgbaBytes& image, const SeedsSettings& s)
    {
        SEEDSRevisedMeanPixels seeds(image, s.superpixelCount, s.bins, s.neighbourhoodSize, s.minimumConfidence, s.spatialWeight);
        seeds.initialize();
        seeds.iterate(s.iterations);
        return std::vector<int32_t>(seeds.getLabels(), seeds.getLabels() + (size_t) image.width * (size_t) image.height);
    }

    std::vector<PackedColor> photographPalette(const SxImageRgbaBytes& source, int colourCount)
    {
        std::vector<PackedColor> palette = extractPalette(source, colourCount, false, 6);
        // White has the highest possible brightness, 1, so it sorts to the front and a white pixel
        // gets number 1. It also keeps the palette from being empty, which snapToPalette's
        // unchecked lookup needs.
        palette.push_back(packed::make(255, 255, 255, 255));
        std::sort(palette.begin(), palette.end(),
                  [](PackedColor a, PackedColor b) { return perceivedBrightness(a) > perceivedBrightness(b); });
        return palette;
    }

    int nearestEntry(const uint8_t* pixel, const std::vector<PackedColor>& palette) noexcept
    {
        // The start value exceeds the largest possible distance, 3 × 255² = 195075, so the first
        // entry beats it. A tie goes to the lower index, the brighter colour in a sorted palette.
        int best = 0, bestDistance = 16581375;
        for (size_t i = 0; i < palette.size(); ++i)
        {
            const int dr = pixel[1] - packed::red(palette[i]), dg = pixel[2] - packed::green(palette[i]),
                      db = pixel[3] - packed::blue(palette[i]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = (int) i;
            }
        }
        return best;
    }

    // Each pixel alone, so band by band.
    void snapToPalette(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette)
    {
        sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* pixel = image.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, pixel += 4)
                {
                    const int entry = nearestEntry(pixel, palette);
                    const PackedColor colour = palette[(size_t) entry];
                    pixel[1] = packed::red(colour);
                    pixel[2] = packed::green(colour);
                    pixel[3] = packed::blue(colour);
                    // Entry 0 is stored as 1 and entry 254 as 255; entry 255 wraps to 0.
                    pixel[0] = (uint8_t) ((entry + 1) % 256);
                }
            }
        });
    }
}

// The weights add up to 1, so white gives 1 and black 0; pure green gives about 0.83, pure red
// about 0.49.
float perceivedBrightness(PackedColor colour) noexcept
{
    const double r = packed::red(colour) / 255.0, g = packed::green(colour) / 255.0, b = packed::blue(colour) / 255.0;
    return (float) std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
}

void flattenSuperpixelsToPalette(const SxImageRgbaBytes& source, SxHeldImage<SxImageRgbaBytes>& result, float outputWidth,
                                 float outputHeight, std::vector<PackedColor>& palette, int superpixelCount, int colourCount,
                                 const std::function<void(SxImageRgbaBytes*)>& hook)
{
    SxHeldImage<SxImageRgbaBytes> working(source.clone());
    const bool withPalette = colourCount > 1;
    // The palette comes from the untouched source, so neither the averaging nor the hook affects
    // its colours.
    if (withPalette)
        palette = photographPalette(source, colourCount);
    const std::vector<int32_t> labels = segment(*working, flatteningSettings(superpixelCount));
    paintLabelsMean(labels.data(), *working);
    if (hook)
        hook(working.get());
    if (withPalette)
        snapToPalette(*working, palette);
    // Nearest sampling, so the palette numbers in alpha survive the change of size.
    const int width = std::max(1, (int) outputWidth), height = std::max(1, (int) outputHeight);
    if (width != working->width || height != working->height)
        working->resize(width, height, ResampleQuality::nearest);
    result = std::move(working);
}

std::vector<int32_t> computeSuperpixelLabels(const SxImageRgbaBytes& image, int superpixelCount)
{
    return segment(image, flatteningSettings(superpixelCount));
}

void paintSuperpixelsRandom(SxImageRgbaBytes& image, int superpixelCount, int iterations, int bins, int neighbourhoodSize,
                            float minimumConfidence, float spatialWeight)
{
    std::vector<int32_t> labels = segment(image, { superpixelCount, iterations, bins, neighbourhoodSize, minimumConfidence, spatialWeight });
    // Closing the gaps keeps the colour table short: labels 3, 9 and 40 become 0, 1 and 2, so
    // paintLabelsRandom makes 12 rand() draws instead of 126.
    relabelConsecutive(labels.data(), image.height, image.width);
    paintLabelsRandom(labels.data(), image);
}

void paintSuperpixelsMean(SxImageRgbaBytes& image, int superpixelCount, int iterations, int bins, int neighbourhoodSize,
                          float minimumConfidence, float spatialWeight)
{
    const std::vector<int32_t> labels = segment(image, { superpixelCount, iterations, bins, neighbourhoodSize, minimumConfidence, spatialWeight });
    // No renumbering is needed, since a mean doesn't depend on the label's number and a gap only
    // costs an unused table entry.
    paintLabelsMean(labels.data(), image);
}
