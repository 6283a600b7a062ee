/*
 * Remaps tone levels through a 256-entry table and derives masks from grey levels. The table is
 * built once per call and then only read, while bands of rows are rewritten in place in parallel.
 * Automatic levels first count a sparse grey sample, pick the black and white points from those
 * counts and then run the ordinary levels pass. The threshold masks skip the table and apply a
 * rule to the grey level of each pixel. Pixels are four bytes with alpha first.
 */
#include "SxLevels.h"
#include <algorithm>
#include <cmath>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    // The table's own exponent: 0.5 maps to 1 (no curve), lower values lift the mid-tones
    // slowly and higher ones darken them quickly.
    float levelsExponent(float gamma) noexcept
    {
        // Gamma 0 gives exponent 0.5 and gamma 1 gives 8.65; just above 0.5 the exponent starts
        // near 1.15.
        return gamma > 0.5f ? (gamma - 0.49f) * 15.0f + 1.0f : gamma + 0.5f;
    }

    int levelsEntry(int i, int black, int white, float range, float exponent) noexcept
    {
        // White is tested before black, so it wins where the points meet or cross. In that case
        // one of the two tests catches every level, and the division below never sees a zero
        // range.
        if (i >= white)
            return 255;
        if (i <= black)
            return 0;
        // With black 50 and white 200 the range is about 0.588, so level 125 becomes 75 / 0.588 =
        // 127.5, cut to 127. Gamma 0 then lifts it to 179.
        double e = std::clamp(std::trunc((double) (i - black) / (double) range), 0.0, 255.0);
        // Exponent 0 skips the curve, since pow would return 1 and turn every level between the
        // points to 255.
        if (exponent != 0.0f)
            e = std::trunc(std::pow((float) e / 255.0f, exponent) * 255.0f);
        // Clamped rather than wrapped: an exponent below 0 would otherwise fold large values
        // back into the dark levels.
        return blendmath::truncToByte((float) e);
    }

    // The sample the histogram counts: the image drawn at 100 × 100, nearest pixel.
    constexpr int histogramSampleSize = 100;
    // A level must be counted more often than this to set a black or white point.
    constexpr int levelCountThreshold = 10;

    // Every pixel of the clipped region, its rows in bands on all cores.
    template <typename Visit>
    void forRegion(int width, int height, const SxRectF* region, Visit visit)
    {
        const PixelSpan span = clippedRegionSpan(region, width, height);
        if (span.isEmpty())
            return;
        // The span includes its right and bottom edges, hence the + 1. Bands count from 0 and are
        // shifted by span.top; as they run in parallel, visit may write only to its own pixel.
        sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int first, int end) {
            for (int y = span.top + first; y < span.top + end; ++y)
                for (int x = span.left; x <= span.right; ++x)
                    visit(x, y);
        });
    }

    // mask = rule(grey level) for every pixel of the extent both share.
    template <typename Rule>
    void writeGreyRule(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, Rule rule) noexcept
    {
        const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
        sx::forEachRowBandOf(height, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* pixel = image.getLinePointer(y);
                uint8_t* out = mask.getLinePointer(y);
                for (int x = 0; x < width; ++x, pixel += 4)
                    out[x] = rule((float) grayLevelOf(pixel));
            }
        });
    }

    // In double: 255 · 0.4 must give 102, which single precision misses by a hair.
    uint8_t featherRamp(float distance, float feather) noexcept
    {
        return (uint8_t) (255.0 * std::clamp(1.0 - (double) distance / (double) feather, 0.0, 1.0));
    }
}

std::array<uint8_t, 256> makeLevelsTable(int black, int white, float gamma, float strength) noexcept
{
    const float exponent = levelsExponent(gamma);
    const float range = (float) white / 255.0f - (float) black / 255.0f;
    std::array<uint8_t, 256> table {};

    for (int i = 0; i < 256; ++i)
    {
        int entry = levelsEntry(i, black, white, range, exponent);
        // Strength mixes the curve with the unchanged level: entry 200 at level 100 with strength
        // 0.25 gives 50 + 75 = 125.
        if (strength != 1.0f)
            entry = blendmath::truncToByte((float) entry * strength + (float) i * (1.0f - strength));
        table[(size_t) i] = (uint8_t) entry;
    }
    return table;
}

void levelsColor(SxImageRgbaBytes& image, int black, int white, float gamma, float strength,
                 const SxRectF* region) noexcept
{
    const auto table = makeLevelsTable(black, white, gamma, strength);
    forRegion(image.width, image.height, region, [&](int x, int y) {
        uint8_t* pixel = image.getLinePointer(y) + x * 4;
        // Alpha 0 is skipped, and the loop starts at byte 1 so that alpha itself is never
        // remapped.
        if (pixel[0] == 0)
            return;
        for (int c = 1; c < 4; ++c)
            pixel[c] = table[pixel[c]];
    });
}

void levelsAlpha(SxImageAlphaByte& mask, int black, int white, float gamma, float strength,
                 const SxRectF* region) noexcept
{
    const auto table = makeLevelsTable(black, white, gamma, strength);
    forRegion(mask.width, mask.height, region, [&](int x, int y) {
        uint8_t& value = mask.getLinePointer(y)[x];
        // A 0 stays 0 even if the table maps level 0 to something else.
        if (value != 0)
            value = table[value];
    });
}

int grayLevelOf(const uint8_t* pixel) noexcept
{
    return (int) ((float) (pixel[1] + pixel[2] + pixel[3]) / 3.0f);
}

std::array<int, 256> grayHistogram(const SxImageRgbaBytes& image)
{
    std::array<int, 256> counts {};
    if (image.isEmpty() || image.width <= 0 || image.height <= 0)
        return counts;

    SxImageRgbaBytes sample(histogramSampleSize, histogramSampleSize);
    sample.drawImage(image, SxRectF::ofImage(image.width, image.height),
                     SxRectF::ofImage(histogramSampleSize, histogramSampleSize), ResampleQuality::nearest);

    // Any alpha above 0 counts, so half-transparent pixels weigh as much as opaque ones.
    for (int y = 0; y < sample.height; ++y)
    {
        const uint8_t* pixel = sample.getLinePointer(y);
        for (int x = 0; x < sample.width; ++x, pixel += 4)
            if (pixel[0] > 0)
                ++counts[(size_t) grayLevelOf(pixel)];
    }
    return counts;
}

std::array<int, 256> grayHistogramOfPart(const SxImageRgbaBytes& part, int left, int top, int fullWidth, int fullHeight)
{
    std::array<int, 256> counts {};
    if (part.isEmpty() || fullWidth <= 0 || fullHeight <= 0)
        return counts;
    // The columns and rows the nearest-pixel sample of the whole picture reads.
    const float stepX = (float) fullWidth / (float) histogramSampleSize, stepY = (float) fullHeight / (float) histogramSampleSize;
    for (int j = 0; j < histogramSampleSize; ++j)
    {
        // Sample positions are cut to whole pixels in the full picture before the offset is taken
        // off. At a full height of 250 the step is 2.5, so sample 3 reads row 7, which is row 2 of
        // a part whose top is 5.
        const int y = truncToInt((float) j * stepY) - top;
        if (y < 0 || y >= part.height)
            continue;
        const uint8_t* row = part.getLinePointer(y);
        for (int i = 0; i < histogramSampleSize; ++i)
        {
            // Below 100 columns the step is under 1 and the same column is counted repeatedly,
            // which keeps the counts on the scale of the thresholds.
            const int x = truncToInt((float) i * stepX) - left;
            if (x >= 0 && x < part.width && row[(size_t) x * 4] > 0)
                ++counts[(size_t) grayLevelOf(row + (size_t) x * 4)];
        }
    }
    return counts;
}

void autoLevelsColor(SxImageRgbaBytes& image, float strength, const SxRectF* region)
{
    // The counts come from the whole image even when a region limits what is changed.
    autoLevelsColorFromCounts(image, grayHistogram(image), strength, region);
}

void autoLevelsColorFromCounts(SxImageRgbaBytes& image, const std::array<int, 256>& counts, float strength,
                               const SxRectF* region)
{
    // White lies one level above the brightest common level, so 0 can only mean that none was
    // found.
    int white = 0;
    for (int level = 255; level >= 0; --level)
        if (counts[(size_t) level] > levelCountThreshold)
        {
            white = std::min(level + 1, 255);
            break;
        }
    // Without any level above the threshold there is no range to stretch: the points would
    // cross (black 255, white 0) and turn every visible pixel white.
    if (white == 0)
        return;

    // A count of exactly 10 is enough here, while white needs more than 10. The level that set
    // white also passes this test, so black always ends below white: a lone common level 128 gives
    // 127 and 129.
    int black = 255;
    for (int level = 0; level < 256; ++level)
        if (counts[(size_t) level] >= levelCountThreshold)
        {
            black = std::max(level - 1, 0);
            break;
        }

    // The gamma is half the share of the scale between the points, so it never exceeds 0.5 and the
    // curve never darkens. The full range gives 0.5 and no curve; 50 to 200 gives about 0.294, an
    // exponent near 0.794.
    levelsColor(image, black, white, (float) (white - black) * 0.5f / 255.0f, strength, region);
}

void thresholdMaskSoft(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float low, float high,
                       float feather) noexcept
{
    writeGreyRule(image, mask, [=](float e) -> uint8_t {
        if (e >= low && e <= high)
            return 255;
        // With feather 0 neither ramp condition can hold, so featherRamp is not asked to divide by
        // 0. With low 100 and feather 20, grey 90 gives 127.
        if (e > low - feather && e < low)
            return featherRamp(low - e, feather);
        if (e > high && e < high + feather)
            return featherRamp(e - high, feather);
        return 0;
    });
}

void thresholdMaskUpper(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float low, float high,
                        float feather) noexcept
{
    writeGreyRule(image, mask, [=](float e) -> uint8_t {
        if (e >= low && e < high)
            return 255;
        // Grey equal to high starts the ramp at 255, so the mask has no step there. With high 200
        // and feather 50, grey 215 gives 255 · 0.7, cut to 178.
        if (e < high + feather)
            return featherRamp(std::fabs(e - high), feather);
        return 0;
    });
}
