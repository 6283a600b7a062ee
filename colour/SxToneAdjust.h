#pragma once
#include "foundation/SxPixelRuns.h"
#include <array>
#include <cstdint>
#include <vector>
#include <juce_graphics/juce_graphics.h>
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Brightness b and contrast c, nominally −1 … 1, by lookup tables. Brightness moves levels
// towards black (b < 0) or white (b > 0); contrast is an S-curve around mid grey (c > 0
// steepens, c < 0 flattens). Alpha is never changed.
struct BrightnessContrastTables
{
    std::array<uint8_t, 256> brightness {};
    std::array<uint8_t, 256> upper {}; // for levels above 127
    std::array<uint8_t, 256> lower {}; // for levels up to 127

    BrightnessContrastTables() noexcept = default;
    // Brightness as a fraction of the way to black or white; c is used as given.
    BrightnessContrastTables(float b, float c) noexcept;

    // Brightness as an offset of b · 100 levels.
    static BrightnessContrastTables withBrightnessOffset(float b, float c) noexcept;

    uint8_t contrast(uint8_t v) const noexcept { return v > 127 ? upper[v] : lower[v]; }

private:
    void buildContrast(float c) noexcept;
};

// The image and mask operations limit contrast to −0.99 … 0.99 (c at or beyond ±1 would make
// the curve's exponent infinite or zero).
float limitContrast(float c) noexcept;

// Tables for the image and mask operations, which skip brightness when b = 0 and contrast when
// c = 0, with the contrast limited.
struct ToneLookup
{
    BrightnessContrastTables tables;
    bool useBrightness, useContrast;

    ToneLookup(const BrightnessContrastTables& t, float b, float c) noexcept
        : tables(t), useBrightness(b != 0.0f), useContrast(c != 0.0f) {}

    uint8_t operator()(uint8_t v) const noexcept
    {
        if (useBrightness)
            v = tables.brightness[v];
        return useContrast ? tables.contrast(v) : v;
    }
};

// Destination and source may be the same image; the region (inclusive, default the whole
// source) is clipped to the source.
void adjustBrightnessContrast(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness,
                              float contrast, const SxRectF* region = nullptr) noexcept;
void adjustBrightnessContrastAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, float brightness,
                                   float contrast) noexcept;
// Brightness as an offset of brightness · 100 levels; otherwise as adjustBrightnessContrast.
void adjustBrightnessContrastPercent(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness,
                                     float contrast, const SxRectF* region = nullptr) noexcept;

// Single pixels and bytes: both tables always apply, contrast unlimited. The tables of the last
// (b, c) are kept per thread, so runs of pixels with one setting build them once.
void adjustPixelBrightnessContrast(PackedColor& pixel, float brightness, float contrast) noexcept;
void adjustByteBrightnessContrast(uint8_t& value, float brightness, float contrast) noexcept;
// How often this thread has built its single-pixel tables (for checking the cache).
int pixelToneTableBuildCount() noexcept;

// The same curve on one value in 0 … 1.
float brightnessContrastValue(float value, float brightness, float contrast) noexcept;

// Grey g = R·wr + G·wg + B·wb, mixed into the colour by the amount (0 keeps the colour); the
// region (default the whole destination) is clipped to the destination.
void channelMixToGray(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float wr, float wg, float wb,
                      float amount, const SxRectF* region = nullptr) noexcept;
// channelMixToGray of a whole picture at amount 1, as a step on runs of its pixels.
SxPixelRunStep channelMixToGrayStep(float wr, float wg, float wb);
// The grey written into a mask; the region is clipped to the mask.
void channelMixToAlpha(SxImageAlphaByte& destination, const SxImageRgbaBytes& source, float wr, float wg, float wb,
                       const SxRectF* region = nullptr) noexcept;

// Each colour channel (each byte of a mask) becomes (v / 255)^gamma · 255.
void applyGamma(SxImageRgbaBytes& image, float gamma) noexcept;
void applyGammaAlpha(SxImageAlphaByte& mask, float gamma) noexcept;
// Colour channels above 127 become 255 − v.
void solarize(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source) noexcept;

// Second derivatives of the natural cubic spline through points of increasing x, one per point;
// empty for fewer than two points.
std::vector<float> splineSecondDerivatives(const std::vector<juce::Point<float>>& points);
