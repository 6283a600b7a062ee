#pragma once
#include "SxFractalNoise.h"
#include "SxRadiusFilters.h"

// Edge profiles for growMask that cut frames out of a shape: a hard straight edge and two torn
// edges whose tear line follows fractal noise.

// Every pixel the growth reaches at all becomes full: a hard edge at the growth radius.
class SxBevelStraight : public SxBevelCallback
{
public:
    float profile(float value, float, float, float) override { return value > 0.0f ? 1.0f : 0.0f; }
};

// The noise both torn edges compare the grown value with. Both are seeded 200 first and then
// given the caller's seed, so the octave tables stay those of the first seed.
class SxBevelRip : public SxBevelCallback
{
public:
    SxBevelRip(int seed, float noiseScale);

    // The noise threshold at the pixel, coordinates divided by k and by 12 noise scales.
    double thresholdAt(float x, float y, float k) const noexcept;

    FractalNoise noise;
    float noiseScale;
};

// Full where the grown value rises above the noise: the tear bites into the inside of the band.
class SxBevelRipInside : public SxBevelRip
{
public:
    using SxBevelRip::SxBevelRip;
    float profile(float value, float x, float y, float k) override;
};

// Empty where the grown value stays below the noise: the tear frays the outside of the band.
class SxBevelRipOutside : public SxBevelRip
{
public:
    using SxBevelRip::SxBevelRip;
    float profile(float value, float x, float y, float k) override;
};
