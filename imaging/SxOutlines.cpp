/*
 * Turns pictures into line art by two routes: Sobel edges, and a comparison of each pixel with the
 * blurred mean around it. The ink outline is a chain in which a median filter smooths the tone,
 * Sobel finds its edges, gain, contrast and a blur shape the lines, and a glow of the darkest
 * tones is laid over them. Edge detection works on single byte channels, so masks and colour
 * images share one loop. The local-mean functions blur into an image of their own first, then
 * decide each pixel by itself. An empty source ends each public function before it writes.
 */
#include "SxOutlines.h"
#include <algorithm>
#include <cstdlib>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxLevels.h"
#include "SxMedianFilter.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"
#include "SxThresholdBand.h"
#include "SxToneAdjust.h"

namespace
{
    // mask[i] = op(mask[i], i) for every byte, the rows in bands on all cores.
    template <typename Op>
    void forEachByte(SxImageAlphaByte& mask, Op op)
    {
        // The index runs straight through the data, so rows must be packed at exactly width bytes.
        // Bands call op concurrently, so it may read shared data but must not change it.
        const size_t width = (size_t) mask.width;
        sx::forEachRowBandOf(mask.height, mask.width, [&](int first, int end) {
            for (size_t i = (size_t) first * width; i < (size_t) end * width; ++i)
                mask.data[i] = op(mask.data[i], i);
        });
    }

    // One byte channel of an image: its first byte, the step between pixels and between rows.
    struct BytePlane
    {
        // Points into an image owned elsewhere. A mask uses a pixel step of 1, a colour channel a
        // step of 4 from its own first byte.
        uint8_t* base;
        size_t pixelStep, rowStep;
        uint8_t& at(int x, int y) const noexcept { return base[(size_t) y * rowStep + (size_t) x * pixelStep]; }
    };

    // Sobel magnitude min(|gx| + |gy|, 255) of w × h bytes; the border is 0.
    // The input is never the output, so bands of output rows may read across their edges.
    void sobelPlane(const BytePlane& in, const BytePlane& out, int w, int h)
    {
        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                for (int x = 0; x < w; ++x)
                {
                    // Edge pixels lack some of the eight neighbours read below, so an image under
                    // three pixels wide or high comes out all 0.
                    if (y == 0 || y == h - 1 || x == 0 || x == w - 1)
                    {
                        out.at(x, y) = 0;
                        continue;
                    }
                    const auto v = [&](int dx, int dy) { return (int) in.at(x + dx, y + dy); };
                    const int gy = (v(-1, 1) + 2 * v(0, 1) + v(1, 1)) - (v(-1, -1) + 2 * v(0, -1) + v(1, -1));
                    const int gx = (v(-1, -1) + 2 * v(-1, 0) + v(-1, 1)) - (v(1, -1) + 2 * v(1, 0) + v(1, 1));
                    // A vertical step from 0 to 10 gives gx = -40 and gy = 0, so 40; a step of 64
                    // or more already saturates at 255.
                    out.at(x, y) = (uint8_t) std::min(std::abs(gx) + std::abs(gy), 255);
                }
        });
    }

    // The glow of the darkest tones: 255 below 27 · glow, blurred softly.
    SxImageAlphaByte* darkToneGlow(const SxImageAlphaByte& source, float glow, float scale)
    {
        // Works on a clone so the source keeps its tone; the caller owns the returned image.
        SxImageAlphaByte* g = source.clone();
        thresholdBandAlpha(*g, 0, truncToInt(27.0f * glow), 255);
        gaussianBlurAlphaInPlace(*g, scale * 1.75f);
        return g;
    }
}

// The source is working storage too: it is overwritten with the smoothed tone, and inverted unless
// keepTone is set.
void inkOutlineAlpha(SxImageAlphaByte& source, SxImageAlphaByte& destination, float strength, float detail, float glow,
                     bool keepTone, float scale)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    // Must come before the median step, which leads to the source being overwritten; the glow
    // needs the original tones.
    SxHeldImage<SxImageAlphaByte> glowMask(glow > 0.0f ? darkToneGlow(source, glow, scale) : nullptr);

    // With detail 0.5 and scale 1 the size is 7.5, truncated to 7.
    medianFilterAlpha(source, destination, truncToInt((detail * 9.0f + 3.0f) * scale));
    if (&source != &destination)
        source.copyPixelsFrom(destination);
    if (!keepTone)
        source.invert();

    SxHeldImage<SxImageAlphaByte> edgesSource;
    sobelEdgesAlpha(readableSource<SxImageAlphaByte>(source, destination, edgesSource), destination);
    // At strength 0.5 the gain is 2.5, so an edge of 40 becomes 100.
    const float gain = strength * 5.0f;
    forEachByte(destination, [gain](uint8_t v, size_t) {
        return v == 0 ? v : (uint8_t) std::clamp(truncToInt((float) v * gain), 0, 255);
    });
    adjustBrightnessContrastAlpha(destination, destination, 0.0f, std::min(strength * 0.1f + 0.85f, 1.0f));
    blurAlphaInterpolated(destination, destination, scale * 1.75f);

    // The glow fills a share of the distance left to 255, so the sum cannot overflow: v = 100 with
    // glow 51 gives 100 + 155 · 51 / 255 = 131. Both masks share one index, so a glow of another
    // size is skipped.
    if (glowMask && glowMask->width == destination.width && glowMask->height == destination.height)
        forEachByte(destination, [&](uint8_t v, size_t i) { return (uint8_t) (v + (255 - v) * glowMask->data[i] / 255); });
}

void sobelEdgesAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> copy;
    const SxImageAlphaByte& s = readableSource(source, destination, copy);
    // Only the top-left area common to both images is written; each plane steps by its own width.
    sobelPlane({ s.data, 1, (size_t) s.width }, { destination.data, 1, (size_t) destination.width },
               std::min(s.width, destination.width), std::min(s.height, destination.height));
}

void sobelEdgesColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    SxHeldImage<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& s = readableSource(source, destination, copy);
    const int w = std::min(s.width, destination.width), h = std::min(s.height, destination.height);
    // Starts at 1 because byte 0 is alpha, which stays as the destination had it. Each colour
    // channel gets its own edges.
    for (int c = 1; c < 4; ++c)
        sobelPlane({ s.getLinePointer(0) + c, 4, (size_t) s.getLineStride() },
                   { destination.getLinePointer(0) + c, 4, (size_t) destination.getLineStride() }, w, h);
}

void normalizeByLocalMeanAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                               float amount)
{
    if (source.isEmpty() || destination.isEmpty() || source.width != destination.width
        || source.height != destination.height)
        return;
    SxImageAlphaByte mean(source.width, source.height);
    blurAlpha(source, mean, radius);
    const uint8_t* s = source.data;
    forEachByte(destination, [&](uint8_t, size_t i) -> uint8_t {
        // Avoids dividing by zero: a mean of 0 leaves black black and makes anything brighter
        // white.
        if (mean.data[i] == 0)
            return s[i] == 0 ? 0 : 255;
        // A pixel of 60 over a mean of 120 gives 127; pixels at or above their mean all become
        // 255.
        const float ratio = (float) s[i] / (float) mean.data[i];
        return (uint8_t) std::clamp(truncToInt(std::min(1.0f, ratio) * 255.0f), 0, 255);
    });
    levelsAlpha(destination, 120, 255, amount * 0.5f - 0.1f, 1.0f);
}

namespace
{
    // The margin below which a pixel counts as darker than its local mean.
    float localMeanMargin(float tolerance) noexcept { return (1.0f - std::clamp(tolerance, 0.0f, 1.0f)) * 12.75f; }

    // The weights add up to 1, so a grey pixel keeps its value and the result shares the 0 to 255
    // scale of the margin.
    float lumaOf(const uint8_t* pixel) noexcept
    {
        return (float) pixel[1] * 0.218f + (float) pixel[2] * 0.718f + (float) pixel[3] * 0.064f;
    }
}

void thresholdBelowLocalMeanAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                                  float tolerance)
{
    if (source.isEmpty() || source.width != destination.width || source.height != destination.height)
        return;
    SxImageAlphaByte mean(source.width, source.height);
    blurAlpha(source, mean, radius);
    const float margin = localMeanMargin(tolerance);
    const uint8_t* s = source.data;
    forEachByte(destination, [&](uint8_t, size_t i) -> uint8_t {
        // Tolerance 0.5 gives a margin of 6.375, so over a mean of 100 a pixel of 93 turns 0 and
        // 94 turns 255. The comparison is strict, so flat areas stay 255 even at tolerance 1,
        // where the margin is 0.
        return (float) s[i] < (float) mean.data[i] - margin ? 0 : 255;
    });
}

void thresholdBelowLocalMeanColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius,
                                  float tolerance)
{
    if (source.isEmpty() || source.width != destination.width || source.height != destination.height)
        return;
    SxImageRgbaBytes mean(source.width, source.height);
    blurColor(source, mean, radius);
    const float margin = localMeanMargin(tolerance);
    sx::forEachRowBandOf(source.height, source.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t *s = source.getLinePointer(y), *m = mean.getLinePointer(y);
            uint8_t* d = destination.getLinePointer(y);
            for (int x = 0; x < source.width; ++x, s += 4, m += 4, d += 4)
            {
                // Decided before the pixel is written, and the mean is already complete, so source
                // and destination may be the same image.
                const uint8_t value = lumaOf(s) < lumaOf(m) - margin ? 0 : 255;
                d[0] = s[0];
                d[1] = d[2] = d[3] = value;
            }
        }
    });
}
