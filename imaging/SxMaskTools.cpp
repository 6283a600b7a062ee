/*
 * Filters and fills that write a byte mask or an RGBA image pixel by pixel. The filters return at
 * once, leaving the output alone, when the source is empty or the sizes differ; softFloodFill
 * works on the overlap of image and mask instead. Where a result depends on neighbouring pixels
 * that may already be overwritten, the source is read through readableSource, so input and output
 * can be one image. Results worked out as float or int are brought into 0 to 255 before they are
 * stored as bytes.
 */
#include "SxMaskTools.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxSmartPtr.h"
#include "SxSourceCopy.h"

namespace
{
    // Widened before multiplying, so the product is not limited to the range of int.
    size_t pixelCount(const SxImageAlphaByte& mask) noexcept { return (size_t) mask.width * (size_t) mask.height; }

}

void differenceOfGaussiansAlpha(const SxImageAlphaByte& mask, SxImageAlphaByte& output, float size)
{
    if (mask.isEmpty() || !haveSameSize(mask, output))
        return;
    SxImageAlphaByte wide(mask), narrow(mask);
    // Sizes are truncated to whole radii: 3.7 blurs with 5 and 3, and 0.5 with 2 and 1.
    gaussianBlurAlphaInPlace(wide, (float) std::clamp((int) (size + 2.0f), 1, 20));
    gaussianBlurAlphaInPlace(narrow, (float) std::clamp((int) size, 1, 20));

    const size_t count = pixelCount(mask);
    int largest = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // The difference is taken as int and cut at 0 first; a negative one would wrap to a bright
        // byte.
        output.data[i] = (uint8_t) std::max(narrow.data[i] - wide.data[i], 0);
        largest = std::max(largest, (int) output.data[i]);
    }
    // Nothing is left to stretch, as when both radii are held to 20, and the division below needs
    // a value above 0.
    if (largest == 0)
        return;
    // With a largest value of 51 the factor is 5, so 20 becomes 100.
    const float stretch = 255.0f / (float) largest;
    for (size_t i = 0; i < count; ++i)
        output.data[i] = (uint8_t) std::min(255, (int) ((float) output.data[i] * stretch));
}

void growMaskSoft(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, SxBevelCallback* profile)
{
    if (source.isEmpty() || !haveSameSize(source, destination))
        return;
    if (radius <= 0)
    {
        if (&source != &destination)
            destination.copyPixelsFrom(source);
        return;
    }
    blurAlpha(source, destination, (float) radius);
    for (int y = 0; y < destination.height; ++y)
    {
        uint8_t* row = destination.getLinePointer(y);
        for (int x = 0; x < destination.width; ++x)
        {
            const uint8_t c = row[x];
            // Without a profile the mask grows as far as the blur leaves a byte of at least 1.
            // With one, 0 and 255 stay as they are and only the soft edge is shaped.
            if (profile == nullptr)
                row[x] = c > 0 ? 255 : 0;
            else if (c > 0 && c < 255)
            {
                const float shaped = profile->profile((float) c / 255.0f, (float) x, (float) y, 1.0f);
                // Clamped first because the profile may return a value outside 0 to 1, which would
                // not fit a byte.
                row[x] = (uint8_t) (std::clamp(shaped, 0.0f, 1.0f) * 255.0f);
            }
        }
    }
}

namespace
{
    // The fill value of a pixel from its distance to the seed colour, one table per channel.
    class SoftFillStrength
    {
    public:
        SoftFillStrength(PackedColor seedColour, const int tolerances[4]) noexcept
        {
            const int seedBytes[4] = { packed::alpha(seedColour), packed::red(seedColour), packed::green(seedColour),
                                       packed::blue(seedColour) };
            // Tolerances in the order R, G, B, A; the pixel bytes are A, R, G, B.
            const int toleranceOfByte[4] = { tolerances[3], tolerances[0], tolerances[1], tolerances[2] };
            for (int c = 0; c < 4; ++c)
            {
                // The tiny divisor stands in for a tolerance of 0: an equal byte still gives
                // distance 0 without dividing 0 by 0, while a difference of 1 gives 10000, far out
                // of range. Even four such channels at full difference stay near 1.3 billion in
                // of(), inside int.
                const float tolerance = toleranceOfByte[c] == 0 ? 0.0001f : (float) toleranceOfByte[c];
                for (int v = 0; v < 256; ++v)
                {
                    const float d = (float) (v - seedBytes[c]) / tolerance;
                    squared[(size_t) c][(size_t) v] = d * d;
                }
            }
        }

        int of(const uint8_t* pixel) const noexcept
        {
            const float sum = squared[0][pixel[0]] + squared[1][pixel[1]] + squared[2][pixel[2]] + squared[3][pixel[3]];
            // The channels combine as a Euclidean distance, with 1 as the limit. Red off by 5 at
            // tolerance 10, the rest equal, gives 0.5 and so 127. Beyond the limit the result is
            // negative, which never exceeds a mask byte, so the fill stops there.
            return (int) (255.0f - std::sqrt(sum) * 255.0f);
        }

    private:
        std::array<std::array<float, 256>, 4> squared {};
    };

    struct FillPoint
    {
        int x, y;
    };
}

void softFloodFill(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const PathPoint& seed, int toleranceR,
                   int toleranceG, int toleranceB, int toleranceA)
{
    const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
    const int sx = (int) seed.x, sy = (int) seed.y;
    // The float seed is tested because -0.5 would truncate to pixel 0; the negated form also
    // rejects NaN.
    if (image.isEmpty() || mask.isEmpty() || !(seed.x >= 0.0f && seed.y >= 0.0f) || sx >= width || sy >= height)
        return;
    const int tolerances[4] = { toleranceR, toleranceG, toleranceB, toleranceA };
    const SoftFillStrength strength(image.getPixel(sx, sy), tolerances);
    const auto fillValue = [&](int x, int y) { return strength.of(image.getLinePointer(y) + (size_t) x * 4); };
    // A pixel is open while its fill value is above its mask byte, so raising the byte closes it
    // and no visited map is needed. Only y is checked, as callers pass an x already in range.
    const auto rises = [&](int x, int y) {
        return y >= 0 && y < height && fillValue(x, y) > mask.getLinePointer(y)[x];
    };

    constexpr int mostPops = 99999; // bounds the work on huge, slowly changing areas
    std::vector<FillPoint> stack { { sx, sy } };
    for (int pops = 0; !stack.empty() && pops < mostPops; ++pops)
    {
        const FillPoint p = stack.back();
        stack.pop_back();
        uint8_t* row = mask.getLinePointer(p.y);
        for (int step : { 1, -1 })
        {
            bool aboveRose = false, belowRose = false;
            // The left pass starts one pixel over: the right pass has just raised p.x, so starting
            // there would end it at once.
            for (int x = step > 0 ? p.x : p.x - 1; x >= 0 && x < width; x += step)
            {
                const int value = fillValue(x, p.y);
                if (value <= row[x])
                    break;
                row[x] = (uint8_t) value;
                const bool above = rises(x, p.y - 1), below = rises(x, p.y + 1);
                // One push per run of rising pixels is enough: stepping right with 4, 5 and 8 open
                // above pushes 4 and 8.
                if (above && !aboveRose)
                    stack.push_back({ x, p.y - 1 });
                if (below && !belowRose)
                    stack.push_back({ x, p.y + 1 });
                aboveRose = above;
                belowRose = below;
            }
        }
    }
}

namespace
{
    // The median of a window's histogram: the smallest value whose cumulative count reaches half.
    uint8_t histogramMedian(const int* histogram, int half) noexcept
    {
        int cumulative = 0;
        for (int v = 0; v < 256; ++v)
        {
            cumulative += histogram[v];
            if (cumulative >= half)
                return (uint8_t) v;
        }
        return 255;
    }
}

void medianFilterColorRows(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (source.isEmpty() || source.width != destination.width || source.height != destination.height)
        return;
    const int r = (int) std::lround(radius);
    // The rounded radius decides only whether there is a window; the size test uses the given one,
    // so a radius of 10 needs both sides to be at least 30.
    if (r <= 0 || 3.0f * radius > (float) source.width || 3.0f * radius > (float) source.height)
    {
        if (&source != &destination)
            destination.copyPixelsFrom(source);
        return;
    }
    SxHeldImage<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& from = readableSource(source, destination, copy);
    const int width = from.width, height = from.height, side = 2 * r + 1;
    // The rank of the median: radius 1 gives 9 pixels and a half of 5, the fifth smallest value.
    // Clamped coordinates repeat edge pixels, so every window holds side × side entries and this
    // rank fits them all.
    const int half = (int) std::ceil((double) side * side * 0.5);
    const auto clampX = [&](int x) { return std::clamp(x, 0, width - 1); };
    const auto clampY = [&](int y) { return std::clamp(y, 0, height - 1); };
    std::vector<int> histogram(3 * 256);

    // Adds (sign 1) or removes (sign −1) one window column's pixels.
    const auto countColumn = [&](int y, int x, int sign) {
        for (int j = y - r; j <= y + r; ++j)
        {
            const uint8_t* p = from.getLinePointer(clampY(j)) + (size_t) clampX(x) * 4;
            // Three tables of 256 lie end to end for R, G and B; c + 1 skips the alpha byte.
            for (int c = 0; c < 3; ++c)
                histogram[(size_t) (c * 256 + p[c + 1])] += sign;
        }
    };
    for (int y = 0; y < height; ++y)
    {
        std::fill(histogram.begin(), histogram.end(), 0);
        // The window is counted in full only for x = 0; after that each pixel costs one column
        // removed and one added.
        for (int i = -r; i <= r; ++i)
            countColumn(y, i, 1);
        uint8_t* out = destination.getLinePointer(y);
        for (int x = 0; x < width; ++x, out += 4)
        {
            out[0] = from.getLinePointer(y)[(size_t) x * 4];
            for (int c = 0; c < 3; ++c)
                out[c + 1] = histogramMedian(histogram.data() + c * 256, half);
            // Slides the window on for the next pixel, so it must follow the median. The column
            // removed is clamped just as it was when added, so the counts cancel exactly, even for
            // repeated edge columns.
            countColumn(y, x - r, -1);
            countColumn(y, x + r + 1, 1);
        }
    }
}

namespace
{
    // Distance, in pixels, from an outside pixel to the edge of the nearest inside pixel along
    // one direction within `reach`; the edge lies between the straddling pixels where their
    // values cross the threshold. Negative when there is none.
    float edgeDistance(const SxImageAlphaByte& mask, int x, int y, int dx, int dy, int reach, uint8_t flip, int threshold)
    {
        int previous = mask.getLinePointer(y)[x] ^ flip;
        for (int k = 1; k <= reach; ++k)
        {
            const int px = x + k * dx, py = y + k * dy;
            if (!mask.contains(px, py))
                return -1.0f;
            const int v = mask.getLinePointer(py)[px] ^ flip;
            // The caller starts from a pixel not above the threshold and the first one above it
            // ends the walk, so previous <= threshold < v: the divisor is positive and the
            // fraction below 1. With threshold 128, previous 28, v 228 and k = 3, the distance is
            // 2 + 100/200 = 2.5.
            if (v > threshold)
                return (float) (k - 1) + (float) (threshold - previous) / (float) (v - previous);
            previous = v;
        }
        return -1.0f;
    }
}

void growMaskByDistance(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool invert,
                        SxBevelCallback* profile, int threshold)
{
    if (source.isEmpty() || !haveSameSize(source, destination))
        return;
    const int reach = radius; // whole pixels: the int radius rounds to itself
    if (reach <= 0)
    {
        if (&source != &destination)
            destination.copyPixelsFrom(source);
        return;
    }
    // The walks read up and left into pixels already written, so a shared mask needs its earlier
    // values kept.
    SxHeldImage<SxImageAlphaByte> copy;
    const SxImageAlphaByte& from = readableSource(source, destination, copy);
    const uint8_t flip = invert ? 255 : 0;
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
        {
            uint8_t& out = destination.getLinePointer(y)[x];
            // XOR with 255 turns v into 255 - v. The output is not flipped back: with invert, the
            // grown shape is the dark part of the source, written as 255.
            if ((from.getLinePointer(y)[x] ^ flip) > threshold)
            {
                out = 255;
                continue;
            }
            float nearest = 1.0f; // squared, in units of the radius; 1 is out of reach
            for (const auto& [dx, dy] : { std::pair<int, int> { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
            {
                const float d = edgeDistance(from, x, y, dx, dy, reach, flip, threshold);
                if (d >= 0.0f)
                    nearest = std::min(nearest, (d / (float) reach) * (d / (float) reach));
            }
            // The root undoes the squaring: distance 2.5 at radius 5 gives 0.25, then 0.5, stored
            // as 127.
            float value = 1.0f - std::sqrt(nearest);
            // Pixels out of reach skip the profile and stay 0, whatever it would return for 0.
            if (profile != nullptr && value > 0.0f)
                value = std::clamp(profile->profile(value, (float) x, (float) y, 1.0f), 0.0f, 1.0f);
            out = (uint8_t) (value * 255.0f);
        }
}
