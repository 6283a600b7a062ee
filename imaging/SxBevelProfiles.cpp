/*
 * Tears a grown mask's edge by comparing its partial values with fractal noise; values at or
 * beyond 0 and 1 skip the noise.
 */
#include "SxBevelProfiles.h"

SxBevelRip::SxBevelRip(int seed, float scale) : noiseScale(scale)
{
    noise.init(200);
    noise.setSeed(seed);
}

double SxBevelRip::thresholdAt(float x, float y, float k) const noexcept
{
    // A scale of 0 (or a k of 0) would sample at infinity: keep the lattice coordinates finite.
    const float divisor = k * noiseScale * 12.0f;
    // The negated test also sends a NaN divisor to the fixed sample.
    if (!(divisor > 0.0f))
        return (double) noise.sample(100.0f, 100.0f);
    return (double) noise.sample(x / divisor + 100.0f, y / divisor + 100.0f);
}

float SxBevelRipInside::profile(float value, float x, float y, float k)
{
    if (value >= 1.0f)
        return 1.0f;
    if (value <= 0.0f)
        return 0.0f;
    return (double) value > thresholdAt(x, y, k) ? 1.0f : 0.0f;
}

float SxBevelRipOutside::profile(float value, float x, float y, float k)
{
    if (value >= 1.0f)
        return 1.0f;
    if (value <= 0.0f)
        return 0.0f;
    // A value equal to the threshold is full here but empty in the inside profile.
    return (double) value < thresholdAt(x, y, k) ? 0.0f : 1.0f;
}
