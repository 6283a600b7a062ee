/*
 * Reduces a one-byte mask to two levels in place, either by a given band or by a level found from
 * the mask's own histogram; an empty mask is left alone.
 */
#include "SxThresholdBand.h"
#include <array>
#include "SxImageAlphaByte.h"

void thresholdBandAlpha(SxImageAlphaByte& mask, int low, int high, int value) noexcept
{
    if (mask.isEmpty())
        return;
    const uint8_t inside = (uint8_t) value, outside = (uint8_t) (255 - value);
    const size_t count = (size_t) mask.width * (size_t) mask.height;
    // Bytes compare as int, so high = 256 takes in 255, and low ≥ high leaves the band empty.
    for (size_t i = 0; i < count; ++i)
        mask.data[i] = mask.data[i] >= low && mask.data[i] < high ? inside : outside;
}

void thresholdAlphaOtsu(SxImageAlphaByte& mask) noexcept
{
    if (mask.isEmpty())
        return;
    const size_t total = (size_t) mask.width * (size_t) mask.height;
    std::array<size_t, 256> histogram {};
    for (size_t i = 0; i < total; ++i)
        ++histogram[mask.data[i]];
    double weightedTotal = 0.0;
    for (int i = 0; i < 256; ++i)
        weightedTotal += (double) i * (double) histogram[(size_t) i];

    double below = 0.0, weightedBelow = 0.0;
    float bestSpread = 0.0f;
    int threshold = 0;
    for (int t = 0; t < 256; ++t)
    {
        below += (double) histogram[(size_t) t];
        weightedBelow += (double) t * (double) histogram[(size_t) t];
        if (below == 0.0)
            continue;
        // The upper class is empty from here on and its mean would divide by zero. A mask of one
        // level ends here with threshold 0.
        if (below >= (double) total)
            break;
        const float mean0 = (float) (weightedBelow / below);
        const float mean1 = (float) ((weightedTotal - weightedBelow) / ((double) total - below));
        const float spread = (float) (((double) total - below) * below * (double) (mean0 - mean1) * (double) (mean0 - mean1));
        // Strict, so the first of equals stays: with two bytes at 10 and two at 200, t = 10 gives
        // 2 · 2 · 190² = 144400, t = 11 … 199 only repeat it, and 10 is kept.
        if (spread > bestSpread)
        {
            bestSpread = spread;
            threshold = t;
        }
    }
    for (size_t i = 0; i < total; ++i)
        mask.data[i] = mask.data[i] <= threshold ? 255 : 0;
}
