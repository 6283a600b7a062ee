#include "SxOutlines.h"
#include <algorithm>
#include <cstdlib>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxLevels.h"
#include "SxMedianFilter.h"
#include "SxRadiusFilters.h"
#include "SxSourceCopy.h"
#include "SxThresholdBand.h"
#include "SxToneAdjust.h"

namespace
{
    template <typename Op>
    void forEachByte(SxImageAlphaByte& mask, Op op) noexcept
    {
        const size_t count = (size_t) mask.width * (size_t) mask.height;
        for (size_t i = 0; i < count; ++i)
            mask.data[i] = op(mask.data[i], i);
    }

    // The glow of the darkest tones: 255 below 27 · glow, blurred softly.
    SxImageAlphaByte* darkToneGlow(const SxImageAlphaByte& source, float glow, float scale)
    {
        SxImageAlphaByte* g = source.clone();
        thresholdBandAlpha(*g, 0, truncToInt(27.0f * glow), 255);
        gaussianBlurAlphaInPlace(*g, scale * 1.75f);
        return g;
    }
}

void inkOutlineAlpha(SxImageAlphaByte& source, SxImageAlphaByte& destination, float strength, float detail, float glow,
                     bool keepTone, float scale)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> glowMask(glow > 0.0f ? darkToneGlow(source, glow, scale) : nullptr);

    medianFilterAlpha(source, destination, truncToInt((detail * 9.0f + 3.0f) * scale));
    if (&source != &destination)
        source.copyPixelsFrom(destination);
    if (!keepTone)
        source.invert();

    SxHeldImage<SxImageAlphaByte> edgesSource;
    sobelEdgesAlpha(readableSource<SxImageAlphaByte>(source, destination, edgesSource), destination);
    const float gain = strength * 5.0f;
    forEachByte(destination, [gain](uint8_t v, size_t) {
        return v == 0 ? v : (uint8_t) std::clamp(truncToInt((float) v * gain), 0, 255);
    });
    adjustBrightnessContrastAlpha(destination, destination, 0.0f, std::min(strength * 0.1f + 0.85f, 1.0f));
    blurAlphaInterpolated(destination, destination, scale * 1.75f);

    if (glowMask && glowMask->width == destination.width && glowMask->height == destination.height)
        forEachByte(destination, [&](uint8_t v, size_t i) { return (uint8_t) (v + (255 - v) * glowMask->data[i] / 255); });
}

void sobelEdgesAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> copy;
    const SxImageAlphaByte& s = readableSource(source, destination, copy);
    const int w = std::min(s.width, destination.width), h = std::min(s.height, destination.height);
    for (int y = 0; y < h; ++y)
    {
        uint8_t* out = destination.getLinePointer(y);
        if (y == 0 || y == h - 1)
        {
            std::fill(out, out + w, 0);
            continue;
        }
        const uint8_t *above = s.getLinePointer(y - 1), *row = s.getLinePointer(y), *below = s.getLinePointer(y + 1);
        out[0] = 0;
        for (int x = 1; x < w - 1; ++x)
        {
            const int gy = (below[x - 1] + 2 * below[x] + below[x + 1]) - (above[x - 1] + 2 * above[x] + above[x + 1]);
            const int gx = (above[x - 1] + 2 * row[x - 1] + below[x - 1]) - (above[x + 1] + 2 * row[x + 1] + below[x + 1]);
            out[x] = (uint8_t) std::min(std::abs(gx) + std::abs(gy), 255);
        }
        if (w > 1)
            out[w - 1] = 0;
    }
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
        if (mean.data[i] == 0)
            return s[i] == 0 ? 0 : 255;
        const float ratio = (float) s[i] / (float) mean.data[i];
        return (uint8_t) std::clamp(truncToInt(std::min(1.0f, ratio) * 255.0f), 0, 255);
    });
    levelsAlpha(destination, 120, 255, amount * 0.5f - 0.1f, 1.0f);
}
